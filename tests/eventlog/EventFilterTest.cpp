// The filter queries against a filled event database; every text goes in as a
// bound parameter, so hostile names only ever match themselves.

#include <gtest/gtest.h>

#include <algorithm>

#include "EventTestSupport.h"
#include "eventlog/EventFilter.h"
#include "eventlog/EventStore.h"
#include "eventlog/EventTexts.h"

namespace {

using namespace EventLogTest;
using EventLog::TEventFilter;
using EventLog::TEventRow;
using EventLog::TFilterChoice;

// M gives the catalogue text for a message number. The second overload formats that text with one
// number, as in the sources that name transmitter 5 or receiver 2.
std::string M(int number) { return Mui::MessageText(number); }
std::string M(int number, long long value) { return Mui::FormatMessage(number, {value}); }

constexpr const char* kHostile = "' OR 1=1 --";

class EventFilterQueries : public CatalogueFixture {
 protected:
  // The shipped catalogue is selected before M builds the row texts, and the database is created
  // before the rows are stored.
  void SetUp() override {
    UseShippedCatalogue();
    store.CreateDatabase();
    // Event, range, detail, source and date of each row; the number names the row.
    const std::vector<std::array<std::string, 5>> texts = {
        {M(226), "Склад", M(220, 1), "", "01.02.15"},                // 1 arming
        {M(218), "Склад", M(220, 1), "", "05.02.15"},                // 2 disarming
        {M(214), "Офис", M(214) + ":", M(198, 5), "10.02.15"},       // 3 alarm from transmitter 5
        {M(201), M(188), M(209), M(198, 12), "11.02.15"},            // 4 transmitter 12 lost
        {M(187), M(188), M(197), M(198, 12), "12.02.15"},            // 5 transmitter 12 back
        {M(235), M(190), "", "", "13.02.15"},                        // 6 engineer on the panel
        {M(201), M(188), M(204), M(170), "14.02.15"},                // 7 GSM module
        {M(201), M(188), M(204), M(171), "15.02.15"},                // 8 telephone module
        {M(239), M(169, 2), "", "", "16.02.15"},                     // 9 receiver 2 registered
        {M(214), kHostile, M(214) + ":", "", "17.02.15"},            // 10 a hostile partition name
        {M(249), M(251, 3), M(252), "4", "18.02.15"},                // 11 accepted by code (family 5)
        {M(201), M(188), M(207), M(244, 7), "3A.02.15"},             // 12 date not BCD
    };
    // Row i+1 gets code 0x1100+i, so Run can turn a code back into a row number: code 0x1104 is
    // row 5.
    for (size_t i = 0; i < texts.size(); ++i) {
      TEventRow row;
      row.Number = static_cast<int>(i + 1);
      row.Code = static_cast<std::uint16_t>(0x1100 + i);
      row.Event = texts[i][0];
      row.Range = texts[i][1];
      row.Detail = texts[i][2];
      row.Source = texts[i][3];
      row.Date = texts[i][4];
      // All rows share one time, so rows are ordered by date and then by code.
      row.Time = "12:00:00";
      rows.push_back(row);
    }
    // Row 12's date 3A.02.15 is not BCD. Only a period in 1899 finds it, and in date order it
    // comes before every other row.
    store.StoreCurrentLog(rows, 2026);
  }

  // The original numbers (codes) of the rows a choice selects; empty when it finds nothing.
  std::vector<int> Run(const TFilterChoice& choice) {
    // When Build yields no query, Run answers {-1}, which matches no expected list, so such a case
    // fails visibly.
    const auto query = TEventFilter::Build(choice);
    if (!query) return {-1};
    const auto result = store.ShowQueryResult(*query);
    // An empty result is only accepted together with info message 266.
    if (result.Rows.empty()) EXPECT_EQ(result.InfoMessage, 266);
    std::vector<int> numbers;
    for (const TEventRow& row : result.Rows) numbers.push_back(row.Code - 0x1100 + 1);
    return numbers;
  }

  // Choice sets the family and ticks one filter item. The tests use item 0 for the source, 1 for
  // the partition, 2 for the period and 3 for the type.
  static TFilterChoice Choice(int family, int item) {
    TFilterChoice choice;
    choice.Family = family;
    choice.Checked[item] = true;
    return choice;
  }

  TempFolder folder;
  EventLog::TEventStore store{folder.Path() / "events.db"};
  std::vector<TEventRow> rows;
};

using Numbers = std::vector<int>;

}  // namespace

