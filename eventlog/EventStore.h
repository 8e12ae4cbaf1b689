#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "eventlog/EventQuery.h"
#include "eventlog/EventRow.h"
#include "eventlog/SqliteDatabase.h"

namespace EventLog {

struct TQueryResult {
  std::vector<TEventRow> Rows;
  // 266 when the query found nothing (the list is then left as it was), else 0.
  int InfoMessage = 0;
};

// The event database: one SQLite file whose table CurrentLog holds the events of
// the last reading. A connection is opened for each operation and closed after it.
// Every failure throws TEventStoreError naming the file and the cause.
class TEventStore {
 public:
  static constexpr const char* kFileName = "meslog.db";
  static constexpr int kNoEventsMessage = 266;

  explicit TEventStore(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& File() const { return file_; }

  // Creates the file and whichever of its tables are missing; a complete
  // database is left untouched.
  void CreateDatabase() const;
  // Replaces the contents of CurrentLog by the rows, all or nothing: a row that
  // fails rolls everything back and the error's Row names it.
  void StoreCurrentLog(std::span<const TEventRow> rows, int currentYear) const;
  // Rows of the query numbered from 1 (a query is "select * from CurrentLog ...").
  TQueryResult ShowQueryResult(const TEventQuery& query) const;
  static TEventQuery ShowAllCurrentQuery();

 private:
  std::filesystem::path file_;
};

}  // namespace EventLog
