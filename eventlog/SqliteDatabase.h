#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace EventLog {

// A failure of the event database; the text names the file and SQLite's reason.
// Row is the 0-based index of the list row that failed to store, or -1.
struct TEventStoreError : std::runtime_error {
  TEventStoreError(const std::string& text, int row = -1) : std::runtime_error(text), Row(row) {}
  int Row;
};

class TSqliteStatement;

// One open connection to an SQLite file; closed when destroyed.
class TSqliteDatabase {
 public:
  enum class TMode { OpenExisting, CreateIfMissing };

  TSqliteDatabase(const std::filesystem::path& file, TMode mode);
  ~TSqliteDatabase();
  TSqliteDatabase(const TSqliteDatabase&) = delete;
  TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

  void Execute(const std::string& sql);
  bool HasTable(const std::string& name);
  // Throws TEventStoreError naming the file and SQLite's current error.
  [[noreturn]] void Fail(const std::string& what, int row = -1) const;

  sqlite3* Handle() const { return db_; }

 private:
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

// A prepared statement; parameters are numbered from 1.
class TSqliteStatement {
 public:
  TSqliteStatement(TSqliteDatabase& database, const std::string& sql);
  ~TSqliteStatement();
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  void Bind(int index, const std::string& text);
  void Bind(int index, std::int64_t value);
  // True while a row is available.
  bool Step();
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  std::string Text(int column) const;
  std::int64_t Integer(int column) const;

 private:
  void Check(int result, const char* what);

  TSqliteDatabase& database_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace EventLog
