// The event-log requests on the wire and the answers the reader refuses, against a
// scripted port.
#include <gtest/gtest.h>

#include "eventlog/EventLogReader.h"
#include "link/Crc16.h"
#include "link/FakeClock.h"
#include "tests/link/ScriptedPort.h"

using namespace EventLog;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Appends the Modbus CRC-16 of everything before it through AppendLe16, so each request the tests
// expect and each answer they queue carries a valid checksum; flipping a bit afterwards, as badCrc
// does, makes it fail the check.
TBytes WithModbus(TBytes body) {
  AppendLe16(body, TCrc16::Modbus(body.data(), body.size()));
  return body;
}

// This release frame has no checksum of its own, and the tests expect it as the last write of an
// exchange even when the answer was refused.
const TBytes kRelease = {0x55, 0xFF, 0xFF, 0x00};

// This is a valid newer-protocol identify answer. As RequestsOnTheWire decodes it, 0x31 0x01 gives
// 305 and 'e' 'M' gives 0x4D65, while the family, 9 and 4 make the version text "ev1.9.4" for
// family 1.
TBytes NewIdentifyAnswer(std::uint8_t family) {
  return WithModbus({0xAA, 0x80, 0x31, 0x01, 'e', 'M', family, 9, 4});
}

// A directory answer of the newer protocol: (id, start, size) per area.
TBytes NewDirectory(const std::vector<std::array<std::uint32_t, 3>>& entries) {
  // Each entry takes 10 bytes after the 0xAA 0x81 header: a 16-bit id, then a 32-bit start and a
  // 32-bit size.
  TBytes body{0xAA, 0x81};
  for (const auto& e : entries) {
    AppendLe16(body, static_cast<std::uint16_t>(e[0]));
    AppendLe32(body, e[1]);
    AppendLe32(body, e[2]);
  }
  return WithModbus(body);
}

// The port answers queued packets in order and keeps every frame the reader sends in Writes; the
// clock records the pauses the reader asks for instead of waiting.
struct Protocol : ::testing::Test {
  TScriptedPort port;
  TFakeClock clock;
  TEventLogReader reader{&port, clock};
};

}  // namespace

TEST_F(Protocol, RequestsOnTheWire) {
  port.Queue(NewIdentifyAnswer(1));
  ASSERT_TRUE(reader.Identify());
  EXPECT_EQ(port.Writes.at(0), WithModbus({0x55, 0xFF, 0xFF, 0x80, 0x00}));
  EXPECT_EQ(port.Writes.at(1), kRelease);
  EXPECT_EQ(reader.Reading().Descriptor, (TDeviceDescriptor{305, 0x4D65, 1, 9, 4}));
  EXPECT_EQ(reader.VersionText(), "ev1.9.4");

  // Family 1 is read with five entries here; the same answer with only four is refused in
  // DirectoryAndAreaFailures.
  port.Queue(NewDirectory({{8, 0x100, 32}, {9, 0, 2}, {10, 0, 2}, {13, 0, 2}, {14, 0, 2}}));
  ASSERT_TRUE(reader.ReadDirectory()) << reader.LastErrorText();
  EXPECT_EQ(port.Writes.at(2), WithModbus({0x55, 0xFF, 0xFF, 0x81, 0x01, 0x01}));
  ASSERT_EQ(reader.Directory().size(), 5u);
  EXPECT_EQ(reader.Directory()[0].Start, 0x100);

  port.Queue(WithModbus({0xAA, 0x82, 1, 2, 3}));
  EXPECT_EQ(reader.ReadChunk(8, 0x12345), 3);
  // The length byte 0x06 counts id 8 as two bytes and the address 0x12345 as four, low byte first:
  // 45 23 01 00.
  EXPECT_EQ(port.Writes.at(4), WithModbus({0x55, 0xFF, 0xFF, 0x82, 0x06, 8, 0, 0x45, 0x23, 0x01, 0x00}));
  EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{20, 100}));
}

