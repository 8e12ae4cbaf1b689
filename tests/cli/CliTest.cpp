// The kelmo tool end to end: against the in-process simulator and against a kelmo-sim
// process over its socket.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

const std::string kBin = KELMO_BIN_DIR;

struct TRun {
    int Status = -1;
    std::string Out;
};

// Runs kelmo with the arguments; stdout is captured, stderr goes to a file we read back.
TRun Kelmo(const std::string& arguments, std::string* err = nullptr)
{
    const fs::path errFile = fs::temp_directory_path() / ("kelmo-cli-err-" + std::to_string(::getpid()));
    const std::string command = kBin + "/kelmo " + arguments + " 2>" + errFile.string();
    TRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (err != nullptr) {
        std::ifstream in(errFile);
        err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(errFile);
    return run;
}

std::vector<uint8_t> Pattern(size_t size, unsigned seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 31 + seed + i / 251) & 0xFF);
    return bytes;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A kelmo-sim process serving one device type; stopped with SIGTERM when destroyed.
class TSimProcess {
public:
    TSimProcess(const std::string& type, const fs::path& socket, std::vector<std::string> extra = {})
    {
        std::vector<std::string> words = {kBin + "/kelmo-sim", "--type", type, "--socket", socket.string()};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 100 && pid_ > 0 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~TSimProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

class KelmoCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kelmo-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
} // namespace

TEST_F(KelmoCli, IdentifyPrintsTheDescriptorOfSimulatedDevices)
{
    struct Case { const char* type; const char* firmware; };
    for (const Case c : {Case{"QVM-D-e-13", "firmware: ev3.13."}, Case{"QV-D-d", "firmware: dv5."},
                         Case{"QVM-RPU-NEW", "firmware: dv10.4"}}) {
        const TRun run = Kelmo(std::string("identify --port sim:") + c.type);
        EXPECT_EQ(run.Status, 0) << c.type;
        EXPECT_NE(run.Out.find(std::string("device type: ") + c.type), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find(c.firmware), std::string::npos) << run.Out;
    }
}

TEST_F(KelmoCli, PortComesFromTheOptionElseFromKelmoPort)
{
    ::setenv("KELMO_PORT", "sim:QVM-M-d", 1);
    const TRun run = Kelmo("identify");
    const TRun overridden = Kelmo("identify --port sim:QVM-RPU");
    ::unsetenv("KELMO_PORT");
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("device type: QVM-M-d"), std::string::npos) << run.Out;
    EXPECT_NE(overridden.Out.find("device type: QVM-RPU"), std::string::npos) << overridden.Out;
}

TEST_F(KelmoCli, ExitCodesSeparateUsageFromDeviceErrors)
{
    std::string err;
    struct Case { const char* args; int status; };
    const Case cases[] = {
        {"", 2},
        {"frobnicate", 2},
        {"identify --port serial", 2},
        {"identify --port sim:QVM-D-e --link 9", 2},
        {"identify --port sim:QVM-D-e --frob", 2},
        {"memory read --port sim:QVM-D-e --start 0 --size 0 -o x", 2},
        {"memory read --port sim:QVM-D-e --start zz --size 4 -o x", 2},
        {"memory write --port sim:QVM-D-e --start 0 -i /nonexistent", 2},
        {"identify --port unix:/tmp/kelmo-nobody-listens.sock", 1},
        {"memory read --port sim:QVM-D-e --start 21990 --size 100 -o /dev/null", 1},
        {"--help", 0},
    };
    for (const Case& c : cases) {
        const TRun run = Kelmo(c.args, &err);
        EXPECT_EQ(run.Status, c.status) << c.args << "\n" << err;
        if (c.status != 0) {
            EXPECT_NE(err.find("kelmo"), std::string::npos) << c.args << ": a message on stderr";
        }
    }
}

TEST_F(KelmoCli, NoProgressBarWhenStderrIsNotATerminal)
{
    std::string err;
    const TRun run = Kelmo("memory read --port sim:QVM-D-e --start 0 --size 600 -o " + (dir / "m.bin").string(), &err);
    ASSERT_EQ(run.Status, 0) << err;
    EXPECT_EQ(err.find('%'), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir / "m.bin").size(), 600u);
}

TEST_F(KelmoCli, SimulatorProcessRoundTripsWholeMemoryOnEveryPath)
{
    struct Case { const char* type; size_t size; };
    for (const Case c : {Case{"QVM-D-e", 22000}, Case{"QVM-D-d", 4352}, Case{"QVM-RPU", 2048}}) {
        const fs::path socket = dir / (std::string(c.type) + ".sock");
        TSimProcess sim(c.type, socket);
        ASSERT_TRUE(sim.Running());
        const std::string port = " --port unix:" + socket.string();
        const std::vector<uint8_t> image = Pattern(c.size, static_cast<unsigned>(c.size));
        WriteFile(dir / "in.bin", image);
        std::string err;
        TRun run = Kelmo("memory write --start 0 -i " + (dir / "in.bin").string() + port, &err);
        ASSERT_EQ(run.Status, 0) << c.type << ": " << err;
        run = Kelmo("memory read --start 0 --size " + std::to_string(c.size) + " -o " + (dir / "out.bin").string() +
                        port,
                    &err);
        ASSERT_EQ(run.Status, 0) << c.type << ": " << err;
        EXPECT_EQ(ReadFile(dir / "out.bin"), image) << c.type;
        run = Kelmo("identify" + port, &err);
        EXPECT_NE(run.Out.find(std::string("device type: ") + c.type), std::string::npos) << run.Out;
    }
}

TEST_F(KelmoCli, SimulatorProcessServesTheRadioNetwork)
{
    const fs::path socket = dir / "radio.sock";
    TSimProcess sim("QVM-D-e", socket);
    ASSERT_TRUE(sim.Running());
    std::string err;
    const TRun run = Kelmo("radio tables --port unix:" + socket.string(), &err);
    ASSERT_EQ(run.Status, 0) << err;
    EXPECT_NE(run.Out.find("receiver 1: registered, number 1, channel 1"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("12: type 4, kind 1, owner repeater 7"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("transmitters: 4"), std::string::npos) << run.Out;
}

TEST_F(KelmoCli, UnpluggedSimulatorEndsTheTransferWithADeviceError)
{
    const fs::path socket = dir / "unplug.sock";
    TSimProcess sim("QVM-D-e", socket, {"--unplug-after", "60"});
    ASSERT_TRUE(sim.Running());
    std::string err;
    const TRun run = Kelmo("memory read --start 0 --size 22000 -o /dev/null --port unix:" + socket.string(), &err);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(err.find("no valid reply"), std::string::npos) << err;
}
