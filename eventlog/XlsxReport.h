#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "eventlog/EventRow.h"
#include "eventlog/ReportColumns.h"

namespace EventLog {

// The event list as an .xlsx workbook: captions in row 1 (bold, medium border),
// one row per list row below, column widths from the list's.
class TXlsxReport {
 public:
  static constexpr int kWriteErrorMessage = 274;

  // Writes in one step: a failure leaves an existing file as it was. False with
  // `error` holding message 274 and the cause.
  static bool Write(const std::filesystem::path& target, std::span<const TEventRow> rows, std::string& error,
                    const TReportColumns& columns = {});
  // Width of a spreadsheet column for a list column of `pixels`.
  static int ColumnWidth(int pixels) { return pixels / 5; }
};

}  // namespace EventLog
