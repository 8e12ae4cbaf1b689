// Wire-level checks of TSarvoDevice against hand-built replies.
#include "ScriptedPort.h"
#include "link/Crc16.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"

#include <gtest/gtest.h>

namespace {
// Appends the CRC-16 of body from the given initial value, low byte first. These tests use 0 on
// the panel configuration link and 0xFFFF on the radio link.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> body, uint16_t init)
{
    AppendLe16(body, TCrc16(init).Compute(body));
    return body;
}

// Extended identify reply: 0xAA 0x80, device code 0x0131 (305) low byte first, 'e' 'D', then major
// 3, minor 13 and build 4.
std::vector<uint8_t> IdentifyReply(uint16_t init)
{
    return WithCrc({0xAA, 0x80, 0x31, 0x01, 'e', 'D', 3, 13, 4}, init);
}

// Classic identify reply, with its CRC taken from initial value 0.
std::vector<uint8_t> ClassicReply(uint8_t code, uint8_t version)
{
    return WithCrc({0x55, 0x55, code, version, 0, 0}, 0);
}

class SarvoDeviceFrames : public ::testing::Test {
protected:
    TFakeClock clock;
    TScriptedPort port;
    TSarvoDevice device{clock};
};
} // namespace

TEST_F(SarvoDeviceFrames, ExtendedIdentifyFillsDescriptorAndAcknowledges)
{
    port.Queue(IdentifyReply(0));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    EXPECT_TRUE(device.IsExtended());
    EXPECT_EQ(device.Descriptor(), (TDeviceDescriptor{305, 0x4465, 3, 13, 4}));
    // Expected traffic: the identify request with its CRC, then a bare 0x55 0 0 0 acknowledgement
    // without one.
    std::vector<uint8_t> request = WithCrc({0x55, 0, 0, 0x80, 0}, 0);
    request.insert(request.end(), {0x55, 0, 0, 0});
    EXPECT_EQ(port.AllWritten(), request);
    EXPECT_EQ(port.Writes.size(), request.size()) << "frames go out one byte per write off the radio link";
}

TEST_F(SarvoDeviceFrames, BadExtendedChecksumFallsBackToClassicIdentify)
{
    auto reply = IdentifyReply(0);
    // Flipping the last CRC byte makes the extended reply fail. Classic code 31 with version 34
    // then gives code 305, version 3.4.
    reply.back() ^= 1;
    port.Queue(reply);
    port.Queue(ClassicReply(31, 34));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    EXPECT_FALSE(device.IsExtended());
    EXPECT_EQ(device.Descriptor(), (TDeviceDescriptor{305, 0x6444, 3, 4, 0}));
}

TEST_F(SarvoDeviceFrames, RadioLinkNeverFallsBackAndSendsFramesWhole)
{
    // The identify CRC is damaged, yet no classic identify is tried on the radio link.
    auto reply = IdentifyReply(0xFFFF);
    reply.back() ^= 1;
    port.Queue(reply);
    port.Queue(WithCrc({0xAA, 0x81}, 0xFFFF)); // mode select: no tables
    EXPECT_TRUE(device.Connect(&port, SarvoLink::kRadioNetwork)) << "mode select decides the radio link";
    EXPECT_TRUE(device.IsExtended());
    EXPECT_EQ(port.Writes.front(), WithCrc({0x55, 0, 0, 0x80, 0}, 0xFFFF));
    for (const auto& frame : port.Writes)
        EXPECT_NE(frame.size(), 1u);
}

TEST_F(SarvoDeviceFrames, ClassicIdentifyCodesAndUnknownCode)
{
    struct Case { uint8_t code, version; bool ok; TDeviceDescriptor expected; };
    // Version bytes split into tens and units: 104 is 10.4, 51 is 5.1 and 14 is 1.4. Code 42 is
    // not known, so the connect fails.
    const Case cases[] = {
        {18, 104, true, {18, 0x6400, 10, 4, 0}},
        {31, 51, true, {305, 0x6444, 5, 1, 0}},
        {11, 14, true, {305, 0x644D, 1, 4, 0}},
        {42, 10, false, {}},
    };
    for (const Case& c : cases) {
        TScriptedPort p;
        TSarvoDevice d(clock);
        p.Queue({}); // a classic device does not answer the extended identify
        p.Queue(ClassicReply(c.code, c.version));
        EXPECT_EQ(d.Connect(&p, SarvoLink::kPanelConfig), c.ok) << int(c.code);
        if (c.ok) {
            EXPECT_EQ(d.Descriptor(), c.expected) << int(c.code);
        }
    }
}

