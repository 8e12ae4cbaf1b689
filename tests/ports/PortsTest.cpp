// The simulator over its socket: the same protocol, a separate server.
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/PortSelection.h"
#include "sim/SimProfiles.h"
#include "sim/SimSocketServer.h"
#include "ports/UnixSocketPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace {
class SocketPort : public ::testing::Test {
protected:
    void Start(const std::string& type)
    {
        path = "/tmp/kelmo-sock-test-" + std::to_string(::getpid()) + ".sock";
        sim = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType(type), std::vector<uint8_t>{});
        server = std::make_unique<TSimSocketServer>(sim, path);
        std::string error;
        ASSERT_TRUE(server->Listen(error)) << error;
        thread = std::thread([this]() { server->Run(stop); });
    }
    void TearDown() override
    {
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
    TSarvoTable block(16, 5000, 700);
    for (int i = 0; i < block.Size(); ++i)
        block[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(device.WriteBlock(block));
    TSarvoTable back(15, 5000, 700);
    ASSERT_TRUE(device.ReadBlock(back));
    EXPECT_EQ(back.Bytes(), block.Bytes());
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SocketPort, UnplugClosesTheConnectionAndReportsRemoval)
{
    Start("QVM-D-e");
    sim->SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 60}); // past the identify, inside the transfer
    TUnixSocketPort port(path);
    bool removed = false;
    port.SetRemovalHandler([&]() { removed = true; });
    ASSERT_EQ(port.Open(), 1);
    TSarvoDevice device(clock);
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    TSarvoTable block(15, 0, 2000);
    EXPECT_FALSE(device.ReadBlock(block));
    EXPECT_EQ(device.LastError(), SarvoError::kNoReply);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(port.IsOpen());
}

TEST(PortSelection, ChoosesThePortBySpecification)
{
    std::string error;
    EXPECT_NE(TPortSelection::Create("usb", {}, error), nullptr);
    EXPECT_NE(TPortSelection::Create("", {}, error), nullptr);
    auto sim = TPortSelection::Create("sim:QVM-RPU", {}, error);
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->Open(), 1);
    auto unix = TPortSelection::Create("unix:/tmp/kelmo-no-such.sock", {}, error);
    ASSERT_NE(unix, nullptr);
    EXPECT_EQ(unix->Open(), 0) << "no simulator listening: no device";

    for (const char* bad : {"sim:QVM-X", "serial", "unix:"}) {
        error.clear();
        EXPECT_EQ(TPortSelection::Create(bad, {}, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    TPortOptions wrongImage;
    wrongImage.SimulatorMemory.assign(100, 0);
    EXPECT_EQ(TPortSelection::Create("sim:QVM-D-e", wrongImage, error), nullptr);
}
