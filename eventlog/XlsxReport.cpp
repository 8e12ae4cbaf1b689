#include "eventlog/XlsxReport.h"

#include <xlsxwriter.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "common/AtomicFile.h"
#include "eventlog/EventTexts.h"

namespace EventLog {

namespace {

// libxlsxwriter needs a file name of its own; the result is moved into place afterwards.
class TScratchFile {
 public:
  TScratchFile() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("kelmo-xlsx-" + std::to_string(random()) + std::to_string(random()) + ".xlsx");
  }
  ~TScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteSheet(lxw_workbook* workbook, std::span<const TEventRow> rows, const TReportColumns& columns) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* header = workbook_add_format(workbook);
  format_set_bold(header);
  format_set_border(header, LXW_BORDER_MEDIUM);
  for (lxw_col_t column = 0; column < TReportColumns::kCount; ++column) {
    worksheet_set_column(sheet, column, column, TXlsxReport::ColumnWidth(columns.Widths[column]), nullptr);
    worksheet_write_string(sheet, 0, column, columns.Captions[column].c_str(), header);
  }
  lxw_row_t sheetRow = 1;
  for (const TEventRow& row : rows) {
    const auto cells = TReportColumns::Cells(row);
    for (lxw_col_t column = 0; column < cells.size(); ++column)
      worksheet_write_string(sheet, sheetRow, column, cells[column].c_str(), nullptr);
    ++sheetRow;
  }
}

bool ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

std::string Failure(const std::string& cause) {
  const std::string message = TEventTexts::Message(TXlsxReport::kWriteErrorMessage);
  return message.empty() ? cause : message + " " + cause;
}

}  // namespace

bool TXlsxReport::Write(const std::filesystem::path& target, std::span<const TEventRow> rows, std::string& error,
                        const TReportColumns& columns) {
  const TScratchFile scratch;
  lxw_workbook* workbook = workbook_new(scratch.Path().c_str());
  if (!workbook) {
    error = Failure("Cannot create \"" + scratch.Path().string() + "\"");
    return false;
  }
  WriteSheet(workbook, rows, columns);
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) {
    error = Failure(std::string("Cannot write the workbook: ") + lxw_strerror(closed));
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(scratch.Path(), bytes)) {
    error = Failure("Cannot read back \"" + scratch.Path().string() + "\"");
    return false;
  }
  std::string cause;
  if (!kelmo::AtomicFile::Write(target, bytes, &cause)) {
    error = Failure(cause);
    return false;
  }
  return true;
}

}  // namespace EventLog
