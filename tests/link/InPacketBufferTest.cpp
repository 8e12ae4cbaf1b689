// Reads gathered from IN packets as a USB bulk transfer gathers them.
#include "link/InPacketBuffer.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A device's queue of IN packets.
struct TPackets {
    std::deque<std::vector<uint8_t>> Queue;
    // When set, every fetch fails, as if the device had gone.
    bool Gone = false;

    // Splits an answer of `length` bytes into 64-byte packets; the last one is shorter unless
    // length is a multiple of 64. Byte i of the answer holds first + i, cut to 8 bits.
    void Answer(size_t length, uint8_t first)
    {
        for (size_t at = 0; at < length; at += 64) {
            std::vector<uint8_t> packet(std::min<size_t>(64, length - at));
            for (size_t i = 0; i < packet.size(); ++i)
                packet[i] = static_cast<uint8_t>(first + at + i);
            Queue.push_back(packet);
        }
    }
    TInPacketBuffer::TFetch Fetch()
    {
        // An empty queue still counts as a successful fetch, and packet is left as it was passed
        // in.
        return [this](std::vector<uint8_t>& packet) {
            if (Gone)
                return false;
            if (!Queue.empty()) {
                packet = Queue.front();
                Queue.pop_front();
            }
            return true;
        };
    }
};

// Expects each read to succeed and returns the number of bytes delivered. When asked, it copies
// out just those bytes.
uint32_t Read(TInPacketBuffer& buffer, TPackets& packets, uint32_t count, std::vector<uint8_t>* bytes = nullptr)
{
    std::vector<uint8_t> out(count);
    uint32_t delivered = 0;
    EXPECT_TRUE(buffer.Read(out.data(), count, delivered, packets.Fetch()));
    if (bytes)
        *bytes = std::vector<uint8_t>(out.begin(), out.begin() + delivered);
    return delivered;
}

} // namespace

TEST(InPacketBuffer, AnswersLongerThanAPacketAreOneRead)
{
    // 74 and 258 end in a short packet, and 11 is a single short packet. 259 is four full packets
    // plus 3 bytes, exactly filling the count. 64 is one full packet, so the read goes on into the
    // next answer and delivers 64 + 5.
    for (size_t length : {74u, 258u, 259u, 11u, 64u}) {
        SCOPED_TRACE(length);
        TInPacketBuffer buffer;
        TPackets packets;
        packets.Answer(length, 1);
        packets.Answer(5, 200); // the next answer is not taken into this read
        std::vector<uint8_t> bytes;
        EXPECT_EQ(Read(buffer, packets, 259, &bytes), length == 64 ? 64 + 5 : length);
        EXPECT_EQ(bytes.front(), 1);
        if (length != 64)
            EXPECT_EQ(Read(buffer, packets, 259), 5u);
    }
}

TEST(InPacketBuffer, ShortReadsLeaveTheRestAndContinueOnlyAfterFullPackets)
{
    TInPacketBuffer buffer;
    TPackets packets;
    // The queue holds a 2-byte packet, two full packets with bytes 10..137, then another 2-byte
    // packet.
    packets.Queue.push_back({0xAA, 0x00});
    packets.Answer(128, 10);
    packets.Queue.push_back({1, 2});
    std::vector<uint8_t> bytes;
    EXPECT_EQ(Read(buffer, packets, 1, &bytes), 1u);
    EXPECT_EQ(Read(buffer, packets, 64, &bytes), 1u) << "a short packet ends the read";
    EXPECT_EQ(bytes, std::vector<uint8_t>{0x00});
    // This takes byte 10, so the next read gets 11..73 from the first full packet plus 74, the
    // first byte of the second.
    EXPECT_EQ(Read(buffer, packets, 1, &bytes), 1u);
    EXPECT_EQ(Read(buffer, packets, 64, &bytes), 64u) << "the rest of a full packet goes on into the next";
    EXPECT_EQ(bytes.front(), 11);
    EXPECT_EQ(bytes.back(), 10 + 64);
    EXPECT_EQ(Read(buffer, packets, 64, &bytes), 64u) << "63 left, then the first byte of the short packet";
    EXPECT_EQ(bytes.back(), 1);
    EXPECT_EQ(Read(buffer, packets, 64, &bytes), 1u) << "the rest of the short packet, and no further";
    EXPECT_EQ(Read(buffer, packets, 64), 0u) << "nothing queued";
}

TEST(InPacketBuffer, AFailedFetchBeforeAnyByteFailsTheRead)
{
    TInPacketBuffer buffer;
    TPackets packets;
    packets.Gone = true;
    uint8_t out[8];
    // Starts non-zero to show that a failed read resets it.
    uint32_t delivered = 7;
    EXPECT_FALSE(buffer.Read(out, 8, delivered, packets.Fetch()));
    EXPECT_EQ(delivered, 0u);
}
