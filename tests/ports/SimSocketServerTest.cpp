// The simulator's socket server with the clients it meets: clients that leave half-way,
// a second client while one is served, what may already lie at the socket path, and the
// socket port's purge of answers nobody read.
#include "link/Crc16.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/UnixSocketPort.h"
#include "sim/SimProfiles.h"
#include "sim/SimSocketServer.h"
#include "sim/SocketPacketProtocol.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {
namespace fs = std::filesystem;

// Returns a folder unique to this process, creating it on each call; the fixture calls it both for
// folder and for socket, so the socket lies inside the folder TearDown removes.
fs::path TestFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("kelmo-simserver-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

sockaddr_un AddressOf(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf always ends sun_path with a NUL and cuts a path that does not fit.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    return address;
}

// A socket file nobody listens on, as a simulator that was killed leaves it.
void MakeStaleSocket(const fs::path& path)
{
    // Binding creates the socket file; closing without listen leaves that file with nothing behind
    // it.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    const sockaddr_un address = AddressOf(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A simulated panel served on a socket by a thread of the test.
class ServedPanel {
public:
    // device is declared before server, so it exists when server is built from it; the thread
    // starts only once Listen succeeded and runs until the destructor sets stop.
    ServedPanel(const fs::path& path, const std::string& type = "QVM-D-e")
        : device(std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType(type), std::vector<uint8_t>{})),
          server(device, path.string())
    {
        listening = server.Listen(error);
        if (listening)
            thread = std::thread([this]() { server.Run(stop); });
    }
    ~ServedPanel()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    std::shared_ptr<TSimDevice> device;
    TSimSocketServer server;
    std::string error;
    bool listening = false;
    std::atomic<bool> stop{false};
    std::thread thread;
};

class SimSocketServer : public ::testing::Test {
protected:
    void SetUp() override { folder = TestFolder(); }
    void TearDown() override { fs::remove_all(folder); }

    // Connects a fresh client and identifies the panel.
    bool IdentifyOnce()
    {
        TUnixSocketPort port(socket.string());
        if (port.Open() != 1)
            return false;
        TSarvoDevice device(clock);
        // A connection alone is not enough: the answer must also carry the expected device code.
        const bool identified = device.Connect(&port, SarvoLink::kPanelConfig) && device.Descriptor().DeviceCode == 305;
        device.Disconnect(false);
        return identified;
    }

    fs::path folder;
    fs::path socket = TestFolder() / "sim.sock";
    TFakeClock clock;
};
} // namespace

// Whatever a client leaves half done when it goes, the next clients find a device that
// answers from the start.
TEST_F(SimSocketServer, AClientThatLeavesHalfWayLeavesNothingBehind)
{
    using TLeave = std::function<void(TUnixSocketPort&, TSarvoDevice&)>;
    // Builds a leave action that stops a 20-packet read after the given number of packets; seen
    // lives on that action's stack, and the stop request holding it by reference is used only
    // within the ReadBlock call.
    const auto stopAfterPackets = [](int packets) {
        return [packets](TUnixSocketPort&, TSarvoDevice& device) {
            int seen = 0;
            device.SetStopRequest([&seen, packets]() { return ++seen >= packets; });
            TSarvoTable block(15, 0, 20 * 252);
            EXPECT_FALSE(device.ReadBlock(block));
            EXPECT_EQ(device.LastError(), SarvoError::kStopped);
            EXPECT_EQ(seen, packets) << "the read stops at the first packet boundary after the request";
        };
    };
    struct Case {
        const char* name;
        TLeave leave;
    };
    const Case cases[] = {
        {"memory read stopped after 3 of 20 packets", stopAfterPackets(3)},
        {"memory write stopped after 2 packets",
         [](TUnixSocketPort&, TSarvoDevice& device) {
             int seen = 0;
             device.SetStopRequest([&seen]() { return ++seen >= 2; });
             // A 10-packet write through table 16, stopped by the second call of the stop request.
             TSarvoTable block(16, 0, 10 * 252);
             EXPECT_FALSE(device.WriteBlock(block));
         }},
        {"half a frame written",
         [](TUnixSocketPort& port, TSarvoDevice&) {
             const uint8_t half[] = {0x55, 0x00, 0x00, 0x81, 0x01};
             EXPECT_TRUE(port.Write(half, sizeof half));
         }},
        {"replies left unread",
         [](TUnixSocketPort& port, TSarvoDevice&) {
             // Five frame bytes followed by the checksum TCrc16::Arc computes over them, appended
             // through AppendLe16; sent three times with no reply read.
             std::vector<uint8_t> identify = {0x55, 0x00, 0x00, 0x80, 0x00};
             AppendLe16(identify, TCrc16::Arc(identify.data(), identify.size()));
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(port.Write(identify.data(), static_cast<uint32_t>(identify.size())));
         }},
    };
    ServedPanel panel(socket);
    ASSERT_TRUE(panel.listening) << panel.error;
    // All cases use one server, so each case also starts after the leftovers of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TUnixSocketPort port(socket.string());
            ASSERT_EQ(port.Open(), 1);
            TSarvoDevice device(clock);
            ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
            c.leave(port, device);
        } // the client goes without releasing the device
        int identified = 0;
        // Twenty fresh connections must each identify, so no leftover reply or partial frame may
        // be taken for an answer.
        for (int i = 0; i < 20; ++i)
            identified += IdentifyOnce() ? 1 : 0;
        EXPECT_EQ(identified, 20);
    }
}