TEST_F(EventFilterQueries, Source) {
  struct Case {
    const char* name;
    int family;
    void (*set)(TFilterChoice&);
    Numbers expected;
  };
  // The lambdas use the comma operator, so both assignments take effect. With Gsm and Panel both
  // set, only the panel filter applies.
  const Case cases[] = {
      {"panel", 1, [](TFilterChoice& c) { c.Panel = true; }, {6}},
      {"every receiver", 1, [](TFilterChoice& c) { c.Rpu = true; }, {9}},
      {"receiver 2", 1, [](TFilterChoice& c) { c.Rpu = true, c.RpuIndex = 2; }, {9}},
      {"receiver 3", 1, [](TFilterChoice& c) { c.Rpu = true, c.RpuIndex = 3; }, {}},
      {"every transmitter (by date)", 1, [](TFilterChoice& c) { c.Rpd = true; }, {12, 3, 4, 5}},
      {"transmitter 12", 1, [](TFilterChoice& c) { c.Rpd = true, c.RpdIndex = 12; }, {4, 5}},
      {"transmitter 1 is not 12", 1, [](TFilterChoice& c) { c.Rpd = true, c.RpdIndex = 1; }, {}},
      {"family 5 transmitter 7", 5, [](TFilterChoice& c) { c.Rpd = true, c.RpdIndex = 7; }, {12}},
      {"gsm", 1, [](TFilterChoice& c) { c.Gsm = true; }, {7}},
      {"telephone", 3, [](TFilterChoice& c) { c.Tel = true; }, {8}},
      {"the first box wins", 1, [](TFilterChoice& c) { c.Gsm = true, c.Panel = true; }, {6}},
      {"nothing ticked", 1, [](TFilterChoice&) {}, {}},
  };
  for (const Case& c : cases) {
    TFilterChoice choice = Choice(c.family, 0);
    c.set(choice);
    // Results come in date order, which is why transmitter rows read 12, 3, 4, 5.
    EXPECT_EQ(Run(choice), c.expected) << c.name;
  }
}

TEST_F(EventFilterQueries, PartitionTextsAreParameters) {
  TFilterChoice choice = Choice(1, 1);
  choice.PartitionName = "Склад";
  EXPECT_EQ(Run(choice), (Numbers{1, 2}));
  choice.PartitionName = kHostile;
  EXPECT_EQ(Run(choice), (Numbers{10}));
  choice.PartitionName = "x' OR '1'='1";
  EXPECT_EQ(Run(choice), Numbers{});
  choice.PartitionName = "'; drop table CurrentLog; --";
  EXPECT_EQ(Run(choice), Numbers{});
  // Every partition value goes in as a ? parameter, so the built SQL must contain no quote
  // character.
  const auto query = TEventFilter::Build(choice);
  EXPECT_EQ(query->Sql.find('\''), std::string::npos) << query->Sql;
  // All 12 rows are still present after the drop-table text has been run as a filter value.
  EXPECT_EQ(store.ShowQueryResult(EventLog::TEventStore::ShowAllCurrentQuery()).Rows.size(), rows.size());

  // Family 5 alone filters by the partition list too.
  choice = Choice(5, 1);
  // With family 5 and the partition item alone, the partition name still restricts: Офис matches
  // only row 3.
  choice.PartitionName = "Офис";
  EXPECT_EQ(Run(choice), (Numbers{3}));
}

TEST_F(EventFilterQueries, PeriodIncludesBothEnds) {
  TFilterChoice choice = Choice(1, 2);
  choice.PeriodStart = {2015, 2, 5};
  choice.PeriodEnd = {2015, 2, 11};
  // Both ends are inclusive: 5 to 11 February gives rows 2, 3 and 4, dated the 5th, 10th and 11th.
  EXPECT_EQ(Run(choice), (Numbers{2, 3, 4}));
  choice.PeriodStart = {1899, 1, 1};
  choice.PeriodEnd = {1899, 12, 31};
  EXPECT_EQ(Run(choice), (Numbers{12}));

  // When the start is after the end, CorrectPeriod returns true and makes both ends equal. A
  // second call has nothing to correct and returns false.
  choice.PeriodStart = {2015, 3, 1};
  EXPECT_TRUE(TEventFilter::CorrectPeriod(choice));
  EXPECT_EQ(choice.PeriodStart, choice.PeriodEnd);
  EXPECT_FALSE(TEventFilter::CorrectPeriod(choice));
}

