// Firmware writing against the simulated devices: every link type end to end with the
// new version identified afterwards, how the bytes go out, and transfers cut short.
#include "SimBench.h"
#include "link/FirmwareImage.h"
#include "sim/SimFirmwareBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Counts the host's writes by size on the way to the simulated device.
class TCountingPort : public TPort {
public:
    // Holds only a reference: the wrapped port must outlive this one. Reads, purge, close and
    // counters are passed through unchanged.
    explicit TCountingPort(TPort& inner) : inner_(inner) {}
    int Open() override { return inner_.Open(); }
    // The reserved calls, the user value and IsReady answer fixed values and never reach the
    // wrapped port.
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t* buffer, uint32_t count) override { return inner_.Read(buffer, count); }
    // Counted before forwarding, so a write the wrapped port fails is still counted; a 1-byte
    // write is a single, a 64-byte one a full packet, any other size goes to others.
    bool Write(const uint8_t* buffer, uint32_t count) override
    {
        (count == 1 ? singles : count == 64 ? fullPackets : others)++;
        return inner_.Write(buffer, count);
    }
    void Purge() override { inner_.Purge(); }
    void Close() override { inner_.Close(); }
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return inner_.BytesRead(); }
    uint32_t BytesWritten() override { return inner_.BytesWritten(); }
    int32_t GetUserValue() override { return 0; }
    void SetUserValue(int32_t) override {}
    bool IsOpen() override { return inner_.IsOpen(); }
    // Clears the counts so the traffic of connecting can be left out, as WritesPerRoute does after
    // connecting.
    void Reset() { singles = fullPackets = others = 0; }

    uint32_t singles = 0, fullPackets = 0, others = 0;

private:
    TPort& inner_;
};

// Module routes open the bridge on bridge 0 and then connect with the sub-mode; the bridge's
// result is not checked, so the outcome is ConnectShort's. The routes use sub-mode 0 for the
// receiver module, 1 for the word bank and 2 for the voice module.
bool ConnectFor(TSarvoDevice& device, TPort* port, int32_t link, uint8_t subMode)
{
    if (link != SarvoLink::kModule)
        return device.Connect(port, link);
    device.BindPort(port);
    device.OpenModuleBridge(0);
    return device.ConnectShort(port, subMode);
}

struct TRoute {
    const char* Name;
    std::string DeviceType;
    int32_t Link;
    uint8_t SubMode;
    std::vector<uint8_t> File;
    // What the device shows after its restart.
    std::function<void(TSimBench&, const std::vector<uint8_t>&)> Check;
};

// Parses the same file the host sent, reconnects on the configuration link and compares what the
// device now reports with the parsed image's descriptor.
void IdentifiesAsTheFile(TSimBench& bench, const std::vector<uint8_t>& file)
{
    std::string error;
    const auto image = TFirmwareImage::Parse(file, error);
    ASSERT_TRUE(image) << error;
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    EXPECT_EQ(bench.device.Descriptor(), image->Descriptor());
}