TEST_F(SarvoDeviceFrames, ModeSelectOnRadioLinkListsSixTablesAndDropsThePreviousList)
{
    device.BindPort(&port);
    port.Queue(IdentifyReply(0xFFFF));
    std::vector<uint8_t> list{0xAA, 0x81};
    // Each table entry is 10 bytes: the id low byte first, then start and size as 32-bit
    // little-endian values.
    for (uint16_t id = 1; id <= 2; ++id) {
        AppendLe16(list, id);
        AppendLe32(list, 0);
        AppendLe32(list, 10);
    }
    port.Queue(WithCrc(list, 0xFFFF));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kRadioNetwork));
    ASSERT_EQ(device.Tables().size(), 2u);

    std::vector<uint8_t> full{0xAA, 0x81};
    // Six entries plus 0xAA 0x81 and the CRC come to 2 + 6 × 10 + 2 = 64 bytes, one full packet.
    // Ids run from 10 to 15, each with a size of twice its id.
    for (uint16_t id = 10; id < 16; ++id) {
        AppendLe16(full, id);
        AppendLe32(full, 0);
        AppendLe32(full, id * 2u);
    }
    full = WithCrc(full, 0xFFFF);
    ASSERT_EQ(full.size(), 64u);
    port.Queue(full);
    int32_t id = 0, start = -1, size = 0;
    ASSERT_TRUE(device.SelectMode(2, id, start, size));
    ASSERT_EQ(device.Tables().size(), 6u);
    EXPECT_EQ(device.Tables().front().TableId(), 10);
    EXPECT_EQ(device.FindTable(1), nullptr);
    // The expected outputs are those of the last entry, id 15 with size 30. Table 1 from the
    // earlier list must be gone.
    EXPECT_EQ(id, 15);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 30);
}

TEST_F(SarvoDeviceFrames, ModeSelectRejectsAbsurdTableSizes)
{
    device.BindPort(&port);
    port.Queue(IdentifyReply(0xFFFF));
    std::vector<uint8_t> list{0xAA, 0x81};
    AppendLe16(list, 16);
    AppendLe32(list, 0);
    // A size near 4 GiB must be refused, leaving no tables and kNoReply.
    AppendLe32(list, 0xFFFFFFF0u);
    port.Queue(WithCrc(list, 0xFFFF));
    EXPECT_FALSE(device.Connect(&port, SarvoLink::kRadioNetwork));
    EXPECT_TRUE(device.Tables().empty());
    EXPECT_EQ(device.LastError(), SarvoError::kNoReply);
}

TEST_F(SarvoDeviceFrames, ForcedDisconnectSendsNothing)
{
    port.Queue({});
    port.Queue(ClassicReply(31, 34));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kPanelConfig));
    // The count is taken after connecting, so only writes made by the disconnect would show up.
    const size_t writes = port.Writes.size();
    EXPECT_TRUE(device.Disconnect(true));
    EXPECT_FALSE(device.IsConnected());
    EXPECT_EQ(port.Writes.size(), writes);
}

