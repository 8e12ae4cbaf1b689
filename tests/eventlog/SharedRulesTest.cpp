// The look-up texts shared by the decodings, and the date and time rules.

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "eventlog/EventDateTime.h"
#include "eventlog/EventTexts.h"

namespace {

using namespace EventLogTest;
using EventLog::TEventDateTime;
using EventLog::TEventTexts;

// With the symbolic catalogue, an expected text such as "M169(1)" shows message 169 formatted with
// the value 1.
class SharedRules : public CatalogueFixture {
 protected:
  void SetUp() override { UseSymbolicCatalogue(); }
};

}  // namespace

TEST_F(SharedRules, PartitionText) {
  // Partition 3 maps through index 3 to "M186 main", which begins with the generic word, so the
  // partition number is appended. Partition 4 maps to 9, past the three names, so message 33 is
  // followed by the number.
  auto input = Reading(1, "M186");
  // The texts read the input they were built from, so the later edits to input change the answers
  // below without building a new TEventTexts.
  const TEventTexts texts(input);
  EXPECT_EQ(texts.PartitionText(1), "Hall");
  EXPECT_EQ(texts.PartitionText(3), "M186 main 3");  // a generic name gets its number
  EXPECT_EQ(texts.PartitionText(4), "M33 4");        // index past the names
  EXPECT_EQ(texts.PartitionText(5), "");             // beyond the index
  EXPECT_EQ(texts.PartitionText(0), "Office");       // index[0] taken without the -1

  // With only two index entries, partition 3 has no entry and gets an empty text.
  input.PartitionNameIndex = {1, 2};
  EXPECT_EQ(texts.PartitionText(3), "");
  // A name number of 0 points at no name, so partition 1 falls back to message 33 followed by its
  // number.
  input.PartitionNameIndex = {0};
  EXPECT_EQ(texts.PartitionText(1), "M33 1");
  input.PartitionNameIndex.clear();
  EXPECT_EQ(texts.PartitionText(0), "");
}

TEST_F(SharedRules, DeviceTexts) {
  const auto input = Reading(1, "M186");
  const TEventTexts texts(input);
  // Address 7 gives message 507 even though it is not registered, while unregistered address 9 and
  // address 8, with its unknown type 99, give empty texts. Types 20 and 352, at addresses 2 and 6,
  // share message 170.
  const std::pair<unsigned, const char*> devices[] = {
      {1, "M169(1)"}, {2, "M170"}, {3, "M171"}, {4, "M173"}, {5, "M172"}, {6, "M170"}, {7, "M507"}, {8, ""}, {9, ""},
  };
  for (const auto& [address, text] : devices) EXPECT_EQ(texts.DeviceText(address), text) << address;
  // Address 7 has kind 16 without being registered, and an unknown address has kind 0.
  EXPECT_EQ(texts.DeviceKindOf(7), 16u);
  EXPECT_EQ(texts.DeviceKindOf(200), 0u);

  auto withKeypadListed = input;
  withKeypadListed.RegDevs = {{7, 20}};
  // Registering address 7 as a keypad does not change its text.
  EXPECT_EQ(TEventTexts(withKeypadListed).DeviceText(7), "M507");

  // Each listed type has its own message; any other type, 0 and 5 included, falls back to message
  // 183.
  const std::pair<unsigned, const char*> types[] = {{1, "M174"},   {2, "M175"},   {3, "M176"},  {4, "M177"},
                                                    {18, "M178"},  {32, "M179"},  {33, "M180"}, {226, "M181"},
                                                    {238, "M182"}, {0, "M183"},   {5, "M183"}};
  for (const auto& [type, text] : types) EXPECT_EQ(TEventTexts::DeviceTypeText(type), text) << type;
  // Owners 1 to 3 map to messages 184, 185 and 178; 0 and 15 give empty texts.
  EXPECT_EQ(TEventTexts::CodeOwnerText(1), "M184");
  EXPECT_EQ(TEventTexts::CodeOwnerText(2), "M185");
  EXPECT_EQ(TEventTexts::CodeOwnerText(3), "M178");
  EXPECT_EQ(TEventTexts::CodeOwnerText(0), "");
  EXPECT_EQ(TEventTexts::CodeOwnerText(15), "");
}

TEST_F(SharedRules, PartitionBits) {
  EXPECT_EQ(TEventTexts::PartitionBits(0), "");
  // Each set bit adds its 1-based position, lowest first: 0x05 has bits 0 and 2 set, so it gives
  // "13".
  EXPECT_EQ(TEventTexts::PartitionBits(0x05), "13");
  EXPECT_EQ(TEventTexts::PartitionBits(0xFF), "12345678");
  EXPECT_EQ(TEventTexts::PartitionBits(0x80), "8");
}