std::vector<TRoute> Routes()
{
    using B = TSimFirmwareBuilder;
    return {
        {"extended panel", "QVM-D-e", SarvoLink::kPanelFirmware, 0, B::Extended({305, 0x4465, 3, 13, 3}, 990),
         [](TSimBench& bench, const std::vector<uint8_t>& file) {
             IdentifiesAsTheFile(bench, file);
             // The file's descriptor selects a larger memory, so the simulated device must have
             // resized its memory on restart, not just changed its version.
             EXPECT_EQ(bench.sim->Memory().size(), TSimProfiles::kExtendedPanel48Memory)
                 << "48-partition firmware brings its larger memory";
         }},
        {"classic panel", "QVM-D-d", SarvoLink::kPanelFirmware, 0, B::Classic(241, 52, 5), IdentifiesAsTheFile},
        {"receiver", "QVM-RPU", SarvoLink::kPanelFirmware, 0, B::Classic(18, 104, 6), IdentifiesAsTheFile},
        {"receiver module", "QVM-D-e-13", SarvoLink::kModule, 0, B::Classic(18, 11, 8),
         [](TSimBench& bench, const std::vector<uint8_t>&) {
             // Module versions are read from the simulated profile, not by reconnecting; 11 and 23
             // are the versions passed to the builder.
             EXPECT_EQ(bench.sim->Profile().ReceiverModule.FirmwareVersion, 11);
         }},
        {"voice module", "QVM-D-e-13", SarvoLink::kModule, 2, B::Classic(26, 23, 12),
         [](TSimBench& bench, const std::vector<uint8_t>&) {
             EXPECT_EQ(bench.sim->Profile().VoiceModule.FirmwareVersion, 23);
         }},
        {"word bank", "QVM-M-e-9", SarvoLink::kModule, 1, B::WordBank(3, 4, 5, 1001),
         [](TSimBench& bench, const std::vector<uint8_t>& file) {
             // Reconnects on the word-bank sub-mode so the descriptor read is the bank's; 3, 4 and
             // 5 are the builder's arguments.
             ASSERT_TRUE(ConnectFor(bench.device, bench.port.get(), SarvoLink::kModule, 1));
             EXPECT_EQ(bench.device.Descriptor().Major, 3);
             EXPECT_EQ(bench.device.Descriptor().Minor, 4);
             EXPECT_EQ(bench.device.Descriptor().Build, 5);
             const std::vector<uint8_t>& bank = bench.sim->WordBank();
             ASSERT_EQ(bank.size() % 256, 0u);
             // Comparing the whole file with the start of the bank shows the last partial page was
             // written, while the size check above shows the bank grows in whole 256-byte pages.
             EXPECT_TRUE(std::equal(file.begin(), file.end(), bank.begin())) << "the last partial page arrived too";
         }},
    };
}
} // namespace

TEST(FirmwareWrite, EveryLinkTypeEndToEndWithTheNewVersionAfterwards)
{
    for (const TRoute& route : Routes()) {
        SCOPED_TRACE(route.Name);
        TSimBench bench(route.DeviceType);
        ASSERT_TRUE(ConnectFor(bench.device, bench.port.get(), route.Link, route.SubMode));
        // Starting at -1 makes the check fail if the gauge's maximum is never set.
        int maximum = -1, steps = 0;
        // The first callback receives the maximum and the second counts one step; the test expects
        // one step per packet of the device's own plan for this file size.
        bench.device.SetProgressGauge({[&](int m) { maximum = m; }, [&]() { ++steps; }});
        ASSERT_TRUE(bench.device.WriteFirmware(route.File)) << "error " << int(bench.device.LastError());
        EXPECT_EQ(bench.device.LastError(), SarvoError::kNone);
        EXPECT_EQ(bench.sim->FirmwareWrites(), 1u);
        const TFirmwarePlan plan = bench.device.FirmwarePlanFor(route.File.size());
        EXPECT_EQ(maximum, static_cast<int>(plan.Packets));
        EXPECT_EQ(steps, maximum) << "the gauge reaches its end";
        // The check connects anew, so it sees the device as it came up after the write.
        bench.device.Disconnect(false);
        route.Check(bench, route.File);
    }
}