// A three-byte identify answer marks the older protocol, and the descriptor keeps 305 and family 1
// with zero version fields. Its directory uses 6-byte entries, and two of them make the family 5.
TEST_F(Protocol, OlderProtocolFramesAndTheFamilyFiveDirectory) {
  port.Queue(WithModbus({0xAA, 0x80, 0, 0, 0}));
  ASSERT_TRUE(reader.Identify());
  EXPECT_FALSE(reader.NewProtocol());
  EXPECT_EQ(reader.Reading().Descriptor, (TDeviceDescriptor{305, 0, 1, 0, 0}));
  EXPECT_EQ(reader.FamilyName(), "");
  EXPECT_EQ(reader.VersionText(), "");
  // Two entries of 6 bytes: 16 bytes in all.
  port.Queue(WithModbus({0xAA, 0x81, 8, 0, 0x00, 0x01, 32, 0, 13, 0, 0, 0, 2, 0}));
  ASSERT_TRUE(reader.ReadDirectory()) << reader.LastErrorText();
  EXPECT_EQ(reader.Family(), 5);
  port.Queue(WithModbus({0xAA, 0x82, 7}));
  // The older chunk request has length 0x04: id 8 in two bytes, then the address 0x0102 in two
  // bytes, low byte first.
  EXPECT_EQ(reader.ReadChunk(8, 0x0102), 1);
  EXPECT_EQ(port.Writes.back(), kRelease);
  EXPECT_EQ(port.Writes.at(port.Writes.size() - 2), WithModbus({0x55, 0xFF, 0xFF, 0x82, 0x04, 8, 0, 0x02, 0x01}));
  EXPECT_EQ(reader.ReadChunk(8, 0x10000), -1) << "no 16-bit address for it";
}

TEST_F(Protocol, RefusedIdentifyAnswers) {
  struct Case {
    const char* What;
    TBytes Answer;
  };
  TBytes badCrc = NewIdentifyAnswer(1);
  badCrc.back() ^= 1;
  // The "nine bytes" answer is seven bytes plus the checksum, two bytes short of a valid identify
  // answer.
  const Case cases[] = {
      {"silence", {}},
      {"nine bytes", WithModbus({0xAA, 0x80, 1, 2, 3, 4, 5})},
      {"wrong first byte", WithModbus({0x55, 0x80, 0x31, 0x01, 'e', 'M', 1, 9, 4})},
      {"checksum", badCrc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Clearing the queue drops any answer left over from the previous case, so each case meets
    // only its own.
    port.Packets.clear();
    port.Queue(c.Answer);
    EXPECT_FALSE(reader.Identify());
    EXPECT_FALSE(reader.LastErrorText().empty());
    EXPECT_EQ(port.Writes.back(), kRelease) << "the panel is released whatever it answered";
  }
}

TEST_F(Protocol, DirectoryAndAreaFailures) {
  port.Queue(NewIdentifyAnswer(1));
  ASSERT_TRUE(reader.Identify());

  // A directory of the wrong length for the family.
  TBytes shortDirectory = NewDirectory({{8, 0, 32}, {9, 0, 2}, {10, 0, 2}, {13, 0, 2}});
  port.Queue(shortDirectory);
  EXPECT_FALSE(reader.ReadDirectory());

  // An events area no panel has.
  port.Queue(NewDirectory({{8, 0, 0x7FFFFFF0}, {9, 0, 2}, {10, 0, 2}, {13, 0, 2}, {14, 0, 2}}));
  EXPECT_FALSE(reader.ReadLog());
  EXPECT_NE(reader.LastErrorText().find("claims"), std::string::npos) << reader.LastErrorText();

  // A chunk without data ends the area instead of asking for ever.
  TSarvoTable area(9, 0, 10);
  port.Queue(WithModbus({0xAA, 0x82}));
  EXPECT_FALSE(reader.ReadArea(area));
  EXPECT_NE(reader.LastErrorText().find("no data"), std::string::npos) << reader.LastErrorText();

  // Chunks past the area's end are dropped.
  port.Queue(WithModbus({0xAA, 0x82, 1, 2, 3, 4, 5, 6}));
  port.Queue(WithModbus({0xAA, 0x82, 7, 8, 9, 10, 11, 12}));
  // The 10-byte area takes 6 bytes from the first chunk, then asks again at address 6 and keeps
  // only 4 of the next 6 bytes.
  ASSERT_TRUE(reader.ReadArea(area));
  EXPECT_EQ(area.Bytes(), (TBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(port.Writes.at(port.Writes.size() - 2),
            WithModbus({0x55, 0xFF, 0xFF, 0x82, 0x06, 9, 0, 6, 0, 0, 0}));
}

TEST_F(Protocol, EventsAreaOfPartRecordsFails) {
  port.Queue(NewIdentifyAnswer(5));
  ASSERT_TRUE(reader.Identify());
  // The chunk 3, 0 for the ring-pointer area 13 is queued before the 20-byte events chunk, and 20
  // bytes is not a whole number of 16-byte records.
  port.Queue(NewDirectory({{8, 0, 20}, {13, 0, 2}}));
  port.Queue(WithModbus({0xAA, 0x82, 3, 0}));
  TBytes events{0xAA, 0x82};
  events.resize(22, 0);
  port.Queue(WithModbus(events));
  EXPECT_FALSE(reader.ReadLog());
  EXPECT_NE(reader.LastErrorText().find("16-byte"), std::string::npos) << reader.LastErrorText();
  EXPECT_EQ(reader.Reading().RingPointer, 3) << "what was read stays";
}
