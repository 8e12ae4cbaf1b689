/*
 * Wraps one SQLite connection and its prepared statements. The database opens the handle, then
 * sets a busy timeout and extended result codes. Statements are prepared on that handle and keep a
 * reference to the database, so the database must outlive them. Every failure ends in the
 * database's Fail, which throws TEventStoreError with the file name and SQLite's latest message.
 * Fail therefore has to run right after the failing call.
 */
#include "eventlog/SqliteDatabase.h"

#include <sqlite3.h>

namespace EventLog {

namespace {

// Another program (or a second window) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 3000;

}  // namespace

TSqliteDatabase::TSqliteDatabase(const std::filesystem::path& file, TMode mode) : file_(file) {
  // Without SQLITE_OPEN_CREATE, a missing file makes the open fail.
  const int flags = SQLITE_OPEN_READWRITE | (mode == TMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A constructor that throws runs no destructor: close the half-open handle here.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw TEventStoreError("event database " + file.string() + ": cannot open: " + reason);
  }
  // A locked file is retried for up to 3 seconds before a call reports busy.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
}

TSqliteDatabase::~TSqliteDatabase() { sqlite3_close(db_); }

void TSqliteDatabase::Execute(const std::string& sql) {
  char* message = nullptr;
  // sqlite3_exec may run several statements separated by ";" and stops at the first error. Its
  // message is allocated by SQLite and freed here before the throw.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
  const std::string reason = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  throw TEventStoreError("event database " + file_.string() + ": " + reason);
}

bool TSqliteDatabase::HasTable(const std::string& name) {
  // The name is bound as a parameter, so quotes in it cannot change the query.
  TSqliteStatement query(*this, "select count(*) from sqlite_master where type = 'table' and name = ?");
  query.Bind(1, name);
  // count(*) always yields one row.
  return query.Step() && query.Integer(0) > 0;
}

void TSqliteDatabase::Fail(const std::string& what, int row) const {
  const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
  throw TEventStoreError("event database " + file_.string() + ": " + what + ": " + reason, row);
}

TSqliteStatement::TSqliteStatement(TSqliteDatabase& database, const std::string& sql) : database_(database) {
  // The throw skips the destructor.
  if (sqlite3_prepare_v2(database.Handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
    database.Fail("cannot prepare a statement");
}

TSqliteStatement::~TSqliteStatement() { sqlite3_finalize(statement_); }

void TSqliteStatement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be destroyed after Bind.
  Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
        "cannot bind a value");
}

void TSqliteStatement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(statement_, index, value), "cannot bind a value");
}

bool TSqliteStatement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  // Done counts as success and returns false. Any other code throws.
  Check(result == SQLITE_DONE ? SQLITE_OK : result, "statement failed");
  return false;
}

void TSqliteStatement::Reset() {
  // The statement can be run again, but every parameter has to be bound anew, because cleared
  // parameters are NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::string TSqliteStatement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? name : "";
}

std::string TSqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // The length comes from sqlite3_column_bytes, so text with embedded zero bytes is kept whole. A
  // NULL value gives "".
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

// A NULL value reads as 0.
std::int64_t TSqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

void TSqliteStatement::Check(int result, const char* what) {
  if (result != SQLITE_OK) database_.Fail(what);
}

}  // namespace EventLog