// How the bytes go out: single bytes for frames and headers, 64-byte writes for data.
TEST(FirmwareWrite, WritesPerRoute)
{
    using B = TSimFirmwareBuilder;
    struct Case {
        const char* name;
        std::string type;
        int32_t link;
        uint8_t subMode;
        std::vector<uint8_t> file;
        uint32_t singles;
        uint32_t fullPackets;
    };
    const Case cases[] = {
        // 8 start bytes, k chunks, 2 checksum bytes, one at a time around the chunks.
        {"classic, k = 3", "QVM-M-d", SarvoLink::kPanelFirmware, 0, B::Classic(11, 17, 3), 10, 3},
        // start frame 13, per block a 4-byte header and a CRC byte, end frame 7.
        {"module, 2 blocks", "QVM-D-e", SarvoLink::kModule, 0, B::Classic(18, 12, 8), 13 + 2 * 5 + 7, 8},
        // start 5, size 8, per page 4 + 1, end 5; 3 pages of a 600-byte bank.
        {"word bank, 3 pages", "QVM-D-e", SarvoLink::kModule, 1, B::WordBank(1, 2, 3, 564), 5 + 8 + 3 * 5 + 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimBench bench(c.type);
        // The device is connected through the wrapper, so every write the host makes during the
        // transfer passes the counter.
        TCountingPort port(*bench.port);
        ASSERT_TRUE(ConnectFor(bench.device, &port, c.link, c.subMode));
        port.Reset();
        ASSERT_TRUE(bench.device.WriteFirmware(c.file)) << "error " << int(bench.device.LastError());
        EXPECT_EQ(port.singles, c.singles);
        EXPECT_EQ(port.fullPackets, c.fullPackets);
        // No write of any size other than 1 or 64 bytes is allowed on any route.
        EXPECT_EQ(port.others, 0u);
    }
}

TEST(FirmwareWrite, ExtendedImageOf1000BytesGoesAsFourPacketsEndingInZeros)
{
    TSimBench bench("QVM-M-e");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelFirmware));
    const std::vector<uint8_t> file = TSimFirmwareBuilder::Extended({305, 0x4D65, 1, 9, 4}, 990);
    ASSERT_EQ(file.size(), 1000u);
    ASSERT_TRUE(bench.device.WriteFirmware(file));
    std::vector<std::vector<uint8_t>> packets;
    // Only frames longer than five bytes with these two marker bytes are counted as data packets.
    for (const std::vector<uint8_t>& frame : bench.sim->ReceivedFrames())
        if (frame.size() > 5 && frame[1] == 0xFF && frame[3] == 0x54)
            packets.push_back(frame);
    ASSERT_EQ(packets.size(), 4u);
    // The sixth byte is the packet number: the fourth packet carries 4 because numbering starts at
    // 1.
    EXPECT_EQ(packets.back()[5], 4) << "packets are numbered from 1";
    // The eight bytes before the frame's last two must be zero, so the last packet is padded with
    // zeros.
    const std::vector<uint8_t> tail(packets.back().end() - 2 - 8, packets.back().end() - 2);
    EXPECT_EQ(tail, std::vector<uint8_t>(8, 0));
}

