// Writing firmware through the application layer: what is refused before anything is
// sent, the disconnect that ends every attempt, and a removal in the middle.
#include "link/FakeClock.h"
#include "ports/SimPort.h"
#include "session/DeviceConnection.h"
#include "session/FirmwareUpdate.h"
#include "sim/SimFirmwareBuilder.h"
#include "sim/SimProfiles.h"

#include <gtest/gtest.h>

namespace {
// The simulated device starts with empty memory, because firmware writes need no configuration
// content.
struct TFirmwareBench {
    explicit TFirmwareBench(const std::string& type)
    {
        sim = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType(type), std::vector<uint8_t>{});
        connection = std::make_unique<TDeviceConnection>(std::make_unique<TSimPort>(sim), &clock);
        // Counts removal notifications so a test can check that a removal is reported once.
        connection->SetRemovalHandler([this]() { ++removals; });
    }
    // A parse failure throws with the parser's message, so a bad builder output stops the test
    // instead of writing a default image.
    TFirmwareImage Image(const std::vector<uint8_t>& bytes)
    {
        std::string error;
        auto image = TFirmwareImage::Parse(bytes, error);
        if (!image)
            throw std::runtime_error(error);
        return *image;
    }

    TFakeClock clock;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TDeviceConnection> connection;
    int removals = 0;
};
} // namespace

TEST(FirmwareUpdate, WritesThenDisconnectsAndTheDeviceComesBackWithTheNewVersion)
{
    TFirmwareBench bench("QVM-M-e");
    ASSERT_TRUE(bench.connection->Connect(SarvoLink::kPanelFirmware));
    // The version differs from the panel's own, so reading the descriptor after reconnecting shows
    // whether the new firmware arrived.
    const TDeviceDescriptor next{305, 'e' | ('M' << 8), 1, 9, 7};
    const TSessionResult result =
        TFirmwareUpdate::Write(*bench.connection, bench.Image(TSimFirmwareBuilder::Extended(next, 2000)));
    ASSERT_TRUE(result.Ok) << result.Cause;
    // The message code is checked as returned on success.
    EXPECT_EQ(result.Message, 167);
    EXPECT_FALSE(bench.connection->IsConnected()) << "the device restarts: the connection ends";
    // After the restart, the device is reached again on the configuration link, and it reports the
    // new descriptor and a type name that differs from the QVM-M-e the bench was created with.
    ASSERT_TRUE(bench.connection->Connect(SarvoLink::kPanelConfig));
    EXPECT_EQ(bench.connection->Descriptor(), next);
    EXPECT_EQ(bench.connection->DeviceType(), "QVM-M-e-9");
}

TEST(FirmwareUpdate, RefusalsSendNothing)
{
    struct Case {
        const char* name;
        std::string type;
        int32_t link;
        std::vector<uint8_t> file;
        const char* cause;
    };
    // Each case is built to fail one check before anything is sent: the image kind, the panel
    // line, the payload size, or the link.
    const Case cases[] = {
        {"classic image on an extended panel", "QVM-D-e", SarvoLink::kPanelFirmware,
         TSimFirmwareBuilder::Classic(241, 35, 2), "does not fit QVM-D-e ev3.11.4"},
        {"other panel line", "QVM-D-e", SarvoLink::kPanelFirmware,
         TSimFirmwareBuilder::Extended({305, 0x4D65, 1, 9, 4}, 100), "does not fit"},
        {"word bank on the panel", "QVM-D-e", SarvoLink::kPanelFirmware, TSimFirmwareBuilder::WordBank(1, 1, 1, 10),
         "does not fit"},
        {"classic payload in part chunks", "QVM-D-d", SarvoLink::kPanelFirmware,
         [] {
             auto file = TSimFirmwareBuilder::Classic(31, 52, 2);
             // Inserting five zero bytes before the last two bytes adds 5 bytes to the payload, so
             // its length is no longer a multiple of 64.
             file.insert(file.end() - 2, 5, 0);
             return file;
         }(),
         "not a whole number of 64-byte pieces"},
        {"configuration link", "QVM-D-e", SarvoLink::kPanelConfig,
         TSimFirmwareBuilder::Extended({305, 0x4465, 3, 13, 3}, 100), "cannot be written on this link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFirmwareBench bench(c.type);
        ASSERT_TRUE(bench.connection->Connect(c.link));
        // The frame count is taken after `Connect`, so any later increase can come only from
        // `Write`.
        const uint64_t frames = bench.sim->FramesReceived();
        const TSessionResult result = TFirmwareUpdate::Write(*bench.connection, bench.Image(c.file));
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.Refused);
        EXPECT_NE(result.Cause.find(c.cause), std::string::npos) << result.Cause;
        EXPECT_EQ(bench.sim->FramesReceived(), frames);
        // A refusal must not disconnect the device, unlike a write that was tried.
        EXPECT_TRUE(bench.connection->IsConnected()) << "nothing was tried: the device stays connected";
    }
}

TEST(FirmwareUpdate, RemovalMidTransferFailsOnceAndNeverHangs)
{
    TFirmwareBench bench("QVM-D-e-13");
    ASSERT_TRUE(bench.connection->ConnectModule(2));
    // The clock is reset after connecting, so `TotalSleptMs` measures only the write.
    bench.clock.Reset();
    bench.sim->SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 25});
    const TSessionResult result =
        TFirmwareUpdate::Write(*bench.connection, bench.Image(TSimFirmwareBuilder::Classic(26, 31, 40)));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Refused);
    // A failure during the transfer is not a refusal, and it reports its own message code.
    EXPECT_EQ(result.Message, 168);
    EXPECT_NE(result.Cause.find("firmware write failed"), std::string::npos) << result.Cause;
    EXPECT_EQ(bench.removals, 1);
    EXPECT_FALSE(bench.connection->IsConnected());
    // Less than one second of fake sleep shows that the write gives up after the removal instead
    // of waiting out retries.
    EXPECT_LT(bench.clock.TotalSleptMs(), 1000u);
}
