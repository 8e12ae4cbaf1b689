// Readings as the reader delivers them, through the file, into list rows.

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "eventlog/EventList.h"

namespace {

using namespace EventLogTest;

// Every test loads the shipped Russian catalogue and gets a temporary folder of its own, which is
// removed when the fixture is destroyed.
class ReadingDecode : public CatalogueFixture {
 protected:
  void SetUp() override { UseShippedCatalogue(); }
  TempFolder folder;
};

}  // namespace

TEST_F(ReadingDecode, AFileRoundTripDecodesWithUtf8NamesAndZoneTypes) {
  // Each of families 1 to 3 makes the full trip. A stored reading is saved to a file and loaded
  // back, then turned into decode input and filled into list rows.
  for (int family : {1, 2, 3}) {
    auto input = Reading(family, "Раздел");
    input.Names = {"Склад №1", "Офис <&>", "Раздел"};
    // Families 1 and 3 keep a device type in one byte.
    if (family != 2) input.RegDevs = {{1, 7}, {2, 20}, {7, 255}};
    // The second event's w7 = 2 picks the second zone type, 4, in family 2, which is what the
    // row's Event text checks.
    input.Events = {{1, Record(0x1110, {.b4 = 0, .w7 = 1, .b9 = 1})}, {2, Record(0x1130, {.w7 = 2})}};
    const auto file = folder.Path() / ("f" + std::to_string(family) + ".rrpt");
    std::string error;
    ASSERT_TRUE(EventLog::TEventLogFile::Save(StoredReading(input), file, &error)) << error;
    const auto loaded = EventLog::TEventLogFile::Load(file, &error);
    ASSERT_TRUE(loaded) << error;

    const auto decoded = EventLog::TDecodeInput::FromReading(*loaded);
    // Cyrillic names, the "№" sign and markup characters must all survive storage as Windows-1251
    // and come back equal.
    EXPECT_EQ(decoded.Names, input.Names);
    EXPECT_EQ(decoded.RegDevs, input.RegDevs);
    const auto fill = EventLog::TEventList::Fill(decoded, 2015);
    ASSERT_EQ(fill.Rows.size(), 2u) << family;
    EXPECT_EQ(fill.Rows[0].Number, 1);
    EXPECT_EQ(fill.Rows[0].Range, "Склад №1");
    EXPECT_EQ(fill.Rows[1].Range, "Офис <&>");
    EXPECT_EQ(fill.Rows[1].Event, family == 2 ? "Нарушение" : Mui::MessageText(214));  // zone type 4 in family 2
    EXPECT_TRUE(fill.MalformedEvents.empty());
  }
}