// A transfer cut short at a packet fails with the reason and never waits without end;
// the device keeps its old firmware.
TEST(FirmwareWrite, InterruptedTransfersFailWithoutHanging)
{
    using B = TSimFirmwareBuilder;
    struct Case {
        const char* name;
        std::string type;
        int32_t link;
        uint8_t subMode;
        std::vector<uint8_t> file;
        TSimFaultPlan fault;
        uint8_t lastError;
    };
    // Shared by several cases; the sizes are large enough that each fault position given falls
    // inside the transfer.
    const auto extended = B::Extended({305, 0x4465, 3, 13, 3}, 5000);
    const auto receiver = B::Classic(18, 11, 40);
    const auto bank = B::WordBank(2, 2, 2, 4000);
    const Case cases[] = {
        {"extended, unplugged", "QVM-D-e", SarvoLink::kPanelFirmware, 0, extended, {TSimFaultKind::Unplug, 1, 0, 40},
         SarvoError::kNoReply},
        {"extended, packet 3 unanswered", "QVM-D-e", SarvoLink::kPanelFirmware, 0, extended,
         {TSimFaultKind::DropReply, 5, 1}, SarvoError::kNoReply},
        {"extended, packet 2 refused", "QVM-D-e", SarvoLink::kPanelFirmware, 0, extended,
         {TSimFaultKind::RefuseStatus, 4, 1}, SarvoError::kRefused},
        {"classic, unplugged", "QVM-RPU", SarvoLink::kPanelFirmware, 0, receiver, {TSimFaultKind::Unplug, 1, 0, 20},
         SarvoError::kNoReply},
        {"classic, final status refused", "QVM-RPU", SarvoLink::kPanelFirmware, 0, receiver,
         {TSimFaultKind::RefuseStatus, 1, 0}, SarvoError::kRefused},
        {"module, block 4 unanswered", "QVM-D-e", SarvoLink::kModule, 0, receiver, {TSimFaultKind::DropReply, 5, 1},
         SarvoError::kNoReply},
        {"module, unplugged", "QVM-D-e", SarvoLink::kModule, 0, receiver, {TSimFaultKind::Unplug, 1, 0, 30},
         SarvoError::kNoReply},
        {"word bank, page 5 unanswered", "QVM-D-e", SarvoLink::kModule, 1, bank, {TSimFaultKind::DropReply, 7, 1},
         SarvoError::kNoReply},
        {"word bank, size refused", "QVM-D-e", SarvoLink::kModule, 1, bank, {TSimFaultKind::RefuseStatus, 2, 1},
         SarvoError::kRefused},
        {"word bank, start refused", "QVM-D-e", SarvoLink::kModule, 1, bank, {TSimFaultKind::RefuseStatus, 1, 1},
         SarvoError::kRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimBench bench(c.type);
        ASSERT_TRUE(ConnectFor(bench.device, bench.port.get(), c.link, c.subMode));
        // Snapshot taken after connecting, so the checks below compare against the firmware the
        // device ran before the failed write.
        const TSimDeviceProfile before = bench.sim->Profile();
        // Resetting the clock leaves out the waits of connecting, so the 5-second bound applies to
        // the write alone.
        bench.clock.Reset();
        bench.sim->SetFaultPlan(c.fault);
        EXPECT_FALSE(bench.device.WriteFirmware(c.file));
        EXPECT_EQ(bench.device.LastError(), c.lastError);
        EXPECT_LT(bench.clock.TotalSleptMs(), 5000u) << "the protocol's waits are bounded";
        // No firmware write may be counted, and the version fields below must match the snapshot,
        // so the device keeps its old firmware.
        EXPECT_EQ(bench.sim->FirmwareWrites(), 0u);
        EXPECT_EQ(bench.sim->Profile().Descriptor, before.Descriptor);
        EXPECT_EQ(bench.sim->Profile().ClassicVersion, before.ClassicVersion);
        EXPECT_EQ(bench.sim->Profile().ReceiverModule.FirmwareVersion, before.ReceiverModule.FirmwareVersion);
    }
}

// The simulated devices check what they receive: a damaged checksum or another
// device's image is refused at the end, and the device keeps its firmware.
TEST(FirmwareWrite, DevicesRefuseDamagedOrForeignImages)
{
    using B = TSimFirmwareBuilder;
    auto damaged = B::Extended({305, 0x4465, 3, 13, 3}, 600);
    // Flipping the low bit of one byte leaves the size and layout intact, so only the device's
    // checksum check can refuse the image.
    damaged[100] ^= 0x01;
    struct Case {
        const char* name;
        std::string type;
        int32_t link;
        uint8_t subMode;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"damaged extended image", "QVM-D-e", SarvoLink::kPanelFirmware, 0, damaged},
        {"receiver image on a classic panel", "QVM-D-d", SarvoLink::kPanelFirmware, 0, B::Classic(18, 104, 2)},
        {"panel image on a receiver", "QVM-RPU", SarvoLink::kPanelFirmware, 0, B::Classic(241, 35, 2)},
        {"voice image on the receiver module", "QVM-D-e", SarvoLink::kModule, 0, B::Classic(26, 12, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimBench bench(c.type);
        ASSERT_TRUE(ConnectFor(bench.device, bench.port.get(), c.link, c.subMode));
        EXPECT_FALSE(bench.device.WriteFirmware(c.file));
        // Every case is refused by the device itself, so the host reports kRefused rather than a
        // missing reply.
        EXPECT_EQ(bench.device.LastError(), SarvoError::kRefused);
        EXPECT_EQ(bench.sim->FirmwareWrites(), 0u);
    }
}
