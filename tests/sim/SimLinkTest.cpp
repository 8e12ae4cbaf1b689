// TSarvoDevice against the simulated devices: identification and block transfers.
#include "SimBench.h"
#include "link/Crc16.h"
#include "link/DeviceIdentity.h"

#include <gtest/gtest.h>

namespace {
std::vector<uint8_t> Ramp(size_t size, uint8_t seed)
{
    // Byte i is seed + 13i modulo 256; seed 3 gives 3, 16, 29 and so on.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}
} // namespace

// Each profile's identity comes back through the protocol: the extended descriptor as
// sent, or the classic reply's code and version mapped to a descriptor.
TEST(SimLink, IdentifiesEveryDeviceTypeOnTheConfigurationLink)
{
    for (const std::string& type : TSimProfiles::DeviceTypes()) {
        const TSimDeviceProfile profile = *TSimProfiles::ForDeviceType(type);
        // Extended panels report their descriptor as it stands. For classic panels the descriptor
        // is built from the code and version in the reply.
        const TDeviceDescriptor expected = TSimProfiles::IdentifiedDescriptor(profile);
        const bool extended = profile.Family == TSimFamily::ExtendedPanel;
        TSimBench bench(type);
        ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig)) << type;
        EXPECT_EQ(bench.device.IsExtended(), extended) << type;
        EXPECT_EQ(bench.device.Descriptor(), expected) << type;
        // QVM-RTR identifies as QVM-RPU-NEW; every other type maps back to its own name.
        EXPECT_EQ(TDeviceIdentity::DeviceType(bench.device.Descriptor()), type == "QVM-RTR" ? "QVM-RPU-NEW" : type);
        EXPECT_EQ(bench.device.LastError(), SarvoError::kNone) << type;
        // An empty queue shows that Connect consumed every reply byte and left nothing for the
        // next exchange.
        EXPECT_EQ(bench.sim->QueuedPackets(), 0u) << type << ": every reply byte was consumed";
    }
    EXPECT_FALSE(TSimProfiles::ForDeviceType("QVM-X").has_value());
}

// Whole-memory round trips on each block path: read back what the device holds, write a
// new image, and find it in the device's memory.
TEST(SimLink, WholeMemoryRoundTripOnEveryPath)
{
    // The three types take different block paths: extended panel, classic panel and receiver.
    for (const char* type : {"QVM-D-e-13", "QVM-D-d", "QVM-RPU"}) {
        TSimBench bench(type);
        ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig)) << type;
        const size_t size = bench.sim->Memory().size();
        TSarvoTable read(15, 0, static_cast<int32_t>(size));
        ASSERT_TRUE(bench.device.ReadBlock(read)) << type << " error " << int(bench.device.LastError());
        EXPECT_EQ(read.Bytes(), bench.Expected(0, size)) << type;
        // The table keeps its requested size rather than growing to a whole number of packets.
        EXPECT_EQ(read.Size(), static_cast<int32_t>(size)) << type << ": the block keeps its size";

        TSarvoTable write(16, 0, static_cast<int32_t>(size));
        write.Bytes() = Ramp(size, 3);
        ASSERT_TRUE(bench.device.WriteBlock(write)) << type << " error " << int(bench.device.LastError());
        // The ramp replaces the whole memory, so every byte must match.
        EXPECT_EQ(bench.sim->Memory(), write.Bytes()) << type;
    }
}

TEST(SimLink, ExtendedBlockOf300BytesTravelsAsTwoPacketsAndLeavesNeighboursAlone)
{
    TSimBench bench("QVM-D-e");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    const std::vector<uint8_t> before = bench.sim->Memory();
    int steps = 0;
    // The second callback counts progress steps; each transferred packet adds one.
    bench.device.SetProgressGauge({nullptr, [&]() { ++steps; }});

    TSarvoTable block(16, 1000, 300);
    block.Bytes() = Ramp(300, 9);
    ASSERT_TRUE(bench.device.WriteBlock(block));
    EXPECT_EQ(steps, 2);
    size_t packets = 0;
    // 300 bytes do not fit in one packet, so the write must send exactly two 261-byte data frames.
    for (const auto& frame : bench.sim->ReceivedFrames())
        if (frame.size() == 261 && frame[3] == 0x54 && frame[4] == 0xFE)
            ++packets;
    EXPECT_EQ(packets, 2u);
    // Only bytes 1000 to 1299 may change; all other bytes must keep their earlier values.
    std::vector<uint8_t> expected = before;
    std::copy(block.Bytes().begin(), block.Bytes().end(), expected.begin() + 1000);
    EXPECT_EQ(bench.sim->Memory(), expected) << "the zero padding of the last packet is not stored";

    TSarvoTable read(15, 1000, 300);
    steps = 0;
    ASSERT_TRUE(bench.device.ReadBlock(read));
    EXPECT_EQ(read.Bytes(), block.Bytes());
    EXPECT_EQ(read.Size(), 300);
    EXPECT_EQ(steps, 2);
}

