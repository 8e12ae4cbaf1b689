// The files a user hands to kelmo and kelmo-sim, as the user meets them: special and
// huge inputs are refused at once with their cause, and a save that fails keeps the
// file it would have replaced.
#include "tests/support/KelmoProcess.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Every command line here starts with this folder of built programs, taken from the build-time
// macro KELMO_BIN_DIR.
const std::string kBin = KELMO_BIN_DIR;
// A run that blocks is ended after this long and shows as status 124.
const std::string kDeadline = "timeout -k 5 30 ";
// GNU timeout exits with 124 when it had to end the command. Each run is checked against this
// before anything else, so a hang shows up as blocking and not as a wrong exit status.
constexpr int kTimedOut = 124;

using KelmoProcess::Shell;
using KelmoProcess::TRun;

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string, so a
// missing save also fails a size check.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates or creates the file, then sets the mode explicitly. Creation alone would give 0644
// under the umask of 022, and an existing file would keep its old bits, so 0600 and 0640 need the
// chmod.
void WriteFile(const fs::path& path, const std::string& content, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), mode);
}

// lstat reports a symlink's own mode rather than its target's. Masking with 07777 drops the
// file-type bits, so the result compares directly with a plain 0600 or 0640.
mode_t ModeOf(const fs::path& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The names are sorted so that two listings of the same folder compare equal whatever order the
// directory yields. The tests use this to show that no new entry, temporary or otherwise, was left
// behind.
std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ftruncate extends an empty file to the wanted size without writing data, so a 10 GiB input costs
// almost no disk. A failing ASSERT returns only from this helper; the test goes on with the
// failure recorded.
void MakeSparse(const fs::path& path, long long size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

class CliFileSafety : public ::testing::Test {
protected:
    // The folder is named after the test process id. umask 022 would give new files 0644, so any
    // 0600 seen later must come from kelmo itself.
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kelmo-cli-files-" + std::to_string(::getpid()));
        // Removing first means leftovers from a run with the same process id cannot show up in the
        // folder listings.
        fs::remove_all(dir);
        fs::create_directories(dir / "work");
        ::umask(022);
    }
    void TearDown() override { fs::remove_all(dir); }
    // kDeadline prefixes the command, so a kelmo that blocks on a FIFO ends with kTimedOut instead
    // of hanging the test.
    TRun Kelmo(const std::string& arguments) { return Shell(kDeadline + kBin + "/kelmo " + arguments, dir / "err"); }
    // Runs kelmo-sim as a QVM-D-e device on the fixture's socket. The refusal cases expect it to
    // stop on its own, with status 1, because of a bad --memory or --config argument.
    TRun KelmoSim(const std::string& arguments)
    {
        return Shell(kDeadline + kBin + "/kelmo-sim --device QVM-D-e --socket " + (dir / "sim.sock").string() + " " +
                         arguments,
                     dir / "err");
    }
    // At("") gives the work folder itself with a trailing separator, which the "folder" case uses
    // as its input.
    std::string At(const char* name) const { return (dir / "work" / name).string(); }
    fs::path dir;
};
} // namespace

