// Block reads and writes on the wire, byte for byte, against frames written out here by
// hand from the protocol (the simulator shares the device's framing code, so agreeing
// with it alone would not show a frame both got wrong).
#include "ScriptedPort.h"
#include "link/Crc16.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"

#include <gtest/gtest.h>

namespace {
using TBytes = std::vector<uint8_t>;

TBytes Le32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

TBytes Join(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// CRC-16/ARC appended low byte first.
TBytes Framed(TBytes body)
{
    const uint16_t crc = TCrc16::Arc(body.data(), body.size());
    body.push_back(static_cast<uint8_t>(crc));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    return body;
}

const TBytes kAck = {0x55, 0x00, 0x00, 0x00};
const TBytes kModeAck = {0x55, 0xFF, 0xFF, 0x00};
const TBytes kAccepted = {0xAA, 0x00, 0x00, 0x00};

TBytes ModeSelect(uint8_t mode)
{
    return Framed({0x55, 0x00, 0x00, 0x81, 0x01, mode});
}

TBytes ModeReply()
{
    return Framed({0xAA, 0x81, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0});
}

// The window descriptor: 0, 1, kind 18, 0 (32), 0, block id, start (32), size (32).
TBytes WindowDescriptor(uint16_t id, uint32_t start, uint32_t size)
{
    return Framed(Join({{0x55, 0x00, 0x00, 0x54, 22, 0, 0, 1, 0, 18, 0, 0, 0, 0, 0, 0, 0},
                        {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)},
                        Le32(start),
                        Le32(size)}));
}

TBytes Pattern(size_t size, uint8_t seed)
{
    TBytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + seed);
    return bytes;
}

class BlockFrames : public ::testing::Test {
protected:
    void ConnectExtended()
    {
        port.Queue(Framed({0xAA, 0x80, 0x31, 0x01, 'e', 'D', 3, 13, 4}));
        ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
        ASSERT_TRUE(device.IsExtended());
        port.Writes.clear();
    }
    void ConnectClassic()
    {
        port.Queue(TBytes{}); // no extended answer: the classic identify follows
        port.Queue(Framed({0x55, 0x55, 31, 34, 0, 0}));
        ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
        ASSERT_FALSE(device.IsExtended());
        port.Writes.clear();
    }

    TFakeClock clock;
    TScriptedPort port;
    TSarvoDevice device{clock};
};
} // namespace

// 300 bytes at 0x1234: a window over them, the read request, and two 252-byte packets,
// each acknowledged; the padding of the second packet is not part of the block.
TEST_F(BlockFrames, ExtendedReadSendsTheWindowAndAcknowledgesEveryPacket)
{
    ConnectExtended();
    const TBytes memory = Pattern(504, 7);
    port.Queue(ModeReply());
    port.Queue(kAccepted);
    port.Queue(ModeReply());
    port.Queue(Framed({0xAA, 0x82, 0, 0, 0, 0}));
    for (int packet = 0; packet < 2; ++packet) {
        port.Queue({0xAA, 0x00});
        TBytes wire = {0x00, 0x00};
        wire.insert(wire.end(), memory.begin() + packet * 252, memory.begin() + (packet + 1) * 252);
        wire.insert(wire.end(), {0x00, 0x00});
        port.Queue(wire);
    }
    TSarvoTable block(15, 0x1234, 300);
    ASSERT_TRUE(device.ReadBlock(block));

    const TBytes expected = Join({ModeSelect(5), kModeAck, WindowDescriptor(15, 0x1234, 300), ModeSelect(2), kModeAck,
                                  Framed(Join({{0x55, 0x00, 0x00, 0x82, 0x06, 15, 0}, Le32(0x1234)})), kAck, kAck,
                                  kAck});
    EXPECT_EQ(port.AllWritten(), expected);
    EXPECT_EQ(block.Bytes(), TBytes(memory.begin(), memory.begin() + 300));
}

// 300 bytes at 0x2000: the window, the write mode, the write descriptor announcing 2
// packets (+1), and packets 1 and 2 of 252 bytes, the second zero-padded.
TEST_F(BlockFrames, ExtendedWriteSendsNumberedPacketsWithTheirChecksum)
{
    ConnectExtended();
    port.Queue(ModeReply());
    port.Queue(kAccepted);
    port.Queue(ModeReply());
    port.Queue(kAccepted);
    port.Queue(kAccepted);
    port.Queue(kAccepted);
    TSarvoTable block(16, 0x2000, 300);
    block.Bytes() = Pattern(300, 3);
    ASSERT_TRUE(device.WriteBlock(block));

    TBytes padded = block.Bytes();
    padded.resize(504, 0);
    const TBytes packet1 = Framed(Join({{0x55, 0xFF, 0xFF, 0x54, 0xFE, 1, 0}, TBytes(padded.begin(), padded.begin() + 252)}));
    const TBytes packet2 = Framed(Join({{0x55, 0xFF, 0xFF, 0x54, 0xFE, 2, 0}, TBytes(padded.begin() + 252, padded.end())}));
    ASSERT_EQ(packet1.size(), 261u);
    const TBytes expected =
        Join({ModeSelect(5), kModeAck, WindowDescriptor(16, 0x2000, 300), ModeSelect(3), kModeAck,
              Framed(Join({{0x55, 0x00, 0x00, 0x54, 0x0C, 0, 0, 3, 0, 16, 0}, Le32(0x2000), {0, 0}})), packet1,
              packet2});
    EXPECT_EQ(port.AllWritten(), expected);
    // The packet header goes out byte by byte, its body as four 64-byte writes.
    size_t wholePackets = 0;
    for (const TBytes& write : port.Writes)
        wholePackets += write.size() == 64 ? 1 : 0;
    EXPECT_EQ(wholePackets, 8u);
}

// 0x1F0 bytes at 0x100 from a classic panel: pages 1 and 2, the second giving 240 bytes.
TEST_F(BlockFrames, ClassicReadAsksForEveryCoveredPage)
{
    ConnectClassic();
    const TBytes memory = Pattern(768, 11);
    for (int page = 1; page <= 2; ++page) {
        TBytes reply = {0xAA, 0xAA};
        reply.insert(reply.end(), memory.begin() + page * 256, memory.begin() + (page + 1) * 256);
        port.Queue(Framed(reply));
    }
    TSarvoTable block(15, 0x100, 0x1F0);
    ASSERT_TRUE(device.ReadBlock(block));
    EXPECT_EQ(port.AllWritten(),
              Join({Framed({0x55, 0x55, 0x93, 0x00, 0x01, 0x00}), Framed({0x55, 0x55, 0x93, 0x00, 0x02, 0x00})}));
    EXPECT_EQ(block.Bytes(), TBytes(memory.begin() + 0x100, memory.begin() + 0x2F0));
}
