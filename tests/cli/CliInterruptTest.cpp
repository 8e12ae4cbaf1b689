// kelmo stopped half-way through a transfer: killed outright, the simulator serves the
// next clients as if nothing happened; asked to stop (Ctrl-C, SIGTERM), kelmo ends the
// transfer between packets, leaves its output file as it was and says so.
#include "tests/support/KelmoProcess.h"
#include "tests/support/SimProcess.h"
#include "tests/support/SocketFolderTest.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// kelmo on a terminal of its own, so it draws its progress bar; the test reads what it
// shows and acts once the transfer is under way.
class TTerminalKelmo {
public:
    // The argv pointers point into words, which lives until execv runs in the child. forkpty gives
    // the child a new terminal on its stdin, stdout and stderr, so kelmo draws its bar. The parent
    // keeps the other end in terminal_. A failed exec exits with 127, and a failed forkpty leaves
    // pid_ at -1.
    explicit TTerminalKelmo(std::vector<std::string> words)
    {
        words.insert(words.begin(), std::string(KELMO_BIN_DIR) + "/kelmo");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    // Kills and reaps a child that is still running. Wait sets pid_ to -1, so a child already
    // waited for is not signalled again.
    ~TTerminalKelmo()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (terminal_ >= 0)
            ::close(terminal_);
    }
    TTerminalKelmo(const TTerminalKelmo&) = delete;
    TTerminalKelmo& operator=(const TTerminalKelmo&) = delete;

    bool Started() const { return pid_ > 0; }
    const std::string& Shown() const { return shown_; }

    // Waits until the progress bar shows at least `percent` (but not the end); false when
    // kelmo ends or the bar does not get there within 30 s.
    bool WaitForProgress(int percent)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The text piles up every redraw, so the last "] NN%" match is the bar's current state.
        static const std::regex bar(R"(\] (\d+)%)");
        while (std::chrono::steady_clock::now() < deadline) {
            std::smatch last;
            for (auto it = std::sregex_iterator(shown_.begin(), shown_.end(), bar); it != std::sregex_iterator(); ++it)
                last = *it;
            if (!last.empty()) {
                const int shownPercent = std::stoi(last[1]);
                // Reaching 100% counts as failure, because the transfer is already over and cannot
                // be interrupted half-way.
                if (shownPercent >= percent)
                    return shownPercent < 100;
            }
            // Exit is checked only after 200 ms with nothing to read, so output written just
            // before the end is still collected.
            if (!ReadSome(200) && Exited())
                return false;
        }
        return false;
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    // Its exit status (128 + the signal that killed it); what it showed is collected.
    int Wait()
    {
        // Drains the terminal before reaping, and once more without waiting afterwards. A child
        // that Exited already reaped has its status in status_, because a reaped child cannot be
        // waited for twice. A SIGKILL death gives 128 + 9 = 137.
        while (ReadSome(200)) {
        }
        int status = 0;
        if (!exited_)
            ::waitpid(pid_, &status, 0);
        else
            status = status_;
        while (ReadSome(0)) {
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    bool Exited()
    {
        // WNOHANG keeps this check from blocking while the bar is still being watched.
        if (!exited_ && ::waitpid(pid_, &status_, WNOHANG) == pid_)
            exited_ = true;
        return exited_;
    }
    bool ReadSome(int timeoutMs)
    {
        pollfd waiting{terminal_, POLLIN, 0};
        if (::poll(&waiting, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
        if (got <= 0)
            return false; // EIO once the terminal's last user is gone
        shown_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int terminal_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string shown_;
};

int KelmoStatus(const std::string& arguments)
{
    return KelmoProcess::Kelmo(arguments).Status;
}

// The base class supplies the folder and socket paths, named with this prefix.
class KelmoInterrupted : public TSocketFolderTest {
protected:
    KelmoInterrupted() : TSocketFolderTest("kelmo-interrupt-") {}
};
} // namespace

TEST_F(KelmoInterrupted, AClientKilledMidTransferLeavesTheSimulatorServing)
{
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::string> command;
    };
    const Case cases[] = {
        {"extended memory read", "QVM-D-e", {"memory", "read", "--start", "0", "--size", "16384", "-o", "out.bin"}},
        {"extended memory write", "QVM-D-e", {"memory", "write", "--start", "0", "-i", "in.bin"}},
        {"classic memory read", "QV-D-d", {"memory", "read", "--start", "0", "--size", "4096", "-o", "out.bin"}},
        {"classic memory write", "QV-D-d", {"memory", "write", "--start", "0", "-i", "in.bin"}},
    };
    // Memory sizes: 22000 bytes on QVM-D-e, 4352 on QV-D-d.
    std::ofstream(folder / "in.bin", std::ios::binary) << std::string(4096, '\x5A');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimProcess sim(c.type, socket);
        ASSERT_TRUE(sim.Running()) << sim.Output();
        std::vector<std::string> words = c.command;
        // The relative file names in the command become paths inside the test folder.
        for (std::string& word : words)
            if (word == "out.bin" || word == "in.bin")
                word = (folder / word).string();
        words.insert(words.end(), {"--port", "unix:" + socket.string()});
        {
            TTerminalKelmo kelmo(words);
            ASSERT_TRUE(kelmo.Started());
            // Waiting for 10% makes the kill land in the middle of the transfer.
            ASSERT_TRUE(kelmo.WaitForProgress(10)) << kelmo.Shown();
            kelmo.Signal(SIGKILL);
            EXPECT_EQ(kelmo.Wait(), 128 + SIGKILL);
        }
        int identified = 0;
        // Twenty identifies in a row must all succeed, so the simulator is not left stuck on the
        // killed session.
        for (int i = 0; i < 20; ++i)
            identified += KelmoStatus("identify --port unix:" + socket.string()) == 0 ? 1 : 0;
        EXPECT_EQ(identified, 20);
    }
}

TEST_F(KelmoInterrupted, AStopSignalEndsTheTransferAndKeepsTheOutputFile)
{
    struct Case {
        const char* name;
        int signal;
        const char* said;
    };
    const Case cases[] = {
        {"Ctrl-C", SIGINT, "interrupted by SIGINT"},
        {"SIGTERM", SIGTERM, "interrupted by SIGTERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimProcess sim("QVM-D-e", socket);
        ASSERT_TRUE(sim.Running()) << sim.Output();
        const fs::path output = folder / "kept.bin";
        std::ofstream(output, std::ios::binary) << "the reading of yesterday";
        {
            TTerminalKelmo kelmo({"memory", "read", "--start", "0", "--size", "16384", "-o", output.string(), "--port",
                                  "unix:" + socket.string()});
            ASSERT_TRUE(kelmo.Started());
            ASSERT_TRUE(kelmo.WaitForProgress(10)) << kelmo.Shown();
            kelmo.Signal(c.signal);
            // 130 for SIGTERM too, and not 128 + 15 = 143, shows kelmo handled the signal and
            // chose its own exit status.
            EXPECT_EQ(kelmo.Wait(), 130) << kelmo.Shown();
            EXPECT_NE(kelmo.Shown().find(c.said), std::string::npos) << kelmo.Shown();
            EXPECT_EQ(kelmo.Shown().find("100%"), std::string::npos) << "the transfer stopped early";
        }
        // The output file must still hold the text written before the interrupted read.
        EXPECT_EQ(Contents(output), "the reading of yesterday");
        EXPECT_EQ(KelmoStatus("identify --port unix:" + socket.string()), 0) << "the device was released";
    }
}
