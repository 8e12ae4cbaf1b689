/*
 * Keeps the event database in SQLite: each public operation opens its own connection, and the
 * writing ones run inside a TTransaction that rolls back unless Commit is reached. StoreCurrentLog
 * creates any missing tables, empties CurrentLog and inserts each row through one prepared
 * statement, converting date and time with TEventDateTime. ShowQueryResult binds the query's
 * parameters in order, finds result columns by name with TColumns and turns each result row back
 * into a TEventRow numbered from 1.
 */
#include "eventlog/EventStore.h"

#include <map>

#include "eventlog/EventDateTime.h"

namespace EventLog {

namespace {

// Shared by CurrentLog and GeneralLog; mesCode autoincrements, giving the insertion order that
// ShowAllCurrentQuery sorts by.
constexpr const char* kLogColumns =
    "(mesCode INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, EventID INTEGER NULL, mesDate DATETIME NULL, "
    "mesTime DATETIME NULL, mesEvent TEXT NULL, mesRange TEXT NULL, mesDetail TEXT NULL, mesSource TEXT NULL)";

constexpr const char* kInsertRow =
    "insert into CurrentLog (EventID, mesDate, mesTime, mesEvent, mesRange, mesDetail, mesSource)\n"
    "values (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Rolls back unless committed, so an exception leaves the old contents.
class TTransaction {
 public:
  // "begin immediate" takes the write lock at once, so a conflicting writer fails here before any
  // table is touched.
  explicit TTransaction(TSqliteDatabase& db) : db_(db) { db_.Execute("begin immediate"); }
  ~TTransaction() {
    if (!committed_) {
      try {
        db_.Execute("rollback");
      } catch (const TEventStoreError&) {
        // SQLite has already rolled back after the failure.
      }
    }
  }
  void Commit() {
    db_.Execute("commit");
    committed_ = true;
  }

 private:
  TSqliteDatabase& db_;
  bool committed_ = false;
};

void BindRow(TSqliteStatement& insert, const TEventRow& row, int currentYear) {
  const TStoredDateTime stored = TEventDateTime::ToStored(row.Date, row.Time, currentYear);
  insert.Bind(1, static_cast<std::int64_t>(row.Code));
  insert.Bind(2, stored.Date);
  insert.Bind(3, stored.Time);
  insert.Bind(4, row.Event);
  insert.Bind(5, row.Range);
  insert.Bind(6, row.Detail);
  insert.Bind(7, row.Source);
}

// Column positions by name, so the row reading does not depend on the table's column order.
struct TColumns {
  explicit TColumns(const TSqliteStatement& query) {
    std::map<std::string, int> byName;
    // A column name that appears twice keeps its last position.
    for (int i = 0; i < query.ColumnCount(); ++i) byName[query.ColumnName(i)] = i;
    const auto at = [&](const char* name) {
      const auto found = byName.find(name);
      return found == byName.end() ? -1 : found->second;
    };
    // A column the query does not return gets -1, and ReadRow then leaves that field empty or the
    // code 0.
    Code = at("EventID");
    Date = at("mesDate");
    Time = at("mesTime");
    Event = at("mesEvent");
    Range = at("mesRange");
    Detail = at("mesDetail");
    Source = at("mesSource");
  }
  int Code, Date, Time, Event, Range, Detail, Source;
};

std::string TextAt(const TSqliteStatement& query, int column) { return column < 0 ? std::string() : query.Text(column); }

TEventRow ReadRow(const TSqliteStatement& query, const TColumns& columns, int number) {
  TEventRow row;
  row.Number = number;
  row.Code = columns.Code < 0 ? 0 : static_cast<std::uint16_t>(query.Integer(columns.Code));
  row.Date = TEventDateTime::DateFromStored(TextAt(query, columns.Date));
  row.Time = TEventDateTime::TimeFromStored(TextAt(query, columns.Time));
  row.Event = TextAt(query, columns.Event);
  row.Range = TextAt(query, columns.Range);
  row.Detail = TextAt(query, columns.Detail);
  row.Source = TextAt(query, columns.Source);
  return row;
}

// Inside the caller's transaction, so a failed creation leaves no half-made tables.
void CreateMissingTables(TSqliteDatabase& db) {
  db.Execute(std::string("create table if not exists CurrentLog") + kLogColumns);
  db.Execute(std::string("create table if not exists GeneralLog") + kLogColumns);
  // The table is created together with its single row holding 0, so an existing JVector keeps
  // whatever rows it has.
  if (!db.HasTable("JVector")) {
    db.Execute("create table JVector(Code INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, zJV INTEGER NULL)");
    db.Execute("insert into JVector(zJV) values(0)");
  }
}

}  // namespace

void TEventStore::CreateDatabase() const {
  TSqliteDatabase db(file_, TSqliteDatabase::TMode::CreateIfMissing);
  TTransaction transaction(db);
  CreateMissingTables(db);
  transaction.Commit();
}

void TEventStore::StoreCurrentLog(std::span<const TEventRow> rows, int currentYear) const {
  // A database removed while the program runs is made again rather than losing the reading.
  TSqliteDatabase db(file_, TSqliteDatabase::TMode::CreateIfMissing);
  TTransaction transaction(db);
  CreateMissingTables(db);
  // Deleting inside the transaction means a later failure restores the old rows.
  db.Execute("delete from CurrentLog");
  // One statement is prepared and reset after each row, so its bindings can be replaced for the
  // next.
  TSqliteStatement insert(db, kInsertRow);
  for (size_t i = 0; i < rows.size(); ++i) {
    try {
      BindRow(insert, rows[i], currentYear);
      insert.Step();
      insert.Reset();
    } catch (const TEventStoreError& error) {
      // Rethrown with the event's ring number in the text and its index in rows, e.g. a failure on
      // the third row gives index 2.
      throw TEventStoreError(std::string(error.what()) + " (event " + std::to_string(rows[i].Number) + ")",
                             static_cast<int>(i));
    }
  }
  transaction.Commit();
}

TQueryResult TEventStore::ShowQueryResult(const TEventQuery& query) const {
  TSqliteDatabase db(file_, TSqliteDatabase::TMode::OpenExisting);
  TSqliteStatement statement(db, query.Sql);
  for (size_t i = 0; i < query.Parameters.size(); ++i) statement.Bind(static_cast<int>(i + 1), query.Parameters[i]);
  TQueryResult result;
  const TColumns columns(statement);
  while (statement.Step()) result.Rows.push_back(ReadRow(statement, columns, static_cast<int>(result.Rows.size()) + 1));
  // An empty result only sets the message; Rows stays empty.
  if (result.Rows.empty()) result.InfoMessage = kNoEventsMessage;
  return result;
}

TEventQuery TEventStore::ShowAllCurrentQuery() { return {"select * from CurrentLog order by mesCode", {}}; }

}  // namespace EventLog
