// The ports: the simulator over its socket (the same protocol, a separate server) and in
// process, their removal event, and the choice of a port by its name.
#include "eventlog/EventLogReader.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/PortSelection.h"
#include "ports/SimPort.h"
#include "ports/UnixSocketPort.h"
#include "sim/SimProfiles.h"
#include "sim/SimSocketServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {
// Serves a simulated device on a per-process socket path from a background thread, so a
// TUnixSocketPort in the test talks to it as to a separate server.
class SocketPort : public ::testing::Test {
protected:
    void Start(const std::string& type, uint8_t eventLogFamily = 0)
    {
        path = "/tmp/kelmo-sock-test-" + std::to_string(::getpid()) + ".sock";
        TSimDeviceProfile profile = *TSimProfiles::ForDeviceType(type);
        // Start always overwrites the profile copy's event-log family, with 0 unless a test asks
        // for another.
        profile.EventLog.Family = eventLogFamily;
        sim = std::make_shared<TSimDevice>(profile, std::vector<uint8_t>{});
        server = std::make_unique<TSimSocketServer>(sim, path);
        std::string error;
        ASSERT_TRUE(server->Listen(error)) << error;
        thread = std::thread([this]() { server->Run(stop); });
    }
    void TearDown() override
    {
        // Stopping and joining here ends the server thread before sim and server are destroyed
        // with the fixture.
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    std::string path;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TSimSocketServer> server;
    std::atomic<bool> stop{false};
    std::thread thread;
    TFakeClock clock;
};
} // namespace

TEST_F(SocketPort, IdentifiesAndRoundTripsOverTheSocket)
{
    Start("QVM-D-e-13");
    TUnixSocketPort port(path);
    ASSERT_EQ(port.Open(), 1);
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    EXPECT_EQ(device.Descriptor().Minor, 13);
    // The block is written through table 16 and read back through table 15 with the same other two
    // arguments; the bytes must come back equal.
    TSarvoTable block(16, 5000, 700);
    // i * 3 wraps in uint8_t, so byte 86 holds 2 (258 mod 256).
    for (int i = 0; i < block.Size(); ++i)
        block[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(device.WriteBlock(block));
    TSarvoTable back(15, 5000, 700);
    ASSERT_TRUE(device.ReadBlock(back));
    EXPECT_EQ(back.Bytes(), block.Bytes());
    // Closing twice must be harmless and leave the port closed.
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SocketPort, UnplugClosesTheConnectionAndReportsRemoval)
{
    Start("QVM-D-e");
    sim->SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 60}); // past the identify, inside the transfer
    TUnixSocketPort port(path);
    int removed = 0;
    port.SetRemovalHandler([&]() { ++removed; });
    ASSERT_EQ(port.Open(), 1);
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    TSarvoTable block(15, 0, 2000);
    // The unplug lands mid-read, so the read fails with no reply; the second read then fails on
    // the already removed device.
    EXPECT_FALSE(device.ReadBlock(block));
    EXPECT_EQ(device.LastError(), SarvoError::kNoReply);
    EXPECT_FALSE(device.ReadBlock(block)) << "later transfers fail without a second removal";
    // However many transfers failed, polling delivers exactly one removal.
    port.PollEvents();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SocketPort, UnplugBetweenExchangesIsNoticedByPolling)
{
    Start("QVM-D-e");
    TUnixSocketPort port(path);
    int removed = 0;
    port.SetRemovalHandler([&]() { ++removed; });
    ASSERT_EQ(port.Open(), 1);
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    port.PollEvents();
    EXPECT_EQ(removed, 0) << "an idle, plugged device is not removed";
    sim->Unplug();
    // Polls up to 100 times 20 ms, two seconds, well beyond the server's 200 ms check, and stops
    // as soon as the removal arrives.
    for (int i = 0; i < 100 && removed == 0; ++i) { // the server looks every 200 ms
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        port.PollEvents();
    }
    // One more poll after the report shows it is not repeated.
    port.PollEvents();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(port.IsOpen());
}