TEST_F(SarvoDeviceFrames, RadioReplyAcceptedWhateverItsLengthAndBytesOneAndTwo)
{
    device.BindPort(&port);
    port.Queue(IdentifyReply(0xFFFF));
    port.Queue(WithCrc({0xAA, 0x81}, 0xFFFF));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kRadioNetwork));
    // Cleared so the checks below see only this exchange's frames.
    port.Writes.clear();

    // Bytes 1 and 2 (0x77, 0x99) and the trailing 9s are not checked. Status comes from byte 3,
    // and the parameter from bytes 4 and 5, low byte first.
    port.Queue(WithCrc({0xAA, 0x77, 0x99, 1, 0x34, 0x12, 9, 9, 9, 9}, 0xFFFF));
    uint16_t param = 0x0201;
    uint8_t status = 0;
    ASSERT_TRUE(device.ReceiverRegistrationStatus(param, status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(param, 0x1234);
    EXPECT_EQ(port.Writes.back(), (std::vector<uint8_t>{0x55, 0, 0, 0}));
    // The request carries the parameter 0x0201 low byte first, after 0xA0, 3 and 0x03.
    EXPECT_EQ(port.Writes.front(), WithCrc({0x55, 0, 0, 0xA0, 3, 0x03, 0x01, 0x02}, 0xFFFF));
}

TEST_F(SarvoDeviceFrames, RadioStartDeclinedReturnsTrueWithLastErrorTwo)
{
    device.BindPort(&port);
    port.Queue(IdentifyReply(0xFFFF));
    port.Queue(WithCrc({0xAA, 0x81}, 0xFFFF));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kRadioNetwork));
    // Byte 3 of the reply decides the outcome: 0 leaves the call true but sets kRefused, and 1
    // gives kNone.
    port.Queue(WithCrc({0xAA, 0, 0, 0, 0, 0}, 0xFFFF));
    EXPECT_TRUE(device.RegisterKeyFob());
    EXPECT_EQ(device.LastError(), SarvoError::kRefused);
    port.Queue(WithCrc({0xAA, 0, 0, 1, 0, 0}, 0xFFFF));
    EXPECT_TRUE(device.RegisterKeyFob());
    EXPECT_EQ(device.LastError(), SarvoError::kNone);
}

TEST_F(SarvoDeviceFrames, RadioReplyErrorsMapToLastError)
{
    device.BindPort(&port);
    port.Queue(IdentifyReply(0xFFFF));
    port.Queue(WithCrc({0xAA, 0x81}, 0xFFFF));
    ASSERT_TRUE(device.Connect(&port, SarvoLink::kRadioNetwork));
    uint8_t status = 0;
    EXPECT_FALSE(device.TestStatus(status)); // nothing queued
    EXPECT_EQ(device.LastError(), SarvoError::kNoReply);
    // A wrong first byte counts as no reply. A bit flipped at index 4, the CRC's low byte, counts
    // as a checksum error. A failed write counts as no reply again.
    port.Queue(WithCrc({0xAB, 0, 0, 1}, 0xFFFF));
    EXPECT_FALSE(device.TestStatus(status));
    EXPECT_EQ(device.LastError(), SarvoError::kNoReply);
    auto bad = WithCrc({0xAA, 0, 0, 1}, 0xFFFF);
    bad[4] ^= 0x10;
    port.Queue(bad);
    EXPECT_FALSE(device.TestStatus(status));
    EXPECT_EQ(device.LastError(), SarvoError::kChecksum);
    port.Queue({0xAA, 0x01});
    EXPECT_FALSE(device.TestStatus(status)) << "two bytes cannot hold a checksum";
    EXPECT_EQ(device.LastError(), SarvoError::kChecksum);
    port.FailWrites = true;
    EXPECT_FALSE(device.TestStatus(status));
    EXPECT_EQ(device.LastError(), SarvoError::kNoReply);
}

TEST_F(SarvoDeviceFrames, ShortConnectReadsDeviceCodeAndSubModeOneReadsVersions)
{
    // The short reply's bytes 5 and 6, low byte first, give device code 18.
    port.Queue({0xAA, 0x12, 0x09, 0x00, 0x00, 18, 0});
    ASSERT_TRUE(device.ConnectShort(&port, 0));
    EXPECT_EQ(device.LinkType(), SarvoLink::kModule);
    EXPECT_EQ(device.Descriptor().DeviceCode, 18);
    EXPECT_EQ(port.Writes.size(), 5u);

    TScriptedPort p1;
    TSarvoDevice d1(clock);
    // Sub-mode 1 asks three times. Byte 3 of each reply gives major, minor and build in that
    // order, and bytes 5 and 6 give code 26, though byte 0 is 0x00 rather than 0xAA.
    p1.Queue({0x00, 0, 0, 2, 0, 26, 0});
    p1.Queue({0x00, 0, 0, 1, 0, 26, 0});
    p1.Queue({0x00, 0, 0, 7, 0, 26, 0});
    ASSERT_TRUE(d1.ConnectShort(&p1, 1)) << "no sync check for the version queries";
    EXPECT_EQ(d1.Descriptor().Major, 2);
    EXPECT_EQ(d1.Descriptor().Minor, 1);
    EXPECT_EQ(d1.Descriptor().Build, 7);
    EXPECT_EQ(d1.Descriptor().DeviceCode, 26);

    TSarvoDevice d9(clock);
    EXPECT_FALSE(d9.ConnectShort(&p1, 9));
}