TEST_F(SimSocketServer, KeepsMemoryAcrossConnections)
{
    ServedPanel panel(socket);
    ASSERT_TRUE(panel.listening) << panel.error;
    // Written through table 16 on one connection and read through table 15 on another, the bytes
    // match only if the server's device keeps its memory between clients.
    TSarvoTable written(16, 4000, 300);
    // i * 5 + 1 wraps in uint8_t, so byte 51 holds 0 (256 mod 256).
    for (int i = 0; i < written.Size(); ++i)
        written[i] = static_cast<uint8_t>(i * 5 + 1);
    {
        TUnixSocketPort port(socket.string());
        ASSERT_EQ(port.Open(), 1);
        TSarvoDevice device(clock);
        ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
        ASSERT_TRUE(device.WriteBlock(written));
    }
    TUnixSocketPort port(socket.string());
    ASSERT_EQ(port.Open(), 1);
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    TSarvoTable back(15, 4000, 300);
    ASSERT_TRUE(device.ReadBlock(back));
    EXPECT_EQ(back.Bytes(), written.Bytes());
}

TEST_F(SimSocketServer, ASecondClientHearsAtOnceThatTheSimulatorIsBusy)
{
    ServedPanel panel(socket);
    ASSERT_TRUE(panel.listening) << panel.error;
    TUnixSocketPort first(socket.string());
    ASSERT_EQ(first.Open(), 1);
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&first, SarvoLink::kPanelConfig));

    std::string reported;
    // This port reports its failures through the callback; the second string it gets is the text
    // checked below.
    TUnixSocketPort second(socket.string(), [&](const std::string&, const std::string& text) { reported = text; });
    const auto asked = std::chrono::steady_clock::now();
    // Open returns 1 because a simulator answered, yet the port stays closed since the answer is a
    // refusal.
    EXPECT_EQ(second.Open(), 1) << "the simulator is there";
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(reported, "the simulator at " + socket.string() + " is busy with another client");
    // Half the default timeout separates an immediate refusal from one that came only when the
    // wait ran out.
    EXPECT_LT(waited, std::chrono::milliseconds(TUnixSocketPort::kDefaultTimeoutMs / 2))
        << "the refusal comes at once, not when the port gives up waiting";

    TSarvoTable block(15, 0, 600);
    EXPECT_TRUE(device.ReadBlock(block)) << "the first client goes on undisturbed";
    first.Close();
    EXPECT_TRUE(IdentifyOnce()) << "once the first client left, the next one is served";
}

// What lies at the socket path: only a stale socket is replaced.
TEST_F(SimSocketServer, ReplacesOnlyAStaleSocket)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        bool listens;
        const char* cause;
    };
    const Case cases[] = {
        {"nothing there", [](const fs::path&) {}, true, ""},
        {"stale socket", [](const fs::path& path) { MakeStaleSocket(path); }, true, ""},
        {"regular file",
         [](const fs::path& path) { std::ofstream(path) << "keep me"; }, false, "is a regular file, not a socket"},
        {"folder", [](const fs::path& path) { fs::create_directory(path); }, false, "is a folder, not a socket"},
        {"symbolic link to a file",
         [](const fs::path& path) {
             std::ofstream(path.string() + ".target") << "keep me";
             fs::create_symlink(path.string() + ".target", path);
         },
         false, "is a symbolic link, not a socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one path and clears it first, so a case never sees what the previous
        // one left there.
        const fs::path path = folder / "at.sock";
        fs::remove_all(path);
        c.prepare(path);
        struct stat before {};
        // lstat looks at a symbolic link itself, so its inode and mode are what the later
        // comparison checks.
        const bool existed = ::lstat(path.c_str(), &before) == 0;
        // is_regular_file follows links, so for the symbolic-link case this reads the target's
        // text; the content check at the end applies only when lstat gives a regular file's mode,
        // which a link does not have.
        const std::string contentBefore = fs::is_regular_file(path) ? Contents(path) : "";
        auto device = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-D-e"), std::vector<uint8_t>{});
        std::string error;
        {
            // The server lives only in this block, so the checks after it see the path as its
            // destructor left it.
            TSimSocketServer server(device, path.string());
            EXPECT_EQ(server.Listen(error), c.listens) << error;
            if (c.listens) {
                // symlink_status keeps a link at the path from passing as the socket it points to.
                EXPECT_TRUE(fs::is_socket(fs::symlink_status(path)));
                EXPECT_NE(::access(path.c_str(), F_OK), -1);
            } else {
                EXPECT_NE(error.find(c.cause), std::string::npos) << error;
                // The error must name the path as well as the cause.
                EXPECT_NE(error.find(path.string()), std::string::npos) << error;
            }
        }
        struct stat after {};
        if (!c.listens) {
            ASSERT_EQ(::lstat(path.c_str(), &after), 0) << "what was there is still there";
            EXPECT_TRUE(existed);
            // Equal inode and mode show the entry was left alone, not removed and made again.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (S_ISREG(after.st_mode))
                EXPECT_EQ(Contents(path), contentBefore);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "a server removes its own socket when it ends";
        }
    }
}