TEST_F(SharedRules, MissingCatalogueEntriesGiveEmptyTexts) {
  // A message absent from the catalogue and an empty format both give empty texts. Repeated zeros
  // in the flag are read as one zero-pad flag, so "%0003d" with 5 gives "005".
  EXPECT_EQ(TEventTexts::MessageOf(999, {5LL}), "");
  EXPECT_EQ(TEventTexts::Format("", {5LL}), "");
  EXPECT_EQ(TEventTexts::Format("#%0003d", {5LL}), "#005");
  EXPECT_EQ(TEventTexts::Format("#%00004d", {42LL}), "#0042");
}

TEST(EventDateTime, TextsShowTheBcdBytesAsHex) {
  // Each BCD byte is shown as two hex digits, so a nibble above 9 shows up as a letter ("3A",
  // "FF") rather than being rejected.
  const auto raw = Record(0x1110, {}, "\x31\x12\x15", "\x23\x59\x07");
  EXPECT_EQ(TEventDateTime::DateText(raw), "31.12.15");
  EXPECT_EQ(TEventDateTime::TimeText(raw), "23:59:07");
  const auto bad = Record(0x1110, {}, "\x3A\x12\x15", "\x23\xFF\x07");
  EXPECT_EQ(TEventDateTime::DateText(bad), "3A.12.15");
  EXPECT_EQ(TEventDateTime::TimeText(bad), "23:FF:07");
}

TEST(EventDateTime, ListChecks) {
  const std::pair<const char*, bool> dates[] = {
      {"31.12.25", true},  {"29.02.24", true},  {"29.02.25", false}, {"00.01.25", false}, {"31.04.25", false},
      {"01.13.25", false}, {"3A.12.25", false}, {"01.01.15", false}, {"01.01.16", true},  {"01.01.36", true},
      {"01.01.37", false}, {"1.1.25", false},
  };
  // With 2026 as the year, the years 16 to 36 are accepted, so "01.01.15" and "01.01.37" fail.
  // Also rejected are 29 February in a non-leap year, day 0, 31 April, month 13, hex digits and
  // fields that are not two digits.
  for (const auto& [date, valid] : dates) EXPECT_EQ(TEventDateTime::IsPlausibleDate(date, 2026), valid) << date;
  EXPECT_TRUE(TEventDateTime::IsValidTime("23:59:59"));
  EXPECT_TRUE(TEventDateTime::IsValidTime("00:00:00"));
  EXPECT_FALSE(TEventDateTime::IsValidTime("24:00:00"));
  EXPECT_FALSE(TEventDateTime::IsValidTime("12:60:00"));
  EXPECT_FALSE(TEventDateTime::IsValidTime("12:00:6A"));
}

TEST(EventDateTime, StoredValues) {
  struct Case {
    const char* date;
    const char* time;
    const char* storedDate;
    const char* storedTime;
  };
  // The two-digit years fall in a window from 1976 to 2075 for 2026. An invalid date or time sets
  // both parts to 1899-12-30 00:00:00, even when only the time is bad.
  const Case cases[] = {
      {"31.12.15", "23:59:07", "2015-12-31", "23:59:07"},
      {"01.06.76", "08:00:00", "1976-06-01", "08:00:00"},  // the century window starts 50 years back
      {"01.06.75", "08:00:00", "2075-06-01", "08:00:00"},
      {"29.02.00", "00:00:00", "2000-02-29", "00:00:00"},
      {"3A.12.15", "23:59:07", "1899-12-30", "00:00:00"},
      {"31.02.15", "10:00:00", "1899-12-30", "00:00:00"},
      {"31.12.15", "25:00:00", "1899-12-30", "00:00:00"},
  };
  for (const Case& c : cases) {
    const auto stored = TEventDateTime::ToStored(c.date, c.time, 2026);
    EXPECT_EQ(stored.Date, c.storedDate) << c.date;
    EXPECT_EQ(stored.Time, c.storedTime) << c.date;
  }
  // Going back gives dd.mm.yy, so the fallback date reads "30.12.99".
  EXPECT_EQ(TEventDateTime::DateFromStored("2015-12-31"), "31.12.15");
  EXPECT_EQ(TEventDateTime::DateFromStored("1899-12-30"), "30.12.99");
}
