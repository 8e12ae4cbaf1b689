// The kelmo tool end to end: against the in-process simulator and against a kelmo-sim
// process over its socket.
#include "configmodel/CodeRecords.h"
#include "configmodel/PlainValueRecords.h"
#include "configmodel/SarvoMemoryMap.h"
#include "session/ConfigSession.h"
#include "tests/support/KelmoProcess.h"
#include "tests/support/SimProcess.h"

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

using KelmoProcess::Kelmo;
using KelmoProcess::TRun;

// Most cases here look at what kelmo said only when it matters to them.
TRun Kelmo(const std::string& arguments, std::string* err)
{
    // Calls the one-argument KelmoProcess::Kelmo named by the using-declaration. Overload
    // resolution picks it by argument count, so this is not recursion.
    TRun run = Kelmo(arguments);
    *err = run.Err;
    return run;
}

// Byte i is (31·i + seed + i/251) mod 256; with seed 0, bytes 0, 1 and 9 are 0, 31 and 23. The
// i/251 term shifts the sequence every 251 bytes, so it does not repeat every 256.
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

// A file that cannot be opened reads as an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// Each simulated type must name itself and show a firmware line starting with its prefix.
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

// Child processes inherit the environment, so the variable is set before both runs and removed
// right after them, before other tests run. setenv overwrites any value already present.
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

// Usage errors exit with 2: an unknown command or option, a zero size, a non-number, a missing
// input file. Device errors exit with 1: no listener, or 21990 + 100 bytes passing the 22000-byte
// memory of QVM-D-e. --help exits with 0.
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
        {"identify --port sim:QVM-D-e --exact-ranges", 2}, // a flag of "config read" only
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
        // Every failure must leave a message on stderr that names kelmo.
        if (c.status != 0) {
            EXPECT_NE(err.find("kelmo"), std::string::npos) << c.args << ": a message on stderr";
        }
    }
}

// Here stderr is captured rather than a terminal, so not even a '%' may appear; TTerminalKelmo
// shows the other side.
TEST_F(KelmoCli, NoProgressBarWhenStderrIsNotATerminal)
{
    std::string err;
    const TRun run = Kelmo("memory read --port sim:QVM-D-e --start 0 --size 600 -o " + (dir / "m.bin").string(), &err);
    ASSERT_EQ(run.Status, 0) << err;
    EXPECT_EQ(err.find('%'), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir / "m.bin").size(), 600u);
}

// Reading in windows and reading range by range must give byte-identical files.
TEST_F(KelmoCli, ConfigReadInWindowsOrRangeByRangeSavesTheSameFile)
{
    std::string err;
    TRun run = Kelmo("config read --port sim:QV-D-d -o " + (dir / "windows.rcfg").string(), &err);
    ASSERT_EQ(run.Status, 0) << err;
    run = Kelmo("config read --port sim:QV-D-d --exact-ranges -o " + (dir / "exact.rcfg").string(), &err);
    ASSERT_EQ(run.Status, 0) << err;
    EXPECT_EQ(ReadFile(dir / "windows.rcfg"), ReadFile(dir / "exact.rcfg"));
}