// Opening a FIFO that has no writer blocks. The deadline turns such a block into status 124, which
// is asserted before the status and the message.
TEST_F(CliFileSafety, InputsThatAreNotSaneRegularFilesAreRefusedAtOnce)
{
    for (const char* fifo : {"fifo.rcfg", "fifo.tcfg", "fifo.xcfg", "fifo.bin"})
        ASSERT_EQ(::mkfifo(At(fifo).c_str(), 0600), 0);
    // 10ll << 30 is 10737418240 bytes, the size the "is too large" messages quote.
    MakeSparse(At("huge.bin"), 10ll << 30);
    // Names the in-process simulator, for the commands that need a device.
    const std::string port = " --port sim:QVM-D-e";
    // status is 2 for kelmo's refusals and 1 for kelmo-sim's. errorHolds is a piece of text stderr
    // must contain.
    struct Case {
        std::string what;
        bool simulator;
        std::string arguments;
        int status;
        std::string errorHolds;
    };
    // The FIFO text carries no path, so one string matches every FIFO case. The device text quotes
    // the path it refused.
    const std::string fifo = "is not a regular file (a FIFO)";
    const std::string device = "\"/dev/zero\" is not a regular file (a character device)";
    // kelmo-sim compares a memory file with the device's memory size, 22000 bytes on QVM-D-e, so
    // its 10 GiB case quotes that limit instead of the size.
    const std::vector<Case> cases = {
        {"config show of a FIFO", false, "config show " + At("fifo.rcfg"), 2, fifo},
        {"config show of a text FIFO", false, "config show " + At("fifo.tcfg"), 2, fifo},
        {"config convert of a FIFO", false, "config convert " + At("fifo.xcfg") + " --to QVM-D-e -o " + At("o.rcfg"),
         2, fifo},
        {"config diff of FIFOs", false, "config diff " + At("fifo.rcfg") + " " + At("fifo.tcfg"), 2, fifo},
        {"config write of a FIFO", false, "config write -i " + At("fifo.rcfg") + port, 2, fifo},
        {"config show of a missing file", false, "config show " + At("missing.rcfg"), 2, "No such file or directory"},
        {"config show of a folder", false, "config show " + At(""), 2, "is a directory"},
        {"memory write of a FIFO", false, "memory write --start 0 -i " + At("fifo.bin") + port, 2, fifo},
        {"memory write of /dev/zero", false, "memory write --start 0 -i /dev/zero" + port, 2, device},
        {"memory write of 10 GiB", false, "memory write --start 0 -i " + At("huge.bin") + port, 2,
         "is too large (10737418240 bytes"},
        {"simulator memory from /dev/zero", false, "identify --sim-memory /dev/zero" + port, 2, device},
        {"simulator memory of 10 GiB", false, "identify --sim-memory " + At("huge.bin") + port, 2,
         "is too large (10737418240 bytes"},
        {"kelmo-sim memory from /dev/zero", true, "--memory /dev/zero", 1, device},
        {"kelmo-sim memory from a FIFO", true, "--memory " + At("fifo.bin"), 1, fifo},
        {"kelmo-sim memory of 10 GiB", true, "--memory " + At("huge.bin"), 1, "holds more than 22000 bytes"},
        {"kelmo-sim configuration from a FIFO", true, "--config " + At("fifo.rcfg"), 1, fifo},
        {"kelmo-sim text configuration from a FIFO", true, "--config " + At("fifo.tcfg"), 1, fifo},
        {"kelmo-sim configuration missing", true, "--config " + At("missing.xcfg"), 1, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRun run = c.simulator ? KelmoSim(c.arguments) : Kelmo(c.arguments);
        // This check is fatal, because a blocked run tells nothing about its message, and it also
        // ends the loop.
        ASSERT_NE(run.Status, kTimedOut) << "blocked on its input";
        EXPECT_EQ(run.Status, c.status) << run.Err;
        EXPECT_NE(run.Err.find(c.errorHolds), std::string::npos) << run.Err;
    }
}

// Each case starts from an empty work folder filled by prepare. savedInto names the file that must
// end up holding the new content; null means the save must be refused and the folder left exactly
// as it was.
TEST_F(CliFileSafety, SavesKeepModeFollowLinksAndRefuseSpecialFiles)
{
    // 600 bytes are read so that the saved file clearly passes the 100-byte check below, while the
    // 3-byte "old" does not.
    const std::string read = "memory read --port sim:QVM-D-e --start 0 --size 600 -o ";
    const std::string config = "config read --port sim:QVM-D-e -o ";
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> prepare;
        std::string arguments;
        int status;
        std::string errorHolds;
        const char* savedInto; // the file holding the new content afterwards
        mode_t mode;
    };
    // 0600 for new files shows kelmo chooses the mode itself, since the umask would give 0644. An
    // existing 0640 file must keep 0640 after being replaced.
    const std::vector<Case> cases = {
        {"new memory image is private", [](const fs::path&) {}, read + At("new.bin"), 0, "", "new.bin", 0600},
        {"memory image keeps its mode", [](const fs::path& d) { WriteFile(d / "kept.bin", "old", 0640); },
         read + At("kept.bin"), 0, "", "kept.bin", 0640},
        {"new binary configuration is private", [](const fs::path&) {}, config + At("new.rcfg"), 0, "", "new.rcfg",
         0600},
        {"new text configuration is private", [](const fs::path&) {}, config + At("new.tcfg"), 0, "", "new.tcfg",
         0600},
        {"new XML configuration is private", [](const fs::path&) {}, config + At("new.xcfg"), 0, "", "new.xcfg",
         0600},
        {"private configuration stays private", [](const fs::path& d) { WriteFile(d / "kept.xcfg", "old", 0600); },
         config + At("kept.xcfg"), 0, "", "kept.xcfg", 0600},
        {"symlink writes the file it names",
         [](const fs::path& d) {
             WriteFile(d / "real.bin", "old", 0600);
             // The relative target "real.bin" resolves against the link's own folder. The save
             // must land in real.bin, and lstat on real.bin then reads a regular file's mode.
             fs::create_symlink("real.bin", d / "link.bin");
         },
         read + At("link.bin"), 0, "", "real.bin", 0600},
        {"FIFO output is refused", [](const fs::path& d) { ::mkfifo((d / "out.bin").c_str(), 0600); },
         read + At("out.bin"), 1, "is not a regular file (a FIFO)", nullptr, 0},
        {"device output is refused", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "null.rcfg"); },
         config + At("null.rcfg"), 1, "\"/dev/null\" is not a regular file (a character device)", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding the folder keeps one case's files out of the next case's listing.
        fs::remove_all(dir / "work");
        fs::create_directories(dir / "work");
        c.prepare(dir / "work");
        // The listing is taken after prepare, so the FIFO or symlink itself is part of it. A
        // refused save must add nothing and remove nothing.
        const auto before = Names(dir / "work");
        const TRun run = Kelmo(c.arguments);
        // Opening a FIFO for writing with no reader blocks, just as reading one does.
        ASSERT_NE(run.Status, kTimedOut) << "blocked on its output";
        EXPECT_EQ(run.Status, c.status) << run.Err;
        EXPECT_NE(run.Err.find(c.errorHolds), std::string::npos) << run.Err;
        if (c.savedInto) {
            // More than 100 bytes shows that the new content replaced the three-byte "old".
            EXPECT_GT(ReadFile(dir / "work" / c.savedInto).size(), 100u);
            // std::oct makes a mismatch read as 640 and not as its decimal 416.
            EXPECT_EQ(ModeOf(dir / "work" / c.savedInto), c.mode) << std::oct << ModeOf(dir / "work" / c.savedInto);
        } else {
            EXPECT_EQ(Names(dir / "work"), before) << "a refused save leaves the folder as it was";
        }
    }
}