TEST(SimPort, UnplugWhileOpenIsOneRemovalPerOpening)
{
    auto sim = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-D-e"), std::vector<uint8_t>{});
    TSimPort port(sim);
    int removed = 0;
    port.SetRemovalHandler([&]() { ++removed; });
    sim->Unplug();
    EXPECT_EQ(removed, 0) << "a closed port reports nothing";
    auto again = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-D-e"), std::vector<uint8_t>{});
    TSimPort open(again);
    open.SetRemovalHandler([&]() { ++removed; });
    ASSERT_EQ(open.Open(), 1);
    again->SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 3});
    uint8_t byte = 0;
    // Six writes run into the planned unplug, yet this opening reports only one removal.
    for (int i = 0; i < 6; ++i)
        open.Write(&byte, 1);
    EXPECT_EQ(removed, 1);
}

// Opening the in-process port is a new connection, as on the socket: half a frame and
// unread answers a program left behind do not garble the next program's exchange.
TEST(SimPort, AnOpeningStartsFromACleanExchange)
{
    auto sim = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-D-e"), std::vector<uint8_t>{});
    {
        TSimPort left(sim);
        ASSERT_EQ(left.Open(), 1);
        TFakeClock clock;
        TSarvoDevice device(clock);
        ASSERT_TRUE(device.Connect(&left, SarvoLink::kPanelConfig));
        // A long read stopped after two packets: the device is mid-transfer with answers queued.
        int seen = 0;
        // The stop request answers true on its second call, so the read ends after two of its
        // twenty 252-byte packets.
        device.SetStopRequest([&seen]() { return ++seen >= 2; });
        TSarvoTable block(15, 0, 20 * 252);
        ASSERT_FALSE(device.ReadBlock(block));
        const uint8_t half[] = {0x55, 0x00, 0x00, 0x81, 0x01};
        ASSERT_TRUE(left.Write(half, sizeof half));
    }
    TSimPort port(sim);
    ASSERT_EQ(port.Open(), 1);
    TFakeClock clock;
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    // A correct identify on the new opening shows nothing of the old exchange is read as its
    // answer.
    EXPECT_EQ(device.Descriptor().DeviceCode, 305);
    TSarvoTable block(15, 0, 2 * 252);
    EXPECT_TRUE(device.ReadBlock(block));
}

// Answers of several USB packets (the 74-byte directory of family 2, 244-byte area
// chunks) arrive whole over the socket too.
TEST_F(SocketPort, EventLogAnswersLongerThanAPacketArriveWhole)
{
    Start("QVM-M-e", 2);
    TUnixSocketPort port(path);
    ASSERT_EQ(port.Open(), 1);
    EventLog::TEventLogReader reader(&port, clock);
    ASSERT_TRUE(reader.Identify()) << reader.LastErrorText();
    ASSERT_TRUE(reader.ReadLog()) << reader.LastErrorText();
    EXPECT_EQ(reader.Family(), 2);
    // Both counts come from the simulated QVM-M-e log, so they match only if every multi-packet
    // answer was read whole.
    EXPECT_EQ(reader.Directory().size(), 7u);
    EXPECT_EQ(reader.Reading().Events.size(), 999u);
}

TEST(PortSelection, ChoosesThePortByName)
{
    std::string error;
    // Both "usb" and an empty name give a port, while sim: and unix: take a profile or a socket
    // path after the colon.
    EXPECT_NE(TPortSelection::Create("usb", {}, error), nullptr);
    EXPECT_NE(TPortSelection::Create("", {}, error), nullptr);
    auto sim = TPortSelection::Create("sim:QVM-RPU", {}, error);
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->Open(), 1);
    auto unix = TPortSelection::Create("unix:/tmp/kelmo-no-such.sock", {}, error);
    ASSERT_NE(unix, nullptr);
    EXPECT_EQ(unix->Open(), 0) << "no simulator listening: no device";

    // An unknown profile, an unknown scheme and a unix: without a path each give null and a
    // non-empty error.
    for (const char* bad : {"sim:QVM-X", "serial", "unix:"}) {
        error.clear();
        EXPECT_EQ(TPortSelection::Create(bad, {}, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // A simulator memory image of 100 bytes is refused for QVM-D-e.
    TPortOptions wrongImage;
    wrongImage.SimulatorMemory.assign(100, 0);
    EXPECT_EQ(TPortSelection::Create("sim:QVM-D-e", wrongImage, error), nullptr);
}
