/*
 * Checks two things. EventKindOf sorts an event code into a kind by its code group. TEventTimeline
 * turns a list of event rows into per-day or per-hour intervals, each counting its rows per kind.
 * The kind tests run one parameterised case per code, each named after the code. The timeline
 * tests build rows with Row, construct a timeline with a year, and read back Step, Intervals,
 * Total and RowsIn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "eventlog/EventKind.h"
#include "eventlog/EventTimeline.h"

namespace EventLog {
namespace {

// One parameterised case: an event code and the kind EventKindOf must give for it.
struct TKindCase {
  std::uint16_t Code;
  TEventKind Kind;
};

class EventKindTest : public ::testing::TestWithParam<TKindCase> {};

TEST_P(EventKindTest, ClassifiesByGroup) {
  // On failure the code is printed in hex, so the failing case can be matched to its entry in the
  // list below.
  EXPECT_EQ(EventKindOf(GetParam().Code), GetParam().Kind) << std::hex << GetParam().Code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EventKindTest,
    ::testing::Values(TKindCase{0x1110, TEventKind::Alarm},    // fire
                      TKindCase{0x1130, TEventKind::Alarm},    // burglary
                      TKindCase{0x11FF, TEventKind::Alarm},
                      TKindCase{0x1300, TEventKind::Trouble},  // tamper
                      TKindCase{0x1384, TEventKind::Trouble},
                      TKindCase{0x1402, TEventKind::Arming},   // disarmed
                      TKindCase{0x1463, TEventKind::Arming},
                      TKindCase{0x3402, TEventKind::Arming},   // armed
                      TKindCase{0x3403, TEventKind::Arming},
                      TKindCase{0x3143, TEventKind::Service},  // alarm restoral
                      TKindCase{0x3301, TEventKind::Service},  // trouble restoral
                      TKindCase{0x1531, TEventKind::Service},  // device registered
                      TKindCase{0x1625, TEventKind::Service},  // clock set
                      TKindCase{0x3570, TEventKind::Service},
                      TKindCase{0x0000, TEventKind::Service},  // unknown codes
                      TKindCase{0x0414, TEventKind::Service},
                      TKindCase{0x2401, TEventKind::Service},
                      TKindCase{0xFFFF, TEventKind::Service}),
    [](const ::testing::TestParamInfo<TKindCase>& info) {
      // Test names must be identifiers, so each case is named "x" plus four hex digits; 0x1130
      // gives "x1130", whose five characters and terminator fit in the eight bytes.
      char name[8];
      std::snprintf(name, sizeof name, "x%04X", static_cast<unsigned>(info.param.Code));
      return std::string(name);
    });

// Sets only the code, date and time, which is all the timeline reads in these tests.
TEventRow Row(std::uint16_t code, const std::string& date, const std::string& time) {
  TEventRow row;
  row.Code = code;
  row.Date = date;
  row.Time = time;
  return row;
}

// The rows are out of order and fall on 01.01.24 and 03.01.24. The intervals come out in date
// order, and the empty 02.01.24 gets no interval. The counts are ordered Alarm, Trouble, Arming,
// Service: the first day holds 0x1300 and 0x3402, giving {0, 1, 1, 0}, and the second holds two
// 0x1130 and one 0x1625, giving {2, 0, 0, 1}.
TEST(EventTimelineTest, CountsPerDayStackedByKind) {
  const std::vector<TEventRow> rows{Row(0x1130, "03.01.24", "10:00:00"), Row(0x1300, "01.01.24", "23:59:59"),
                                    Row(0x3402, "01.01.24", "00:00:00"), Row(0x1625, "03.01.24", "11:00:00"),
                                    Row(0x1130, "03.01.24", "12:00:00")};
  const TEventTimeline timeline(rows, 2024);
  EXPECT_EQ(timeline.Step(), TEventTimeline::TStep::Day);
  ASSERT_EQ(timeline.Intervals().size(), 2u);
  const TTimelineInterval& first = timeline.Intervals()[0];
  EXPECT_EQ(first.Label, "01.01.24");
  EXPECT_EQ(first.Counts, (std::array<int, 4>{0, 1, 1, 0}));
  const TTimelineInterval& second = timeline.Intervals()[1];
  EXPECT_EQ(second.Label, "03.01.24");
  EXPECT_EQ(second.Counts, (std::array<int, 4>{2, 0, 0, 1}));
  EXPECT_EQ(timeline.Total(), 5);
}

// Here 23:10 on 31.12.23 to 00:59 on 01.01.24 spans at most two days, so the step is an hour. The
// 23:00 hour holds the 23:10 and 23:50 rows, and each label carries the date and the hour.
TEST(EventTimelineTest, CountsPerHourWhenTheEventsSpanAtMostTwoDays) {
  // Across a year's end: the day numbers, not the texts, decide the span.
  const std::vector<TEventRow> rows{Row(0x1130, "31.12.23", "23:10:00"), Row(0x1130, "01.01.24", "00:59:59"),
                                    Row(0x1300, "31.12.23", "23:50:00")};
  const TEventTimeline timeline(rows, 2024);
  EXPECT_EQ(timeline.Step(), TEventTimeline::TStep::Hour);
  ASSERT_EQ(timeline.Intervals().size(), 2u);
  EXPECT_EQ(timeline.Intervals()[0].Label, "31.12.23 23:00");
  EXPECT_EQ(timeline.Intervals()[0].Total(), 2);
  EXPECT_EQ(timeline.Intervals()[1].Label, "01.01.24 00:00");

  // RowsIn(0, rows) picks from the given rows those in interval 0, in their input order: rows[0]
  // and rows[2], skipping the 00:59 row of the next hour.
  const std::vector<TEventRow> inHour = timeline.RowsIn(0, rows);
  ASSERT_EQ(inHour.size(), 2u);
  EXPECT_EQ(inHour[0], rows[0]);
  EXPECT_EQ(inHour[1], rows[2]);
}

TEST(EventTimelineTest, ThreeDaysApartCountPerDay) {
  // From 28.02.24 to 01.03.24 is three days because 29 February lies between them, which is more
  // than two, so the step stays a day.
  const TEventTimeline timeline({Row(0x1130, "28.02.24", "10:00:00"), Row(0x1130, "01.03.24", "10:00:00")}, 2024);
  EXPECT_EQ(timeline.Step(), TEventTimeline::TStep::Day);  // 2024 is a leap year
}

// "3A" is not a day and "25:00:00" is not a time. Total still counts all three rows, yet interval
// 0 yields only two of them.
TEST(EventTimelineTest, EventsWithoutAValidDateStillCount) {
  const std::vector<TEventRow> rows{Row(0x1130, "3A.01.24", "10:00:00"), Row(0x1130, "05.01.24", "25:00:00"),
                                    Row(0x1130, "05.01.24", "10:00:00")};
  const TEventTimeline timeline(rows, 2024);
  EXPECT_EQ(timeline.Total(), 3);
  EXPECT_EQ(timeline.RowsIn(0, rows).size(), 2u);
  // An interval index past the last interval gives an empty list rather than failing.
  EXPECT_TRUE(timeline.RowsIn(7, rows).empty());
}

TEST(EventTimelineTest, NoEventsNoIntervals) {
  // An empty row list gives no intervals and a total of zero.
  const TEventTimeline timeline({}, 2024);
  EXPECT_TRUE(timeline.Intervals().empty());
  EXPECT_EQ(timeline.Total(), 0);
}

}  // namespace
}  // namespace EventLog