TEST_F(EventFilterQueries, Types) {
  struct Case {
    const char* name;
    int family;
    std::vector<int> types;
    Numbers expected;
  };
  // Several ticked types are joined by or: types 0 and 2 give arming row 1 and alarm rows 3 and
  // 10. With no type ticked, nothing matches.
  const Case cases[] = {
      {"arming or alarm", 1, {0, 2}, {1, 3, 10}},
      {"disarming", 3, {1}, {2}},
      {"no link", 1, {7}, {4}},
      {"transmitter trouble", 1, {8}, {12, 4}},
      {"transmitter restored", 1, {13}, {5}},
      {"family 5 transmitter trouble", 5, {8}, {12, 4}},
      {"family 5 accepted by code", 5, {14}, {11}},
      {"no type", 1, {}, {}},
  };
  for (const Case& c : cases) {
    TFilterChoice choice = Choice(c.family, 3);
    for (int type : c.types) choice.Types[type] = true;
    EXPECT_EQ(Run(choice), c.expected) << c.name;
  }
}

TEST_F(EventFilterQueries, SeveralFiltersAreJoined) {
  TFilterChoice choice = Choice(1, 1);
  choice.Checked[2] = true;
  choice.PartitionName = "Склад";
  choice.PeriodStart = {2015, 2, 3};
  choice.PeriodEnd = {2015, 2, 28};
  const auto query = TEventFilter::Build(choice);
  ASSERT_TRUE(query);
  // Each ticked item's clause is joined by and, the chain ends with a literal true, and the rows
  // are ordered by date, time and code. Dates become ISO text parameters such as 2015-02-03.
  EXPECT_EQ(query->Sql,
            "select * from CurrentLog where\n(\nmesRange = ?\n) and\n(\nmesDate between ? and ?\n) and\ntrue\n"
            "order by mesDate, mesTime, mesCode");
  EXPECT_EQ(query->Parameters, (std::vector<std::string>{"Склад", "2015-02-03", "2015-02-28"}));
  EXPECT_EQ(Run(choice), (Numbers{2}));

  // In family 5 the object page adds no restriction to a joined filter.
  choice.Family = 5;
  choice.PartitionName = "nowhere";
  // In family 5 the name 'nowhere' restricts nothing, so only the period of 3 to 28 February
  // applies: rows 2 to 11, since row 1 is dated the 1st and row 12's date is not valid.
  EXPECT_EQ(Run(choice), (Numbers{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  choice = Choice(1, 0);
  choice.Checked[3] = true;
  choice.Rpd = true;
  choice.Types[7] = true;
  // The transmitter source combined with type 7 (no link) leaves only row 4.
  EXPECT_EQ(Run(choice), (Numbers{4}));
}

// With nothing checked, Build uses the focused item: FocusedItem 2 runs the period filter for 12
// February and finds row 5. Families 2 and 0 build no query even with an item checked.
TEST_F(EventFilterQueries, WhichFilterRuns) {
  TFilterChoice choice;
  choice.Family = 1;
  EXPECT_FALSE(TEventFilter::Build(choice));  // nothing checked or focused
  choice.FocusedItem = 2;
  choice.PeriodStart = {2015, 2, 12};
  choice.PeriodEnd = {2015, 2, 12};
  EXPECT_EQ(Run(choice), (Numbers{5}));
  choice.Checked[2] = true;
  choice.Family = 2;
  EXPECT_FALSE(TEventFilter::Build(choice));
  choice.Family = 0;
  EXPECT_FALSE(TEventFilter::Build(choice));
}

TEST_F(EventFilterQueries, DialogData) {
  // Families 1 and 5 each have four items. They differ in item 1's caption and page and in item
  // 3's page, and family 2 has no items.
  const auto one = TEventFilter::Items(1);
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one[1].CaptionMessage, 311);
  EXPECT_EQ(one[3].Page, 6);
  const auto five = TEventFilter::Items(5);
  EXPECT_EQ(five[1].CaptionMessage, 312);
  EXPECT_EQ(five[1].Page, 7);
  EXPECT_EQ(five[3].Page, 8);
  EXPECT_TRUE(TEventFilter::Items(2).empty());
  EXPECT_EQ(TEventFilter::PageOf(2, 4), 4);
  EXPECT_EQ(TEventFilter::PageOf(4, 0), -1);
  EXPECT_STREQ(TEventFilter::TypeCaptions(1)[14], "внимание!");
  EXPECT_STREQ(TEventFilter::TypeCaptions(5)[14], "принял по коду");

  // The partition choices are the names read for Раздел, duplicates included, followed by message
  // 362.
  const auto input = Reading(1, "Раздел");
  const auto choices = TEventFilter::PartitionChoices(EventLog::TEventTexts(input), input.Names.size());
  EXPECT_EQ(choices, (std::vector<std::string>{"Office", "Hall", "Office", M(362)}));
}
