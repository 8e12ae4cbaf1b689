// The parsers and the ring order of a reading, on areas built by hand.
#include <gtest/gtest.h>

#include "eventlog/EventLogParser.h"
#include "eventlog/EventLogReading.h"

using namespace EventLog;

namespace {

TSarvoTable Bytes(std::vector<std::uint8_t> bytes) {
  TSarvoTable table(1, 0, static_cast<std::int32_t>(bytes.size()));
  table.Bytes() = std::move(bytes);
  return table;
}

// `count` records; record i carries i in its first two bytes.
TSarvoTable Ring(int count) {
  TSarvoTable table(8, 0, count * 16);
  for (int i = 0; i < count; ++i) {
    table[16 * i] = static_cast<std::uint8_t>(i);
    table[16 * i + 1] = static_cast<std::uint8_t>(i >> 8);
  }
  return table;
}

}  // namespace

TEST(EventLogParser, NamesSplitAtZeroBytes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(TEventLogParser::ParseNames(Bytes({'A', 0, 0, 'B'})), (V{"A", "", "B"}));
  EXPECT_EQ(TEventLogParser::ParseNames(Bytes({'A', 0})), (V{"A"}));
  EXPECT_EQ(TEventLogParser::ParseNames(Bytes({'A', 'B'})), (V{"AB"}));
  EXPECT_EQ(TEventLogParser::ParseNames(Bytes({})), V{});
  EXPECT_EQ(TEventLogParser::ParseNames(Bytes({0})), (V{""}));
}

TEST(EventLogParser, IndexAndRegisteredDevicesIgnoreIncompleteEntries) {
  EXPECT_EQ(TEventLogParser::ParsePartitionIndex(Bytes({1, 0, 0x34, 0x12, 9})),
            (std::vector<std::uint16_t>{1, 0x1234}));
  EXPECT_EQ(TEventLogParser::ParseRegDevs(Bytes({1, 7, 5, 20, 9}), 2), (std::vector<RegDev>{{1, 7}, {5, 20}}));
  EXPECT_EQ(TEventLogParser::ParseRegDevs(Bytes({5, 0x60, 0x01, 6, 21}), 3), (std::vector<RegDev>{{5, 352}}));
  EXPECT_EQ(TEventLogParser::RegDevEntrySize(2), 3);
  EXPECT_EQ(TEventLogParser::RegDevEntrySize(1), 2);
  EXPECT_EQ(TEventLogParser::ParseRingPointer(Bytes({7})), 0);
}

// Which slot comes first, with which number, and which comes last.
TEST(EventLogParser, RingOrder) {
  struct Case {
    int Count;
    std::uint16_t Pointer;
    int FirstSlot, FirstNumber, LastSlot, LastNumber;
  };
  const Case cases[] = {
      {999, 0, 0, 1, 998, 999},        // full, not wrapped yet
      {999, 412, 412, 413, 411, 412},  // full and wrapped: oldest at the pointer
      {999, 998, 998, 999, 997, 998},  // slot 998 first with number 999, then slot 0 numbered 1
      {999, 999, 0, 1, 998, 999},      // a pointer outside the ring rotates nothing
      {500, 200, 0, 1, 499, 500},      // a ring that is not full is never rotated
      {1, 0, 0, 1, 0, 1},
      {1000, 5, 0, 1, 999, 1},         // more records than slots: numbers go round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + " records, pointer " + std::to_string(c.Pointer));
    const auto events = TEventLogParser::BuildEvents(Ring(c.Count), c.Pointer);
    ASSERT_EQ(events.size(), static_cast<std::size_t>(c.Count));
    EXPECT_EQ(events.front().Code(), c.FirstSlot);
    EXPECT_EQ(events.front().Number, c.FirstNumber);
    EXPECT_EQ(events.back().Code(), c.LastSlot);
    EXPECT_EQ(events.back().Number, c.LastNumber);
  }
  const auto wrapped = TEventLogParser::BuildEvents(Ring(999), 998);
  EXPECT_EQ(wrapped[1].Code(), 0);
  EXPECT_EQ(wrapped[1].Number, 1);
}

TEST(EventLogParser, PartialTrailingRecordIsIgnored) {
  TSarvoTable ring = Ring(3);
  ring.Resize(3 * 16 + 7);
  EXPECT_EQ(TEventLogParser::BuildEvents(ring, 0).size(), 3u);
}

TEST(EventLogReading, DateTimeAndCodeTexts) {
  EventElement event;
  event.Raw = {0x02, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0x59, 0x23, 0x31, 0x12, 0x15};
  EXPECT_EQ(TEventLogReading::DateText(event), "31.12.15");
  EXPECT_EQ(TEventLogReading::TimeText(event), "23:59:07");
  EXPECT_EQ(TEventLogReading::CodeText(event), "0x3402");
  event.Raw[13] = 0x3A;
  EXPECT_EQ(TEventLogReading::DateText(event, '/'), "3A/12/15");
}