TEST_F(KelmoCli, SimulatorProcessRoundTripsWholeMemoryOnEveryPath)
{
    struct Case { const char* type; size_t size; };
    for (const Case c : {Case{"QVM-D-e", 22000}, Case{"QVM-D-d", 4352}, Case{"QVM-RPU", 2048}}) {
        const fs::path socket = dir / (std::string(c.type) + ".sock");
        TSimProcess sim(c.type, socket);
        ASSERT_TRUE(sim.Running());
        const std::string port = " --port unix:" + socket.string();
        // Seeding with the memory size makes each type's image differ. The closing identify shows
        // the same kelmo-sim process still answers after a whole-memory write and read.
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
    EXPECT_NE(run.Out.find("12: type 12, kind 1, owner repeater 7"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("transmitters: 4"), std::string::npos) << run.Out;
}

TEST_F(KelmoCli, UnpluggedSimulatorEndsTheTransferWithADeviceError)
{
    const fs::path socket = dir / "unplug.sock";
    // The unplugging simulator must make the 22000-byte read end with status 1 and "no valid
    // reply", not hang or succeed.
    TSimProcess sim("QVM-D-e", socket, {"--unplug-after", "60"});
    ASSERT_TRUE(sim.Running());
    std::string err;
    const TRun run = Kelmo("memory read --start 0 --size 22000 -o /dev/null --port unix:" + socket.string(), &err);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(err.find("no valid reply"), std::string::npos) << err;
}

namespace {
// Whether python3's json module accepts the text.
bool IsJson(const std::string& text, const fs::path& scratch)
{
    std::ofstream(scratch) << text;
    const std::string command = "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + scratch.string();
    return std::system(command.c_str()) == 0;
}
} // namespace

TEST_F(KelmoCli, VersionPrintsTheVersionAndSucceeds)
{
    const TRun run = Kelmo("--version");
    EXPECT_EQ(run.Status, 0);
    // rfind(…, 0) == 0 holds only when the output starts with "kelmo 2.".
    EXPECT_EQ(run.Out.rfind("kelmo 2.", 0), 0u) << run.Out;
}

TEST_F(KelmoCli, FormatJsonPrintsValidJson)
{
    const std::string a = (dir / "a.rcfg").string();
    const std::string b = (dir / "b.rcfg").string();
    // b is a.rcfg converted to the same type, so diff gets two valid files. yaml below is an
    // unknown format and gives the usage status 2.
    ASSERT_EQ(Kelmo("config read -o " + a + " --port sim:QVM-D-e-13").Status, 0);
    ASSERT_EQ(Kelmo("config convert " + a + " --to QVM-D-e-13 -o " + b).Status, 0);
    for (const std::string& args : std::vector<std::string>{"identify --port sim:QVM-D-e-13 --format json",
                                    "identify --port sim:QVM-RPU --format json",
                                    "radio tables --port sim:QVM-D-e --format json",
                                    "config show " + a + " --format json",
                                    "config show " + a + " --block partition_name --format json",
                                    "config diff " + a + " " + b + " --format json"}) {
        std::string err;
        const TRun run = Kelmo(args, &err);
        EXPECT_EQ(run.Status, 0) << args << "\n" << err;
        EXPECT_TRUE(IsJson(run.Out, dir / "out.json")) << args << "\n" << run.Out;
    }
    EXPECT_EQ(Kelmo("identify --port sim:QVM-D-e --format yaml").Status, 2);
}

TEST_F(KelmoCli, ConvertToADeviceTypeTakesItsNewestDefinition)
{
    const std::string source = (dir / "m.rcfg").string();
    ASSERT_EQ(Kelmo("config read -o " + source + " --port sim:QVM-M-e-9").Status, 0);
    std::string err;
    const TRun run = Kelmo("config convert " + source + " --to QVM-M-e -o " + (dir / "out.rcfg").string(), &err);
    ASSERT_EQ(run.Status, 0) << err;
    // The output names the definition file chosen for the target type.
    EXPECT_NE(run.Out.find("305_e_1_7_5.xml"), std::string::npos) << run.Out;
}

TEST_F(KelmoCli, HostSideRefusalsSayWhatWasRefusedAndWhy)
{
    struct Case {
        const char* args;
        const char* why;
    };
    const Case cases[] = {
        {"memory read --port sim:QVM-D-d --start 70000 --size 16 -o /dev/null", "pages of 256 bytes"},
        {"memory write --port sim:QVM-D-e --link radio --start 0 -i ", "radio-network link carries no memory writes"},
    };
    const fs::path input = dir / "in.bin";
    WriteFile(input, Pattern(16, 1));
    for (const Case& c : cases) {
        std::string args = c.args;
        // Cases ending in "-i " are completed with the 16-byte input file.
        if (args.ends_with("-i "))
            args += input.string();
        std::string err;
        const TRun run = Kelmo(args, &err);
        // A host-side refusal exits with 1, says "refused before sending" with its reason, and
        // must not read as the device's refusal.
        EXPECT_EQ(run.Status, 1) << args;
        EXPECT_NE(err.find("refused before sending"), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(err.find("the device refused"), std::string::npos) << err;
    }
}

TEST_F(KelmoCli, ConfigWriteUnbindsTransmitterKeysAsTheWindowDoes)
{
    using namespace SarvoMap;
    const fs::path socket = dir / "keys.sock";
    TSimProcess sim("QVM-D-e-13", socket);
    ASSERT_TRUE(sim.Running());
    const std::string port = " --port unix:" + socket.string();
    const fs::path base = dir / "base.rcfg";
    ASSERT_EQ(Kelmo("config read -o " + base.string() + port).Status, 0);

    // The file binds key 3 to radio transmitter 1.
    TConfigSession session(fs::path(kBin) / "drv_base");
    ASSERT_TRUE(session.Open(base, TConfigFileFormat::Binary));
    auto& keys = session.Map()->Block<TTouchMemoryKeys48>("tm_keys").Value;
    // Key index 2 is key 3; its bytes are A0..A5, which kelmo prints reversed as "3:
    // A5A4A3A2A1A0". Its mask bit is set, and transmitter 1's entry, index 0, is assigned key 3.
    for (std::size_t b = 0; b < 6; ++b)
        keys.Key(2)[b] = static_cast<uint8_t>(0xA0 + b);
    session.Map()->Block<TKeyMask>("tm_keys_mask").Value.Set(2, true);
    session.Map()->Block<TRPDIAssignment>("rpd_tm_num").Value.SetU8(0, 3);
    const fs::path file = dir / "keys.rcfg";
    ASSERT_TRUE(session.Save(file, TConfigFileFormat::Binary));

    std::string err;
    const TRun written = Kelmo("config write -i " + file.string() + port, &err);
    ASSERT_EQ(written.Status, 0) << err;
    EXPECT_NE(written.Out.find("3: A5A4A3A2A1A0"), std::string::npos) << written.Out;
    const fs::path back = dir / "back.rcfg";
    ASSERT_EQ(Kelmo("config read -o " + back.string() + port).Status, 0);
    TSessionResult loaded;
    auto device = session.LoadFile(back, TConfigFileFormat::Binary, loaded);
    ASSERT_NE(device, nullptr) << loaded.Cause;
    // Read back from the device, the assignment is 0 and the mask bit clear, so writing the
    // configuration unbound the key.
    EXPECT_EQ(device->Block<TRPDIAssignment>("rpd_tm_num").Value.U8(0), 0);
    EXPECT_FALSE(device->Block<TKeyMask>("tm_keys_mask").Value.Has(2));
}

// The event log of a simulated panel, read directly and in the configuration mode, gives
// files that log info describes alike; a damaged file is refused with a device error.
TEST_F(KelmoCli, LogReadAndInfo)
{
    std::string err;
    const std::string direct = (dir / "direct.rrpt").string();
    const std::string config = (dir / "config.rrpt").string();
    TRun run = Kelmo("log read --port sim:QVM-D-e-13 -o " + direct, &err);
    ASSERT_EQ(run.Status, 0) << err;
    EXPECT_NE(run.Out.find("read 999 events of family 3"), std::string::npos) << run.Out;
    run = Kelmo("log read --config-mode --port sim:QVM-D-e-13 -o " + config, &err);
    ASSERT_EQ(run.Status, 0) << err;
    const TRun directInfo = Kelmo("log info " + direct, &err);
    const TRun configInfo = Kelmo("log info " + config, &err);
    ASSERT_EQ(directInfo.Status, 0) << err;
    EXPECT_NE(directInfo.Out.find("family: 3\nevents: 999\nring pointer: 412\n"), std::string::npos)
        << directInfo.Out;
    EXPECT_NE(directInfo.Out.find("device type: QVM-D-e-13"), std::string::npos) << directInfo.Out;
    // The direct read and the configuration-mode read must be described identically, not just
    // similarly.
    EXPECT_EQ(configInfo.Out, directInfo.Out);

    // Without -o the status is 2. QVM-RPU, and configuration mode on QV-D-e, are device errors
    // with status 1.
    EXPECT_EQ(Kelmo("log read --port sim:QVM-D-e").Status, 2) << "no output file";
    EXPECT_EQ(Kelmo("log read --port sim:QVM-RPU -o " + (dir / "r.rrpt").string()).Status, 1);
    EXPECT_EQ(Kelmo("log read --config-mode --port sim:QV-D-e -o " + (dir / "q.rrpt").string()).Status, 1);
    auto bytes = ReadFile(direct);
    // Cut to 200 bytes, the log must be refused with status 1, and the message must name the file.
    bytes.resize(200);
    WriteFile(dir / "cut.rrpt", bytes);
    run = Kelmo("log info " + (dir / "cut.rrpt").string(), &err);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(err.find("cut.rrpt"), std::string::npos) << err;
}

TEST_F(KelmoCli, SimulatorProcessServesTheEventLogOfEveryProtocol)
{
    const fs::path socket = dir / "log.sock";
    // The old protocol with 250 events and the ring pointer at 250 must come back as family 1,
    // with event #1 the oldest.
    TSimProcess sim("QVM-M-e-9", socket, {"--eventlog-protocol", "old", "--event-count", "250", "--ring-pointer", "250"});
    ASSERT_TRUE(sim.Running());
    std::string err;
    const std::string file = (dir / "old.rrpt").string();
    TRun run = Kelmo("log read --port unix:" + socket.string() + " -o " + file, &err);
    ASSERT_EQ(run.Status, 0) << err;
    run = Kelmo("log info " + file, &err);
    EXPECT_NE(run.Out.find("family: 1\nevents: 250\nring pointer: 250\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("oldest: #1 "), std::string::npos) << run.Out;
}

// Firmware through a kelmo-sim process, which keeps its device across connections: the
// sample files come from the simulator's own generator.
class KelmoFirmware : public KelmoCli {
protected:
    void SetUp() override
    {
        // The base SetUp creates dir first. kelmo-sim then writes its sample firmware files into
        // dir/base.
        KelmoCli::SetUp();
        const std::string make = kBin + "/kelmo-sim --make-firmware " + (dir / "base").string() + " >/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    std::string File(const char* name) const { return (dir / "base" / name).string(); }
};

TEST_F(KelmoFirmware, WriteWithYesAndTheNextIdentifyShowsTheNewVersion)
{
    struct Case { const char* type; const char* file; const char* before; const char* after; };
    const Case cases[] = {
        {"QVM-D-e", "305_e_3_13_4.tsk", "firmware: ev3.11.4", "firmware: ev3.13.4"},
        {"QVM-D-d", "305_d_5_2.tsk", "firmware: dv3.5", "firmware: dv5.2"},
        {"QVM-RPU", "qvm-rpu_10_5.tsk", "firmware: dv10.2", "firmware: dv10.5"},
    };
    for (const Case& c : cases) {
        const fs::path socket = dir / (std::string(c.type) + ".sock");
        TSimProcess sim(c.type, socket);
        ASSERT_TRUE(sim.Running());
        const std::string port = " --port unix:" + socket.string();
        std::string err;
        EXPECT_NE(Kelmo("identify" + port).Out.find(c.before), std::string::npos) << c.type;
        // --yes answers the confirmation, so the write goes through unasked. The next identify on
        // the same process must report the new version.
        const TRun write = Kelmo("firmware write " + File(c.file) + " --yes" + port, &err);
        ASSERT_EQ(write.Status, 0) << c.type << ": " << err;
        EXPECT_NE(write.Out.find("firmware written"), std::string::npos) << write.Out;
        const TRun after = Kelmo("identify" + port, &err);
        EXPECT_NE(after.Out.find(c.after), std::string::npos) << c.type << ": " << after.Out << err;
    }
}

TEST_F(KelmoFirmware, WordBankGoesToTheVoiceModuleByItsKind)
{
    const fs::path socket = dir / "bank.sock";
    TSimProcess sim("QVM-D-e-13", socket);
    ASSERT_TRUE(sim.Running());
    const std::string port = " --port unix:" + socket.string();
    std::string err;
    ASSERT_EQ(Kelmo("firmware write " + File("370_3_1.bin") + " --yes" + port, &err).Status, 0) << err;
    // The word bank goes to the voice module, which is reached with --link module and sub-mode 1.
    const TRun after = Kelmo("identify --link module --sub-mode 1" + port, &err);
    EXPECT_NE(after.Out.find("word bank version: 3.1.0"), std::string::npos) << after.Out << err;
}

TEST_F(KelmoFirmware, WithoutYesAnUnansweredQuestionWritesNothing)
{
    const fs::path socket = dir / "ask.sock";
    TSimProcess sim("QVM-D-e", socket);
    ASSERT_TRUE(sim.Running());
    const std::string port = " --port unix:" + socket.string();
    std::string err;
    // With stdin at /dev/null the question reads end of input. Nothing is written, and the old
    // ev3.11.4 stays.
    const TRun run = Kelmo("firmware write " + File("305_e_3_13_4.tsk") + port + " </dev/null", &err);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
    EXPECT_NE(Kelmo("identify" + port).Out.find("firmware: ev3.11.4"), std::string::npos);
}

TEST_F(KelmoFirmware, ListCheckAndRefusals)
{
    std::string err;
    const TRun list = Kelmo("firmware list --dir " + (dir / "base").string() + " --port sim:QVM-D-e", &err);
    ASSERT_EQ(list.Status, 0) << err;
    EXPECT_NE(list.Out.find("connected: QVM-D-e ev3.11.4"), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.find("305_e_3_13_4.tsk            extended image  QVM-D-e-13    ev3.13.4"), std::string::npos)
        << list.Out;
    for (const char* line : {"305_e_3_13_4.tsk", "305_e_5_6_1.tsk"}) {
        const size_t at = list.Out.find(line);
        ASSERT_NE(at, std::string::npos);
        // A fitting image's line ends in "yes": the three characters before its newline.
        EXPECT_EQ(list.Out.substr(list.Out.find('\n', at) - 3, 3), "yes") << line;
    }
    EXPECT_NE(list.Out.find("no\n"), std::string::npos) << "classic images do not fit an extended panel";

    const TRun check = Kelmo("firmware check " + File("370_3_1.bin"), &err);
    EXPECT_EQ(check.Status, 0) << err;
    // Twelve 256-byte pages with 40 padding bytes means the word bank content fills 12 × 256 − 40
    // = 3032 bytes. Cutting 100 bytes below makes the check fail as truncated.
    EXPECT_NE(check.Out.find("12 x 256 bytes (word bank pages, last one padded with 40 zero bytes)"), std::string::npos)
        << check.Out;

    std::vector<uint8_t> cut = ReadFile(File("370_3_1.bin"));
    cut.resize(cut.size() - 100);
    WriteFile(dir / "cut.bin", cut);
    EXPECT_EQ(Kelmo("firmware check " + (dir / "cut.bin").string(), &err).Status, 1);
    EXPECT_NE(err.find("truncated word bank"), std::string::npos) << err;

    // A QVM-M image does not fit QVM-D-e, so it is refused with status 1.
    const TRun foreign = Kelmo("firmware write " + File("305_m_1_7.tsk") + " --yes --port sim:QVM-D-e", &err);
    EXPECT_EQ(foreign.Status, 1);
    EXPECT_NE(err.find("does not fit QVM-D-e ev3.11.4"), std::string::npos) << err;
    EXPECT_EQ(Kelmo("firmware list --dir " + (dir / "absent").string(), &err).Status, 1);
    // --yes given to any command other than firmware write is a usage error, status 2.
    EXPECT_EQ(Kelmo("config show x --yes", &err).Status, 2) << "--yes belongs to firmware write only";
}

TEST_F(KelmoFirmware, PanelUpdateWithFactoryConfigLeavesAConfigurationOfTheNewFirmware)
{
    const fs::path socket = dir / "configure.sock";
    TSimProcess sim("QVM-M-e", socket);
    ASSERT_TRUE(sim.Running());
    const std::string port = " --port unix:" + socket.string();
    std::string err;
    // --factory-config writes a configuration for the new firmware after the update. The read-back
    // then takes the 1.9.4 definition, and descriptor bytes 4 to 6 hold the 1, 9, 5 of the written
    // image.
    const TRun write = Kelmo("firmware write " + File("305_e_1_9_5.tsk") + " --yes --factory-config" + port, &err);
    ASSERT_EQ(write.Status, 0) << err;
    EXPECT_NE(write.Out.find("configuration for the new firmware written"), std::string::npos) << write.Out;
    const TRun read = Kelmo("config read -o " + (dir / "after.rcfg").string() + port, &err);
    ASSERT_EQ(read.Status, 0) << err;
    EXPECT_NE(read.Out.find("305_e_1_9_4.xml"), std::string::npos) << read.Out;
    TConfigSession session(fs::path(kBin) / "drv_base");
    TSessionResult result;
    const auto map = session.LoadFile(dir / "after.rcfg", SarvoMap::TConfigFileFormat::Binary, result);
    ASSERT_TRUE(map) << result.Cause;
    const auto descriptor = (*map)["descriptor"].CurrentValue();
    EXPECT_EQ(descriptor[4], 1);
    EXPECT_EQ(descriptor[5], 9);
    EXPECT_EQ(descriptor[6], 5) << "the descriptor block holds the file's descriptor";
}
