// The HTML and spreadsheet reports, read back by independent parsers.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "EventTestSupport.h"
#include "eventlog/HtmlReport.h"
#include "eventlog/XlsxReport.h"

namespace {

using namespace EventLogTest;
using EventLog::THtmlReport;
using EventLog::TEventRow;
using EventLog::TXlsxReport;

// Turns each pair of hex digits back into one byte, e.g. "4869" gives "Hi". A trailing odd digit
// is dropped by the i + 1 bound.
std::string Unhex(const std::string& hex) {
  std::string text;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return text;
}

// Lines of the report reader for one file.
std::vector<std::string> ReadBack(const char* kind, const std::filesystem::path& file) {
  // Runs the reader script through the shell with the report kind ("html" or "xlsx") and the path.
  // The path is single-quoted so that spaces in it stay one argument.
  const std::string command =
      std::string(KELMO_PYTHON3) + " " + KELMO_REPORT_READER + " " + kind + " '" + file.string() + "'";
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  // If the shell cannot be started, an empty list comes back, and the comparisons that follow then
  // fail.
  if (!pipe) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  // A nonzero exit status of the reader fails the test, but the lines read so far are still
  // returned for the other checks.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return lines;
}

// Keeps only the "CELL " lines, decoded and in order. The other facts the reader prints (TAG, ROW,
// HEADER, WIDTH) are checked directly against the raw lines.
std::vector<std::string> Cells(const std::vector<std::string>& lines) {
  std::vector<std::string> cells;
  for (const std::string& line : lines)
    if (line.rfind("CELL ", 0) == 0) cells.push_back(Unhex(line.substr(5)));
  return cells;
}

// Two rows whose texts hold markup, quotes, ampersands and Cyrillic. The second row's "A&amp;B"
// must come back literally, not as "A&B", so the report may not leave entities unescaped.
std::vector<TEventRow> HostileRows() {
  TEventRow first;
  first.Number = 998;
  first.Code = 0x1110;
  first.Date = "31.12.15";
  first.Time = "23:59:07";
  first.Event = "<script>alert(1)</script>";
  first.Range = "Склад & <Офис>";
  first.Detail = "\"quoted\" 'single'";
  first.Source = "</td></tr></table><b>";
  TEventRow second = first;
  second.Number = 1;
  second.Event = "Пожар";
  second.Range = "A&amp;B";
  second.Detail = "";
  second.Source = "РПД 5";
  return {first, second};
}

// Builds the cells the reader must report: the column captions first, then each row's cells as
// TReportColumns::Cells renders them.
std::vector<std::string> ExpectedCells(const std::vector<TEventRow>& rows) {
  const EventLog::TReportColumns columns;
  std::vector<std::string> cells(columns.Captions.begin(), columns.Captions.end());
  for (const TEventRow& row : rows)
    for (const std::string& cell : EventLog::TReportColumns::Cells(row)) cells.push_back(cell);
  return cells;
}

class ReportExport : public CatalogueFixture {
 protected:
  void SetUp() override { UseShippedCatalogue(); }
  TempFolder folder;
};

}  // namespace

