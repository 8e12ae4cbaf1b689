/*
 * Saves the event list as an .xlsx file. Write hands AtomicFile::WriteThrough a lambda that
 * receives a temporary path, builds a workbook there with libxlsxwriter and fills one worksheet
 * through WriteSheet. On failure the cause the lambda reports is prefixed with catalogue message
 * 274 by Failure.
 */
#include "eventlog/XlsxReport.h"

#include <xlsxwriter.h>

#include "common/AtomicFile.h"
#include "eventlog/EventTexts.h"

namespace EventLog {

namespace {

void WriteSheet(lxw_workbook* workbook, std::span<const TEventRow> rows, const TReportColumns& columns) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* header = workbook_add_format(workbook);
  format_set_bold(header);
  format_set_border(header, LXW_BORDER_MEDIUM);
  for (lxw_col_t column = 0; column < TReportColumns::kCount; ++column) {
    // Pixel widths are divided by 5 with truncation, so 105 becomes 21 and 34 becomes 6.
    worksheet_set_column(sheet, column, column, TXlsxReport::ColumnWidth(columns.Widths[column]), nullptr);
    worksheet_write_string(sheet, 0, column, columns.Captions[column].c_str(), header);
  }
  // Row 0 holds the captions, so data starts at row 1.
  lxw_row_t sheetRow = 1;
  for (const TEventRow& row : rows) {
    const auto cells = TReportColumns::Cells(row);
    for (lxw_col_t column = 0; column < cells.size(); ++column)
      worksheet_write_string(sheet, sheetRow, column, cells[column].c_str(), nullptr);
    ++sheetRow;
  }
}

std::string Failure(const std::string& cause) {
  const std::string message = TEventTexts::Message(TXlsxReport::kWriteErrorMessage);
  // If the catalogue entry is empty, only the cause is reported.
  return message.empty() ? cause : message + " " + cause;
}

}  // namespace

bool TXlsxReport::Write(const std::filesystem::path& target, std::span<const TEventRow> rows, std::string& error,
                        const TReportColumns& columns) {
  // libxlsxwriter writes the file by name: it fills the save's temporary beside the
  // target, which then replaces the target in one step.
  const auto produce = [&](const std::filesystem::path& temporary, std::string& cause) {
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (!workbook) {
      // Messages name the target rather than the temporary the user never sees.
      cause = "Cannot create the workbook \"" + target.string() + "\"";
      return false;
    }
    WriteSheet(workbook, rows, columns);
    // The file is written only when the workbook is closed, so write errors show up here.
    const lxw_error closed = workbook_close(workbook);
    if (closed == LXW_NO_ERROR) return true;
    cause = "Cannot write \"" + target.string() + "\": " + lxw_strerror(closed);
    return false;
  };
  std::string cause;
  if (!kelmo::AtomicFile::WriteThrough(target, produce, &cause, kelmo::NewFileAccess::Shared)) {
    error = Failure(cause);
    return false;
  }
  return true;
}

}  // namespace EventLog
