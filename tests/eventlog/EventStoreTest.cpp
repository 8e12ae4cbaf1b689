// The event database: creation, replacing the current log, reading it back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "EventTestSupport.h"
#include "eventlog/EventList.h"
#include "eventlog/EventStore.h"

namespace {

using namespace EventLogTest;
using EventLog::TEventRow;
using EventLog::TEventStore;
using EventLog::TEventStoreError;

// Range carries the number, so a stored row can be matched to the row given, as with "range 998"
// after a store.
TEventRow Row(int number, std::uint16_t code, const char* date, const char* time, const char* event) {
  TEventRow row;
  row.Number = number;
  row.Code = code;
  row.Date = date;
  row.Time = time;
  row.Event = event;
  row.Range = "range " + std::to_string(number);
  row.Detail = "detail";
  row.Source = "source";
  return row;
}

// Returns the first column of the first row, or -1 when the statement cannot be prepared or yields
// no row. It opens the file itself, outside the store.
long long Scalar(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  long long value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// Runs SQL directly on the file, for changes the store does not make itself, such as the refusing
// trigger.
void Execute(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class EventStore : public ::testing::Test {
 protected:
  // folder is declared before store, so it is initialized first and its path is ready when store
  // is built from it.
  TempFolder folder;
  TEventStore store{folder.Path() / TEventStore::kFileName};
};

}  // namespace

TEST_F(EventStore, CreationMakesTheTablesOnceAndLeavesAFullDatabaseAlone) {
  store.CreateDatabase();
  // A fresh database has the three tables and one JVector row with zJV 0. A second CreateDatabase
  // after a store adds no JVector row and keeps the CurrentLog row.
  EXPECT_EQ(Scalar(store.File(), "select count(*) from sqlite_master where type = 'table' and name in "
                                 "('CurrentLog', 'GeneralLog', 'JVector')"),
            3);
  EXPECT_EQ(Scalar(store.File(), "select count(*) from JVector"), 1);
  EXPECT_EQ(Scalar(store.File(), "select zJV from JVector"), 0);

  const TEventRow rows[] = {Row(1, 0x1110, "31.12.15", "23:59:07", "fire")};
  store.StoreCurrentLog(rows, 2026);
  store.CreateDatabase();
  EXPECT_EQ(Scalar(store.File(), "select count(*) from JVector"), 1);
  EXPECT_EQ(Scalar(store.File(), "select count(*) from CurrentLog"), 1);
}

TEST_F(EventStore, AStoreReplacesTheCurrentLogInListOrder) {
  store.CreateDatabase();
  const TEventRow first[] = {Row(1, 0x1110, "31.12.15", "23:59:07", "old")};
  store.StoreCurrentLog(first, 2026);
  const TEventRow second[] = {Row(998, 0x3308, "02.01.16", "08:00:00", "b"), Row(999, 0x1627, "01.01.16", "07:00:00", "a"),
                              Row(1, 0x1110, "3A.01.16", "07:00:00", "bad date")};
  store.StoreCurrentLog(second, 2026);

  // The second store leaves only its own three rows, numbered 1 to 3 in the order given rather
  // than by the event numbers 998, 999 and 1.
  const auto result = store.ShowQueryResult(TEventStore::ShowAllCurrentQuery());
  ASSERT_EQ(result.Rows.size(), 3u);
  EXPECT_EQ(result.InfoMessage, 0);
  EXPECT_EQ(result.Rows[0].Number, 1);  // query rows are numbered from 1
  EXPECT_EQ(result.Rows[0].CodeText(), "0x3308");
  EXPECT_EQ(result.Rows[0].DateTimeText(), "02.01.16/08:00:00");
  EXPECT_EQ(result.Rows[0].Event, "b");
  EXPECT_EQ(result.Rows[0].Range, "range 998");
  EXPECT_EQ(result.Rows[1].Event, "a");
  // A date that is not BCD is stored as the zero date-time.
  EXPECT_EQ(result.Rows[2].DateTimeText(), "30.12.99/00:00:00");
  // The zero date-time is stored in mesDate as 1899-12-30.
  EXPECT_EQ(Scalar(store.File(), "select count(*) from CurrentLog where mesDate = '1899-12-30'"), 1);
}

TEST_F(EventStore, AStoreMakesAMissingDatabaseAgain) {
  const TEventRow rows[] = {Row(1, 0x1110, "31.12.15", "23:59:07", "kept")};
  // No CreateDatabase was called here, so the store builds the file, its tables and the JVector
  // row itself.
  store.StoreCurrentLog(rows, 2026);
  EXPECT_EQ(Scalar(store.File(), "select count(*) from JVector"), 1);
  EXPECT_EQ(store.ShowQueryResult(TEventStore::ShowAllCurrentQuery()).Rows.size(), 1u);
}

TEST_F(EventStore, ARefusedRowRollsBackAndIsNamed) {
  store.CreateDatabase();
  const TEventRow before[] = {Row(1, 0x1110, "31.12.15", "23:59:07", "kept")};
  store.StoreCurrentLog(before, 2026);
  // The trigger aborts the insert of any row whose event is 'boom', which here is the third of the
  // three rows.
  Execute(store.File(),
          "create trigger refuse before insert on CurrentLog when new.mesEvent = 'boom' "
          "begin select raise(abort, 'row refused'); end");

  const TEventRow rows[] = {Row(10, 0x1110, "31.12.15", "23:59:07", "ok"), Row(11, 0x1110, "31.12.15", "23:59:07", "ok"),
                            Row(12, 0x1110, "31.12.15", "23:59:07", "boom")};
  try {
    store.StoreCurrentLog(rows, 2026);
    FAIL() << "the refused row was skipped";
  } catch (const TEventStoreError& error) {
    // Row is the position in the array given, counting from 0. The message carries the SQLite text
    // and the event number.
    EXPECT_EQ(error.Row, 2);
    EXPECT_NE(std::string(error.what()).find("row refused"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("event 12"), std::string::npos) << error.what();
  }
  // Rows 10 and 11, inserted before the failure, are gone, so the log still holds only "kept".
  const auto result = store.ShowQueryResult(TEventStore::ShowAllCurrentQuery());
  ASSERT_EQ(result.Rows.size(), 1u);
  EXPECT_EQ(result.Rows[0].Event, "kept");
}

TEST_F(EventStore, FailuresNameTheFileAndTheCause) {
  // A query before the database exists.
  try {
    // The query fails because the file does not exist yet, and the error names its path.
    store.ShowQueryResult(TEventStore::ShowAllCurrentQuery());
    FAIL();
  } catch (const TEventStoreError& error) {
    EXPECT_NE(std::string(error.what()).find(store.File().string()), std::string::npos) << error.what();
  }
  // A file that is not a database is not overwritten.
  { std::ofstream(store.File()) << "not a database, just some text that is long enough to be read as a header"; }
  // The text file is refused rather than replaced, and its first word is still there afterwards.
  EXPECT_THROW(store.CreateDatabase(), TEventStoreError);
  std::ifstream in(store.File());
  std::string first;
  in >> first;
  EXPECT_EQ(first, "not");
}

TEST_F(EventStore, AnEmptyResultLeavesTheListToTheCaller) {
  store.CreateDatabase();
  // An empty log gives no rows and kNoEventsMessage, leaving it to the caller to decide what to
  // show.
  const auto result = store.ShowQueryResult(TEventStore::ShowAllCurrentQuery());
  EXPECT_TRUE(result.Rows.empty());
  EXPECT_EQ(result.InfoMessage, TEventStore::kNoEventsMessage);
}

TEST(EventListFill, RowsFollowTheReadingAndReportBadDatesOnce) {
  auto input = Reading(2, "Раздел");
  input.Events = {
      {998, Record(0x1627, {}, "\x31\x12\x25")},
      {999, Record(0x1130, {.w7 = 0}, "\x31\x12\x25")},  // malformed: no zone type 0
      {1, Record(0x3308, {}, "\x3A\x12\x25")},
      {2, Record(0x3308, {}, "\x31\x12\x25", "\x24\x00\x00")},
  };
  std::vector<int> progress;
  // Rows keep the reading's order 998, 999, 1, 2. The malformed event gets an empty Event but the
  // list goes on, and the bad date "3A" stays as text. Warning 361 is set once and 999 is listed
  // as malformed. The callback receives positions, first 50 and last 100.
  const auto fill = EventLog::TEventList::Fill(input, 2026, [&](int position) { progress.push_back(position); });
  ASSERT_EQ(fill.Rows.size(), 4u);
  EXPECT_EQ(fill.Rows[0].Number, 998);
  EXPECT_EQ(fill.Rows[0].CodeText(), "0x1627");
  EXPECT_EQ(fill.Rows[0].Detail, "Вход инженера");
  EXPECT_EQ(fill.Rows[1].Number, 999);
  EXPECT_EQ(fill.Rows[1].Event, "");
  EXPECT_EQ(fill.Rows[2].Detail, "Включение питания");  // the list goes on after a malformed event
  EXPECT_EQ(fill.Rows[2].Date, "3A.12.25");
  EXPECT_EQ(fill.WarningMessage, 361);
  EXPECT_EQ(fill.MalformedEvents, std::vector<int>{999});
  EXPECT_EQ(progress.front(), 50);
  EXPECT_EQ(progress.back(), 100);

  input.Events.resize(1);
  // With only event 998 left, which is well formed and has a valid date, no warning is set.
  EXPECT_EQ(EventLog::TEventList::Fill(input, 2026).WarningMessage, 0);
}

TEST(EventListSort, NumbersAsNumbersTextsWithoutCase) {
  std::vector<TEventRow> rows = {Row(10, 0x1110, "01.01.16", "00:00:00", "взятие"),
                                 Row(9, 0x1110, "31.12.15", "00:00:00", "Авария"),
                                 Row(100, 0x1110, "02.01.16", "00:00:00", "ёлка"),
                                 Row(2, 0x1110, "01.01.16", "00:00:00", "Ёж"),
                                 Row(1, 0x1110, "01.01.16", "00:00:00", "Zeta"),
                                 Row(3, 0x1110, "01.01.16", "00:00:00", "alpha")};
  const auto numbers = [&] {
    std::vector<int> out;
    for (const TEventRow& row : rows) out.push_back(row.Number);
    return out;
  };
  // Column 0 sorts numbers by value, giving 1, 2, 3, 9, 10, 100, where text order would give 1,
  // 10, 100, 2.
  EventLog::TEventList::Sort(rows, 0);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 9, 10, 100}));
  // Column 3 folds case, giving alpha, Zeta, Авария, взятие, Ёж, ёлка.
  EventLog::TEventList::Sort(rows, 3);
  // Latin before Cyrillic; "ё" folds with "Ё" and sorts after "я" as its code point does.
  EXPECT_EQ(numbers(), (std::vector<int>{3, 1, 9, 10, 2, 100}));
  // As text, "31.12.15" sorts after "02.01.16" although it is the earlier date. The four rows
  // dated 01.01.16 keep the order 3, 1, 10, 2 they had after the previous sort.
  EventLog::TEventList::Sort(rows, 2);  // the date column sorts as text
  EXPECT_EQ(numbers(), (std::vector<int>{3, 1, 10, 2, 100, 9}));
  EXPECT_EQ(EventLog::TEventList::FoldCase("АЯЁ Zz"), "аяё zz");
}