TEST_F(ReportExport, HtmlShowsHostileTextsAsText) {
  const auto rows = HostileRows();
  const std::string stamp = "31.12.2015 23:59:07";
  const auto target = folder.Path() / THtmlReport::FileName(stamp);
  const auto css = folder.Path() / "source.css";
  std::ofstream(css) << "td { color: black; }";
  std::string error;
  // Write copies the given stylesheet beside the report as report.css, and the page links it by
  // that name, as checked below.
  ASSERT_TRUE(THtmlReport::Write(target, THtmlReport::Build(rows, stamp), css, error)) << error;

  const auto lines = ReadBack("html", target);
  EXPECT_EQ(Cells(lines), ExpectedCells(rows));
  // A script or b element in the parsed page would mean that a row text went out as markup.
  for (const std::string& line : lines) {
    EXPECT_NE(line, "TAG script");
    EXPECT_NE(line, "TAG b");
  }
  std::ifstream in(target, std::ios::binary);
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("<link rel=\"stylesheet\" type=\"text/css\" href=\"report.css\"/>\r\n"), std::string::npos);
  EXPECT_NE(html.find("<title>" + Mui::MessageText(267) + stamp + "</title>\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "report.css"));
}

TEST_F(ReportExport, HtmlOfAnEmptyListHasTheHeaderOnly) {
  const auto target = folder.Path() / "empty.htm";
  std::string error;
  // An empty stylesheet path is accepted, and an empty row list still yields the caption row.
  ASSERT_TRUE(THtmlReport::Write(target, THtmlReport::Build({}, "01.01.2016 00:00:00"), {}, error)) << error;
  EXPECT_EQ(Cells(ReadBack("html", target)), ExpectedCells({}));
}

TEST_F(ReportExport, FileNamesHoldNoSeparators) {
  // Dots, spaces, slashes, backslashes and colons all become underscores, e.g. "31.12.2015
  // 23:59:07" gives "31_12_2015_23_59_07.htm".
  EXPECT_EQ(THtmlReport::FileName("31.12.2015 23:59:07"), "31_12_2015_23_59_07.htm");
  EXPECT_EQ(THtmlReport::FileName("12/31/2015 11:59:07 PM"), "12_31_2015_11_59_07_PM.htm");
  EXPECT_EQ(THtmlReport::FileName("2015\\12\\31"), "2015_12_31.htm");
}

TEST_F(ReportExport, AnExistingStyleSheetIsKept) {
  // A report.css already in the target folder must survive a write that is given a different
  // source stylesheet.
  std::ofstream(folder.Path() / "report.css") << "mine";
  const auto css = folder.Path() / "source.css";
  std::ofstream(css) << "shipped";
  std::string error;
  ASSERT_TRUE(THtmlReport::Write(folder.Path() / "r.htm", THtmlReport::Build({}, "s"), css, error));
  std::ifstream in(folder.Path() / "report.css");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "mine");
}

TEST_F(ReportExport, XlsxHoldsTheRowsWithABoldBorderedHeader) {
  const auto rows = HostileRows();
  const auto target = folder.Path() / "events.xlsx";
  std::string error;
  ASSERT_TRUE(TXlsxReport::Write(target, rows, error)) << error;

  const auto lines = ReadBack("xlsx", target);
  EXPECT_EQ(Cells(lines), ExpectedCells(rows));
  // Three ROW lines: the caption row plus the two data rows.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ROW"), 3);
  std::vector<std::string> expectedFacts;
  for (const char* column : {"A", "B", "C", "D", "E", "F"})
    expectedFacts.push_back(std::string("HEADER ") + column + " 1 medium");
  for (const std::string& fact : expectedFacts) EXPECT_NE(std::find(lines.begin(), lines.end(), fact), lines.end()) << fact;
  // Widths are the list's pixels / 5; the spreadsheet adds its own padding to each.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("WIDTH ", 0) == 0; }), 6);
  // Column A must come out near 6 and the other five near 21; the tolerance of 1 absorbs the
  // padding the spreadsheet adds.
  for (const std::string& line : lines)
    if (line.rfind("WIDTH A ", 0) == 0)
      EXPECT_NEAR(std::stod(line.substr(8)), 6.0, 1.0) << line;
    else if (line.rfind("WIDTH ", 0) == 0)
      EXPECT_NEAR(std::stod(line.substr(8)), 21.0, 1.0) << line;
}

TEST_F(ReportExport, XlsxOfAnEmptyListHasTheCaptionsOnly) {
  const auto target = folder.Path() / "empty.xlsx";
  std::string error;
  ASSERT_TRUE(TXlsxReport::Write(target, {}, error)) << error;
  EXPECT_EQ(Cells(ReadBack("xlsx", target)), ExpectedCells({}));
}

TEST_F(ReportExport, AReportThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
  std::string error;
  // Writing into a folder that does not exist fails, and the error starts with message 274 and
  // names the path.
  EXPECT_FALSE(TXlsxReport::Write(folder.Path() / "missing" / "events.xlsx", HostileRows(), error));
  EXPECT_EQ(error.rfind(Mui::MessageText(274), 0), 0u) << error;
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  const auto existing = folder.Path() / "events.htm";
  std::ofstream(existing) << "old";
  // With the folder read-only, replacing a file in it must fail and leave "old" in place. Root
  // ignores the permission, so for root only the final content is compared against whichever
  // result Write gave.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool written = THtmlReport::Write(existing, "new", {}, error);
  // Full access is restored before any check, so that TempFolder can still remove the folder
  // whatever the checks find.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  if (::geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
  }
  std::ifstream in(existing);
  std::string text;
  in >> text;
  EXPECT_EQ(text, written ? "new" : "old");
}