TEST(SimLink, ClassicReadFromMidMemoryTakesTheCoveringPages)
{
    TSimBench bench("QVM-D-d");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    int maximum = 0;
    // The first callback receives the planned number of steps.
    bench.device.SetProgressGauge({[&](int m) { maximum = m; }, nullptr});
    // Addresses 0x100 to 0x2EF lie in 256-byte pages 1 and 2, so two steps are planned.
    TSarvoTable block(15, 0x0100, 0x1F0);
    ASSERT_TRUE(bench.device.ReadBlock(block));
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(block.Bytes(), bench.Expected(0x100, 0x1F0));

    TSarvoTable unaligned(15, 0x0180, 0x100); // starts and ends inside pages 1 and 2
    ASSERT_TRUE(bench.device.ReadBlock(unaligned));
    // Bytes 0x180 to 0x27F come back exactly, even though neither end lies on a page boundary.
    EXPECT_EQ(unaligned.Bytes(), bench.Expected(0x180, 0x100));
}

TEST(SimLink, PartialPageWritesKeepTheRestOfThePage)
{
    for (const char* type : {"QVM-D-d", "QVM-RPU"}) {
        TSimBench bench(type);
        ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
        const std::vector<uint8_t> before = bench.sim->Memory();
        // Addresses 0x130 to 0x16F lie inside one page; the rest of that page and all other memory
        // must be unchanged.
        TSarvoTable block(16, 0x130, 0x40);
        block.Bytes() = Ramp(0x40, 1);
        ASSERT_TRUE(bench.device.WriteBlock(block)) << type;
        std::vector<uint8_t> expected = before;
        std::copy(block.Bytes().begin(), block.Bytes().end(), expected.begin() + 0x130);
        EXPECT_EQ(bench.sim->Memory(), expected) << type;
    }
}

TEST(SimLink, ReadsPastTheEndOfMemoryFailWithoutHanging)
{
    for (const char* type : {"QVM-D-e", "QVM-D-d", "QVM-RPU"}) {
        TSimBench bench(type);
        ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
        // The read starts 10 bytes before the end of memory and asks for 100, so 90 bytes lie past
        // the end.
        TSarvoTable block(15, static_cast<int32_t>(bench.sim->Memory().size()) - 10, 100);
        EXPECT_FALSE(bench.device.ReadBlock(block)) << type;
        EXPECT_NE(bench.device.LastError(), SarvoError::kNone) << type;
        EXPECT_TRUE(bench.device.IsConnected()) << type << ": a rejected transfer leaves the device connected";
    }
}

TEST(SimLink, ExtendedWindowRefusedOutsideMemoryIsLastErrorTwo)
{
    TSimBench bench("QVM-M-e");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    // This 20-byte window at 21990 lies outside this panel's memory, so the write is refused
    // before any data is sent.
    TSarvoTable block(16, 21990, 20);
    EXPECT_FALSE(bench.device.WriteBlock(block));
    EXPECT_EQ(bench.device.LastError(), SarvoError::kRefused);
}

TEST(SimLink, ClassicDisconnectReleasesAndExtendedSendsNothing)
{
    TSimBench classic("QVM-D-d");
    ASSERT_TRUE(classic.device.Connect(classic.port.get(), SarvoLink::kPanelConfig));
    EXPECT_TRUE(classic.device.Disconnect(false));
    const auto& last = classic.sim->ReceivedFrames().back();
    // The last frame a classic disconnect sends carries 0xA0 and 0x00 in bytes 2 and 3.
    EXPECT_EQ(last[2], 0xA0);
    EXPECT_EQ(last[3], 0x00);

    TSimBench extended("QVM-D-e");
    ASSERT_TRUE(extended.device.Connect(extended.port.get(), SarvoLink::kPanelConfig));
    const uint64_t sent = extended.sim->BytesReceived();
    EXPECT_TRUE(extended.device.Disconnect(false));
    // An extended disconnect sends no bytes at all, yet it still marks the link as disconnected.
    EXPECT_EQ(extended.sim->BytesReceived(), sent);
    EXPECT_FALSE(extended.device.IsConnected());
}

TEST(SimLink, ModuleBridgeThenShortConnectOfEachModule)
{
    struct Case { uint8_t subMode; uint16_t code; };
    // Sub mode 0 reaches a module with code 18; sub modes 1 and 2 reach code 26.
    for (const Case c : {Case{0, 18}, Case{1, 26}, Case{2, 26}}) {
        TSimBench bench("QVM-D-e-13");
        // The port is bound directly because the bridge is opened without a prior Connect.
        bench.device.BindPort(bench.port.get());
        ASSERT_TRUE(bench.device.OpenModuleBridge(0)) << int(c.subMode);
        ASSERT_TRUE(bench.device.ConnectShort(bench.port.get(), c.subMode)) << int(c.subMode);
        EXPECT_EQ(bench.device.LinkType(), SarvoLink::kModule);
        EXPECT_EQ(bench.device.Descriptor().DeviceCode, c.code);
        if (c.subMode == 1) {
            EXPECT_EQ(bench.device.Descriptor().Major, 2);
            EXPECT_EQ(bench.device.Descriptor().Build, 7);
        }
        EXPECT_TRUE(bench.device.Disconnect(false));
        EXPECT_FALSE(bench.sim->InModuleBridge()) << "release returns the panel to itself";
        // Each case uses a new bench, and after the release a normal configuration connection must
        // succeed again.
        EXPECT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    }
}

