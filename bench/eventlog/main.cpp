// A full ring of 999 events decoded into list rows and stored in the event database,
// against SQLite alone inserting the same rows in one transaction.
// Usage: bench_eventlog [rounds]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "eventlog/EventDateTime.h"
#include "eventlog/EventList.h"
#include "eventlog/EventStore.h"
#include "messages/Mui.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace EventLog;

// Decoding and both stores use this one year, so the rows built once in main and the rows the
// timed pipeline produces come from the same input.
constexpr int kCurrentYear = 2025;

// A family-1 ring that goes through the common codes of the panel.
TDecodeInput FullRing() {
  // Slots cycle through these sixteen codes by index: 999 = 16 × 62 + 7, so the first seven codes
  // occur 63 times and the rest 62.
  static constexpr std::uint16_t kCodes[] = {0x1110, 0x1130, 0x1143, 0x1147, 0x1301, 0x1337, 0x1353, 0x1370,
                                             0x1402, 0x1431, 0x1604, 0x3301, 0x3337, 0x3370, 0x3402, 0x3431};
  TDecodeInput input;
  input.Family = 1;
  input.Names = {"Склад", "Офис", "Раздел", "Гараж"};
  input.PartitionNameIndex = {1, 2, 3, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  input.RegDevs = {{1, 7}, {2, 7}, {3, 20}, {4, 21}, {5, 341}, {6, 352}};
  for (int slot = 0; slot < 999; ++slot) {
    EventElement record;
    // Records are numbered 1 to 999, one per slot.
    record.Number = slot + 1;
    const std::uint16_t code = kCodes[slot % std::size(kCodes)];
    // Each record has sixteen raw bytes, the code first, low byte then high byte. Slot 10, for
    // example, takes kCodes[10] = 0x1604 and gives 0x04, 0x16, then 10 % 7 = 3, 10 % 3 = 1, 0x20
    // because 10 % 5 == 0, and later 10 % 16 + 1 = 11 and 10 % 8 = 2.
    record.Raw = {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
                  static_cast<std::uint8_t>(slot % 7), static_cast<std::uint8_t>(slot % 3),
                  static_cast<std::uint8_t>(slot % 5 == 0 ? 0x20 : 0), 0, 0,
                  static_cast<std::uint8_t>(slot % 16 + 1), 0, static_cast<std::uint8_t>(slot % 8),
                  0x07, 0x59, 0x23, 0x28, 0x02, 0x25};
    input.Events.push_back(record);
  }
  return input;
}

// This is the timed path: decoding into list rows and storing both count. It returns the row count
// so that main can compare it with the rows it built outside the timing.
std::size_t OwnPipeline(const TDecodeInput& input, const TEventStore& store) {
  const TEventListFill fill = TEventList::Fill(input, kCurrentYear);
  store.StoreCurrentLog(fill.Rows, kCurrentYear);
  return fill.Rows.size();
}

// Both SQLITE_OK and SQLITE_DONE pass, so one check serves open, exec, prepare and step. Any other
// result prints SQLite's message and ends the whole process with status 1.
void Check(int result, sqlite3* db) {
  if (result != SQLITE_OK && result != SQLITE_DONE) {
    std::fprintf(stderr, "bench_eventlog: sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// What SQLite needs at least: one transaction of prepared inserts of finished rows.
void BareInsert(const std::filesystem::path& file, const std::vector<TEventRow>& rows) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(file.c_str(), &db), db);
  // All inserts share one explicit transaction, so only the single commit at the end writes to
  // disk.
  Check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* insert = nullptr;
  // The statement is prepared once for all rows. The length -1 makes SQLite read the SQL up to its
  // terminating NUL.
  Check(sqlite3_prepare_v2(db,
                           "insert into CurrentLog (EventID, mesDate, mesTime, mesEvent, mesRange, mesDetail, "
                           "mesSource) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &insert, nullptr),
        db);
  for (const TEventRow& row : rows) {
    sqlite3_bind_int64(insert, 1, row.Code);
    // SQLITE_STATIC makes SQLite use the buffers without copying them. The literal and the strings
    // in rows stay alive until the step that follows.
    sqlite3_bind_text(insert, 2, "2025-02-28", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, row.Time.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, row.Event.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 5, row.Range.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 6, row.Detail.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 7, row.Source.c_str(), -1, SQLITE_STATIC);
    Check(sqlite3_step(insert), db);
    // The reset lets the same statement run again. Every row binds all seven parameters afresh.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

// Outside the timing, so the bare table does not grow from round to round.
void ClearBare(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(file.c_str(), &db), db);
  // CurrentLog must exist in bare.db; it comes from CreateDatabase in main, which BareInsert
  // relies on too.
  Check(sqlite3_exec(db, "delete from CurrentLog", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

template <class Work>
double Milliseconds(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The vector is taken by value, so sorting leaves the caller's times in round order. With an even
// count this picks the upper middle: four values give index 2. main always supplies at least one
// value, because rounds is at least 1.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric or zero argument makes atoi return 0, which is raised to one round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  Mui::SetProgramFolder(KELMO_BIN_DIR "/");
  Mui::LoadMessages("RU");
  // The process id in the folder name keeps simultaneous runs from sharing database files.
  const auto folder = std::filesystem::temp_directory_path() / ("kelmo-bench-eventlog-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const TEventStore own(folder / "own.db");
  const TEventStore bare(folder / "bare.db");
  own.CreateDatabase();
  bare.CreateDatabase();

  const TDecodeInput input = FullRing();
  // These rows are decoded once and outside any timing, so the bare figure contains only SQLite's
  // own work.
  const std::vector<TEventRow> rows = TEventList::Fill(input, kCurrentYear).Rows;
  std::printf("999 events of family 1: decode, list and store against a bare SQLite insert, %d rounds\n", rounds);
  std::printf("%6s %12s %12s %8s\n", "round", "own ms", "bare ms", "ratio");
  std::vector<double> ownTimes, bareTimes;
  try {
    // Both warm-up runs are left out of the results.
    OwnPipeline(input, own);  // warm the caches of both
    BareInsert(bare.File(), rows);
    for (int round = 1; round <= rounds; ++round) {
      std::size_t produced = 0;
      ownTimes.push_back(Milliseconds([&] { produced = OwnPipeline(input, own); }));
      // The bare table is emptied before each timed insert so that every round inserts into the
      // same empty table.
      ClearBare(bare.File());
      bareTimes.push_back(Milliseconds([&] { BareInsert(bare.File(), rows); }));
      if (produced != rows.size()) {
        std::fprintf(stderr, "bench_eventlog: %zu rows instead of %zu\n", produced, rows.size());
        return 1;
      }
      std::printf("%6d %12.2f %12.2f %8.2f\n", round, ownTimes.back(), bareTimes.back(),
                  ownTimes.back() / bareTimes.back());
    }
  } catch (const TEventStoreError& error) {
    std::fprintf(stderr, "bench_eventlog: %s\n", error.what());
    return 1;
  }
  std::filesystem::remove_all(folder);
  std::printf("median: own %.2f ms, bare %.2f ms (goal: ratio at most 2.0)\n", Median(ownTimes), Median(bareTimes));
  // This ratio is the last line printed, own median over bare median.
  std::printf("ratio %.2f\n", Median(ownTimes) / Median(bareTimes));
  return 0;
}
