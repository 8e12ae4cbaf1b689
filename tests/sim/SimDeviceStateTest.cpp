// What the simulated device keeps for a host: a frame history only when asked for and
// never more than asked, a bounded reply queue, and a protocol state a new connection
// starts afresh while memory and radio network stay.
#include "SimBench.h"

#include "link/Crc16.h"

#include <gtest/gtest.h>

namespace {
std::vector<uint8_t> IdentifyRequest()
{
    // The CRC-16/ARC of these five bytes is appended by AppendLe16, giving a 7-byte request.
    std::vector<uint8_t> frame = {0x55, 0x00, 0x00, 0x80, 0x00};
    AppendLe16(frame, TCrc16::Arc(frame.data(), frame.size()));
    return frame;
}

std::shared_ptr<TSimDevice> Panel()
{
    // The memory is empty because these tests only look at frames and queues, never at memory
    // content.
    return std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-D-e"), std::vector<uint8_t>{});
}

void WriteFrames(TSimDevice& sim, size_t count)
{
    const std::vector<uint8_t> frame = IdentifyRequest();
    for (size_t i = 0; i < count; ++i)
        ASSERT_TRUE(sim.HostWrite(frame.data(), static_cast<uint32_t>(frame.size())));
}
} // namespace

TEST(SimDeviceState, KeepsNoFramesUnlessAskedAndNeverMoreThanAsked)
{
    struct Case {
        size_t limit;
        size_t sent;
        size_t kept;
    };
    // The cases cover a limit of zero, fewer frames than the limit, more frames than the limit,
    // and a large limit.
    for (const Case c : {Case{0, 50, 0}, Case{5, 3, 3}, Case{5, 50, 5}, Case{1000, 200, 200}}) {
        SCOPED_TRACE(c.limit);
        auto sim = Panel();
        sim->KeepFrameHistory(c.limit);
        WriteFrames(*sim, c.sent);
        EXPECT_EQ(sim->ReceivedFrames().size(), c.kept);
        EXPECT_EQ(sim->FramesReceived(), c.sent) << "every frame is counted, kept or not";
    }
}

TEST(SimDeviceState, HistoryHoldsTheNewestFramesAndShrinksWhenTheLimitDoes)
{
    auto sim = Panel();
    sim->KeepFrameHistory(3);
    WriteFrames(*sim, 10);
    const uint8_t ack[] = {0x55, 0x00, 0x00, 0x00};
    // With a limit of 3, the 11 frames leave two identify requests followed by this 4-byte ack,
    // newest last.
    ASSERT_TRUE(sim->HostWrite(ack, sizeof ack));
    ASSERT_EQ(sim->ReceivedFrames().size(), 3u);
    EXPECT_EQ(sim->ReceivedFrames().back(), std::vector<uint8_t>(std::begin(ack), std::end(ack)));
    EXPECT_EQ(sim->ReceivedFrames().front(), IdentifyRequest());
    // Lowering the limit trims the oldest frames at once, leaving only the ack.
    sim->KeepFrameHistory(1);
    ASSERT_EQ(sim->ReceivedFrames().size(), 1u);
    EXPECT_EQ(sim->ReceivedFrames().back().size(), 4u);
}

// A host that asks and never reads must not make the device hoard its answers.
TEST(SimDeviceState, RepliesNobodyReadsStayBounded)
{
    auto sim = Panel();
    // Each request queues a reply that is never read; the queue grows past 100 packets but stops
    // at 8193.
    WriteFrames(*sim, 20000);
    EXPECT_GT(sim->QueuedPackets(), 100u);
    EXPECT_LE(sim->QueuedPackets(), 8193u);
}

TEST(SimDeviceState, AProtocolResetDropsTheHalfTransferButKeepsMemory)
{
    TSimBench bench("QVM-D-e");
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    // Tables of type 16 write and type 15 read: here, 600 bytes at address 3000.
    TSarvoTable written(16, 3000, 600);
    for (int i = 0; i < written.Size(); ++i)
        written[i] = static_cast<uint8_t>(i ^ 0x5A);
    ASSERT_TRUE(bench.device.WriteBlock(written));
    int packets = 0;
    // The stop request returns true on its second call, so a read of ten 252-byte packets aborts
    // early.
    bench.device.SetStopRequest([&packets]() { return ++packets == 2; });
    TSarvoTable half(15, 0, 10 * 252);
    ASSERT_FALSE(bench.device.ReadBlock(half));
    EXPECT_GT(bench.sim->QueuedPackets(), 0u) << "the next packet waits for the host";

    // The reset clears the queued packet, after which a fresh connection must read the 600 bytes
    // written before it.
    bench.sim->ResetProtocol();
    EXPECT_EQ(bench.sim->QueuedPackets(), 0u);
    bench.device.SetStopRequest(nullptr);
    ASSERT_TRUE(bench.device.Connect(bench.port.get(), SarvoLink::kPanelConfig));
    TSarvoTable back(15, 3000, 600);
    ASSERT_TRUE(bench.device.ReadBlock(back));
    EXPECT_EQ(back.Bytes(), written.Bytes());
}