TEST(SimLink, ShortFrameDeviceLinkRoundTripsModuleMemory)
{
    TSimBench bench("QVM-D-e-13");
    auto& module = bench.sim->ReceiverModuleMemory();
    // The module memory is filled directly through the reference, giving the link a known pattern
    // to read.
    for (size_t i = 0; i < module.size(); ++i)
        module[i] = static_cast<uint8_t>(i ^ 0x5A);
    bench.device.BindPort(bench.port.get());
    ASSERT_TRUE(bench.device.OpenModuleBridge(1));
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kShortDevice));
    EXPECT_EQ(bench.device.Descriptor().DeviceCode, 18);

    // Addresses 0x100 to 0x3FF span three whole pages of module memory.
    TSarvoTable read(15, 0x100, 0x300);
    ASSERT_TRUE(bench.device.ReadBlock(read)) << int(bench.device.LastError());
    EXPECT_EQ(read.Bytes(), std::vector<uint8_t>(module.begin() + 0x100, module.begin() + 0x400));

    const std::vector<uint8_t> before = module;
    // Addresses 0x210 to 0x32F lie inside pages 2 and 3; every other module byte must be
    // unchanged.
    TSarvoTable write(16, 0x210, 0x120); // inside pages 2 and 3
    write.Bytes() = Ramp(0x120, 77);
    ASSERT_TRUE(bench.device.WriteBlock(write)) << int(bench.device.LastError());
    std::vector<uint8_t> expected = before;
    std::copy(write.Bytes().begin(), write.Bytes().end(), expected.begin() + 0x210);
    EXPECT_EQ(module, expected);

    TSarvoTable small(16, 0, 10); // fewer than 256 bytes is still written
    small.Bytes() = Ramp(10, 200);
    ASSERT_TRUE(bench.device.WriteBlock(small));
    EXPECT_EQ(std::vector<uint8_t>(module.begin(), module.begin() + 10), small.Bytes());
    EXPECT_TRUE(bench.device.Disconnect(false));
}

TEST(SimLink, FailedBridgeLeavesTheFirstShortRequestWithoutSync)
{
    TSimBench bench("QVM-D-e-13");
    bench.device.BindPort(bench.port.get());
    // With the DropReply plan, the bridge request goes unanswered.
    bench.sim->SetFaultPlan({TSimFaultKind::DropReply, 1, 1, 0});
    EXPECT_FALSE(bench.device.OpenModuleBridge(0));
    EXPECT_EQ(bench.device.LastError(), SarvoError::kNoReply);
    // The panel never entered the bridge, so the module request reaches nobody.
    EXPECT_FALSE(bench.device.ConnectShort(bench.port.get(), 0));
    EXPECT_EQ(bench.sim->ReceivedFrames().size(), 1u) << "the sync-less request is no frame for the panel";
}

TEST(SimLink, ProtocolWaitsRunOnTheInjectedClock)
{
    TSimBench bench("QVM-D-e");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    // The clock is reset so that only the waits of this read are counted.
    bench.clock.Reset();
    // 504 bytes make two 252-byte packets, which explains the 2 x 20 in the sum below.
    TSarvoTable block(15, 0, 504);
    ASSERT_TRUE(bench.device.ReadBlock(block));
    // mode 5 (50) + window (10) + mode 2 (50) + read request (100) + 2 packets x 20
    EXPECT_EQ(bench.clock.TotalSleptMs(), 250u);
}

TEST(SimLink, ShortReadReturnsFalseAndTellsTheDeliveredCount)
{
    TSimBench bench("QVM-D-e");
    std::vector<uint8_t> identify{0x55, 0, 0, 0x80, 0};
    AppendLe16(identify, TCrc16::Arc(identify.data(), identify.size()));
    ASSERT_TRUE(bench.port->Write(identify.data(), static_cast<uint32_t>(identify.size())));
    uint8_t buffer[64] = {};
    // The 11-byte reply is shorter than the 64 bytes asked for, so Read returns false while
    // BytesRead reports what did arrive.
    EXPECT_FALSE(bench.port->Read(buffer, 64));
    EXPECT_EQ(bench.port->BytesRead(), 11u);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_FALSE(bench.port->Read(buffer, 64)) << "nothing more queued";
    // Each Read resets the delivered count, so an empty queue reports 0.
    EXPECT_EQ(bench.port->BytesRead(), 0u);
}

TEST(SimLink, FirmwareLinkIdentifiesClassicPanelsWithTheReleaseCode)
{
    TSimBench bench("QVM-M-d");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelFirmware));
    EXPECT_FALSE(bench.device.IsExtended());
    // The firmware link on a classic panel also ends with a frame carrying 0xA0 in byte 2, and it
    // selects write mode 4.
    EXPECT_EQ(bench.sim->ReceivedFrames().back()[2], 0xA0);
    EXPECT_EQ(bench.device.WriteMode(), 4);
}