// The file-size limit of the process makes the save's writes fail as a full disk
// does (with "File too large"), through the real program and on any machine.
TEST_F(CliFileSafety, FailedMemorySaveKeepsTheOldFile)
{
    // This 13-byte text must survive the failed save byte for byte.
    WriteFile(dir / "work" / "m.bin", "the old image", 0600);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process. exec hands the limit and the ignored signal on to timeout and kelmo. Eight blocks
    // are far below the 22000 bytes read, whether a block counts 512 or 1024 bytes.
    const TRun run = Shell("sh -c \"trap '' XFSZ; ulimit -f 8; exec " + kDeadline + kBin +
                               "/kelmo memory read --port sim:QVM-D-e --start 0 --size 22000 -o " + At("m.bin") + "\"",
                           dir / "err");
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find("File too large"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFile(dir / "work" / "m.bin"), "the old image");
    // A listing of only m.bin means kelmo removed whatever temporary it wrote into.
    EXPECT_EQ(Names(dir / "work"), std::vector<std::string>{"m.bin"}) << "no temporary left behind";
}

// A really full disk: a 32 KiB tmpfs in a mount namespace of its own. The tmpfs lives
// only as long as the namespace, so the whole check runs inside it and reports back.
TEST_F(CliFileSafety, FullDiskKeepsTheOldFile)
{
    // The tmpfs is mounted over this folder inside the namespace only.
    const fs::path mount = dir / "small";
    fs::create_directories(mount);
    const std::string kelmo = kBin + "/kelmo memory read --port sim:QVM-D-e --start 0 --size 20000 -o " +
                              (mount / "m.bin").string();
    // 16384 random bytes are copied into the 32 KiB tmpfs, so the 20000-byte image cannot fit
    // beside them. cmp prints "kept" only if the old file is unchanged, and ls -A also lists
    // hidden temporaries.
    const std::string script = "mount -t tmpfs -o size=32k tmpfs " + mount.string() + " || { echo nomount; exit; }; " +
                               "head -c 16384 /dev/urandom > " + (dir / "old").string() + "; cp " +
                               (dir / "old").string() + " " + (mount / "m.bin").string() + "; " + kDeadline + kelmo +
                               "; echo status=$?; cmp -s " + (dir / "old").string() + " " +
                               (mount / "m.bin").string() + " && echo kept; ls -A " + mount.string();
    // root needs only a private mount namespace. Other users get a user namespace mapped to root
    // (-U -r), which grants the mount right inside it.
    const std::string namespaces = ::geteuid() == 0 ? "unshare -m --propagation private " : "unshare -Urm ";
    const TRun run = Shell(namespaces + "sh -c '" + script + "'", dir / "err");
    // The script's own status is that of its last command, ls, so a nonzero status means unshare
    // or the listing failed.
    if (run.Out.find("nomount") != std::string::npos || run.Status != 0)
        GTEST_SKIP() << "this machine allows no private tmpfs mount (" << run.Err
                     << "); the injected full disk of the atomic-save tests covers the case";
    EXPECT_NE(run.Out.find("status=1"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("kept"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("No space left on device"), std::string::npos) << run.Err;
    // Only the old file is left in the full folder, no half-written temporary.
    EXPECT_EQ(run.Out.substr(run.Out.find('\n', run.Out.find("kept")) + 1), "m.bin\n") << run.Out;
}

// Each save takes its format from its extension. Two variants are then made: one with UTF-8 BOM
// bytes in front, and one re-encoded by iconv as UTF-16.
TEST_F(CliFileSafety, SimulatorTakesTheConfigurationFormatFromTheFileName)
{
    // The same configuration in every format, and as other editors save it.
    for (const char* name : {"a.rcfg", "a.tcfg", "a.xcfg"}) {
        const TRun run = Kelmo("config read --port sim:QVM-D-e -o " + At(name));
        ASSERT_EQ(run.Status, 0) << run.Err;
    }
    WriteFile(dir / "work" / "bom.tcfg", "\xEF\xBB\xBF" + ReadFile(dir / "work" / "a.tcfg"));
    const TRun wide = Shell("iconv -f UTF-8 -t UTF-16 " + At("a.xcfg") + " > " + At("wide.xcfg"), dir / "err");
    ASSERT_EQ(wide.Status, 0) << wide.Err;
    // Confirms that iconv wrote at least two bytes.
    ASSERT_EQ(ReadFile(dir / "work" / "wide.xcfg").substr(0, 2).size(), 2u);
    for (const char* name : {"a.rcfg", "a.tcfg", "a.xcfg", "bom.tcfg", "wide.xcfg"}) {
        SCOPED_TRACE(name);
        const fs::path socket = dir / "sim.sock";
        TRun run;
        {
            // The inner scope ends the TSimProcess before its socket file is removed, so the next
            // name can bind the same path.
            TSimProcess sim("QVM-D-e", socket, {"--config", At(name)});
            ASSERT_TRUE(sim.Running()) << "kelmo-sim refused " << name << " or never listened: " << sim.Output();
            run = Kelmo("config read --port unix:" + socket.string() + " -o " + At("served.rcfg"));
        }
        fs::remove(socket);
        ASSERT_EQ(run.Status, 0) << run.Err;
        // Whichever file fed the simulator, reading the configuration back must give the same
        // bytes as the direct binary read.
        EXPECT_EQ(ReadFile(dir / "work" / "served.rcfg"), ReadFile(dir / "work" / "a.rcfg"));
    }
}