TEST_F(SimSocketServer, RefusesALiveSocketAndLeavesItsServerServing)
{
    ServedPanel live(socket);
    ASSERT_TRUE(live.listening) << live.error;
    auto other = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-RPU"), std::vector<uint8_t>{});
    std::string error;
    {
        // A second server on a path where a live server listens must fail with exactly this text.
        TSimSocketServer intruder(other, socket.string());
        EXPECT_FALSE(intruder.Listen(error));
        EXPECT_EQ(error, "another program is listening on " + socket.string() + "; it is left as it is");
    }
    EXPECT_TRUE(fs::is_socket(socket)) << "the refused server removes nothing when it ends";
    EXPECT_TRUE(IdentifyOnce()) << "the live simulator still serves its panel";
}

TEST_F(SimSocketServer, LeavesAFileThatTookItsPlaceWhenItEnds)
{
    {
        ServedPanel panel(socket);
        ASSERT_TRUE(panel.listening) << panel.error;
        // The socket file is replaced by a regular file while the server still runs; the end of
        // the block then destroys the panel.
        fs::remove(socket);
        std::ofstream(socket) << "someone else's";
    }
    // The ending server leaves behind a file that is not its own socket.
    EXPECT_EQ(Contents(socket), "someone else's");
}

// A stand-in server that answers the open request and then sends datagrams as the test
// says, to see what the port does with answers nobody asked for.
class StrayAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestFolder();
        // SOCK_SEQPACKET keeps message boundaries, so each send below arrives at the port as one
        // datagram.
        listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(path);
        // The socket path lies in the per-process test folder; port was built with that same path
        // before SetUp ran, but it is opened only by OpenPort.
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
    }
    void TearDown() override
    {
        if (peer >= 0)
            ::close(peer);
        ::close(listener);
        fs::remove_all(folder);
    }
    void OpenPort()
    {
        // Open waits for the server's answer, so the accept, the read of the one-byte open request
        // and the kAnswer reply run on a thread while Open blocks.
        std::thread accepting([this]() {
            peer = ::accept(listener, nullptr, nullptr);
            uint8_t request = 0;
            ::recv(peer, &request, 1, 0);
            const uint8_t answer[] = {SimSocket::kAnswer, 1};
            ::send(peer, answer, sizeof answer, 0);
        });
        EXPECT_EQ(port.Open(), 1);
        accepting.join();
    }
    void Send(std::vector<uint8_t> datagram) { ::send(peer, datagram.data(), datagram.size(), 0); }
    // Answers the next request (an IN transfer) with these bytes.
    void AnswerNextRead(std::vector<uint8_t> bytes)
    {
        // The responder reads the four-byte request and sends kData, 1 and the given bytes as one
        // datagram; the test must join it.
        responder = std::thread([this, bytes]() {
            uint8_t request[4];
            ::recv(peer, request, sizeof request, 0);
            std::vector<uint8_t> answer = {SimSocket::kData, 1};
            answer.insert(answer.end(), bytes.begin(), bytes.end());
            Send(answer);
        });
    }

    fs::path folder;
    fs::path path = TestFolder() / "stray.sock";
    int listener = -1;
    int peer = -1;
    // Declared after path, so the port is built from a path that is already set.
    TUnixSocketPort port{path.string()};
    std::thread responder;
};

TEST_F(StrayAnswers, PurgeDropsAnswersNobodyReadSoTheNextReadGetsItsOwn)
{
    OpenPort();
    Send({SimSocket::kData, 1, 0xEE, 0xEE}); // late: its exchange gave up long ago
    Send({SimSocket::kData, 1, 0xDD});
    // Both are queued at the port before it purges: a datagram the peer sent is in the
    // receive queue once send() returned.
    port.Purge();
    // The responder starts after the purge, so its answer cannot be dropped with the stray ones;
    // the read must get 0x11 and 0x22, not the 0xEE or 0xDD of the strays.
    AnswerNextRead({0x11, 0x22});
    uint8_t buffer[2] = {};
    EXPECT_TRUE(port.Read(buffer, 2));
    responder.join();
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x22);
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(StrayAnswers, PurgeWithNothingPendingReturnsAtOnce)
{
    OpenPort();
    const auto start = std::chrono::steady_clock::now();
    port.Purge();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(TUnixSocketPort::kDefaultTimeoutMs / 2))
        << "a purge does not wait for an answer";
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(StrayAnswers, PurgeNoticesAServerThatHungUp)
{
    OpenPort();
    int removed = 0;
    port.SetRemovalHandler([&]() { ++removed; });
    ::close(peer);
    // peer is set to -1 after closing so TearDown does not close it a second time.
    peer = -1;
    // The closed server side makes the purge see the hang-up, report one removal and close the
    // port.
    port.Purge();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(port.IsOpen());
}
