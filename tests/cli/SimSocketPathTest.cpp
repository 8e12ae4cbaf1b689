// kelmo-sim --socket PATH as a process: it takes over only a stale socket and refuses
// anything else at the path with a message naming it, leaving it as it was.
#include "tests/support/KelmoProcess.h"
#include "tests/support/SimProcess.h"
#include "tests/support/SocketFolderTest.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {
namespace fs = std::filesystem;

using KelmoProcess::Kelmo;
using KelmoProcess::TRun;

// kelmo-sim that should refuse to start: its exit status and what it said.
TRun SimRefusing(const fs::path& socket, const fs::path& errFile)
{
    // The socket path is single-quoted inside the shell command. The TRun from Shell carries the
    // exit status and the text collected in errFile.
    return KelmoProcess::Shell(KelmoProcess::Tool("kelmo-sim", "--device QVM-D-e --socket '" + socket.string() + "'"),
                               errFile);
}

class SimSocketPath : public TSocketFolderTest {
protected:
    // socket and folder, which the tests use, come from TSocketFolderTest built with this prefix.
    SimSocketPath() : TSocketFolderTest("kelmo-sim-path-") {}
};
} // namespace

TEST_F(SimSocketPath, RefusesWhatIsNotAStaleSocketAndKeepsIt)
{
    {
        // Each block puts one kind of non-socket at the path, checks the refusal and that the
        // thing is untouched, then removes it so the next block finds the path free.
        std::ofstream(socket) << "a configuration someone keeps here";
        const TRun run = SimRefusing(socket, folder / "err");
        EXPECT_NE(run.Status, 0);
        EXPECT_NE(run.Err.find(socket.string() + " is a regular file, not a socket"), std::string::npos) << run.Err;
        EXPECT_EQ(Contents(socket), "a configuration someone keeps here");
        fs::remove(socket);
    }
    {
        fs::create_directory(socket);
        const TRun run = SimRefusing(socket, folder / "err");
        EXPECT_NE(run.Status, 0);
        EXPECT_NE(run.Err.find("is a folder, not a socket"), std::string::npos) << run.Err;
        EXPECT_TRUE(fs::is_directory(socket));
        fs::remove(socket);
    }
    {
        // A running simulator owns the path here; the refusal must not disturb it, which the
        // identify run below confirms.
        TSimProcess live("QVM-D-e", socket);
        ASSERT_TRUE(live.Running()) << live.Output();
        const TRun run = SimRefusing(socket, folder / "err");
        EXPECT_NE(run.Status, 0);
        EXPECT_NE(run.Err.find("another program is listening on " + socket.string()), std::string::npos) << run.Err;
        EXPECT_EQ(Kelmo("identify --port unix:" + socket.string()).Status, 0) << "the live simulator still serves";
    }
}

TEST_F(SimSocketPath, TakesOverTheSocketOfASimulatorThatWasKilled)
{
    {
        TSimProcess killed("QVM-D-e", socket);
        ASSERT_TRUE(killed.Running()) << killed.Output();
        ::kill(killed.Pid(), SIGKILL); // no chance to remove its socket
        // Stop runs after the SIGKILL; the socket the killed process left must still exist for the
        // takeover to be tested.
        killed.Stop();
    }
    ASSERT_TRUE(fs::is_socket(socket)) << "the killed simulator left its socket";
    TSimProcess next("QVM-D-e", socket);
    EXPECT_TRUE(next.Running()) << next.Output();
}

// Whoever connects while a client is served hears at once that the simulator is busy.
TEST_F(SimSocketPath, ABusySimulatorIsReportedAtOnce)
{
    TSimProcess sim("QVM-D-e", socket);
    ASSERT_TRUE(sim.Running()) << sim.Output();
    // This raw connection plays the first client and stays open until the second client's run has
    // been timed.
    const int holder = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    ASSERT_EQ(::connect(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A one-byte request answered with two bytes confirms the simulator is serving this client
    // before the second client connects.
    const uint8_t open = 'O';
    uint8_t answer[2] = {};
    ASSERT_EQ(::send(holder, &open, 1, 0), 1);
    ASSERT_EQ(::recv(holder, answer, sizeof answer, 0), 2) << "the first client is served";

    // Only the identify run is timed; the bound checked at the end separates an immediate busy
    // answer from a timeout.
    const auto asked = std::chrono::steady_clock::now();
    const TRun run = Kelmo("identify --port unix:" + socket.string(), folder / "err");
    const auto waited = std::chrono::steady_clock::now() - asked;
    ::close(holder);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("the simulator at " + socket.string() + " is busy with another client"), std::string::npos)
        << run.Err;
    EXPECT_LT(waited, std::chrono::milliseconds(2500)) << "not after the 5 s a silent simulator would cost";
}
