/*
 * Produces the event list as an HTML page held in a string. Build escapes the catalogue title plus
 * the stamp once and uses it for both title and heading, then writes a caption row and one row per
 * event from TReportColumns::Cells. Stamp formats a time, and FileName turns such a stamp into a
 * report file name. Write stores the page with AtomicFile and then, only if the report folder
 * holds no sheet yet, copies the style sheet beside it.
 */
#include "eventlog/HtmlReport.h"

#include <ctime>

#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"
#include "eventlog/EventTexts.h"

namespace EventLog {

namespace {

constexpr const char* kEol = "\r\n";
// The shipped sheet is a few kilobytes; anything near this is not a style sheet.
constexpr std::uintmax_t kMaxStyleSheet = 1u << 20;

// Every cell text goes through Escape, so event texts cannot add markup.
std::string Cell(const char* cssClass, int width, const std::string& text) {
  return std::string("<td class=") + cssClass + " style=\"width:" + std::to_string(width) + "px;\">" +
         THtmlReport::Escape(text) + "</td>" + kEol;
}

// The number column is narrow, the text columns wide.
int CellWidth(size_t column) { return column == 0 ? 80 : 200; }

// Bytes of 0x80 and above pass, so UTF-8 letters survive. For example, "31.12.2015 23:59:58"
// becomes "31_12_2015_23_59_58".
bool IsFileNameSafe(char c) {
  return c != ' ' && c != '.' && c != ':' && c != '/' && c != '\\' && c != '*' && c != '?' && c != '"' &&
         c != '<' && c != '>' && c != '|' && static_cast<unsigned char>(c) >= 0x20;
}

}  // namespace

// A single pass over the input, so an existing "&lt;" becomes "&amp;lt;" rather than being left
// alone. For example, "a<b" gives "a&lt;b".
std::string THtmlReport::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string THtmlReport::Build(std::span<const TEventRow> rows, const std::string& stamp,
                               const TReportColumns& columns) {
  const std::string title = Escape(TEventTexts::Message(kTitleMessage) + stamp);
  std::string html;
  html += std::string("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") + kEol;
  html += std::string("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + kStyleSheet + "\"/>" + kEol;
  html += std::string("<html>") + kEol + "<head>" + kEol;
  // Declared so that browsers do not guess the encoding of the Cyrillic texts.
  html += std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") + kEol;
  html += "<title>" + title + "</title>" + kEol;
  html += std::string("</head>") + kEol + "<body>" + kEol;
  html += "<h1>" + title + "</h1>" + kEol;
  html += std::string("<table>") + kEol;
  for (size_t column = 0; column < TReportColumns::kCount; ++column)
    html += Cell("tableTitle", CellWidth(column), columns.Captions[column]);
  html += std::string("<tr>") + kEol;
  for (const TEventRow& row : rows) {
    const auto cells = TReportColumns::Cells(row);
    for (size_t column = 0; column < cells.size(); ++column) html += Cell("tableBody", CellWidth(column), cells[column]);
    html += std::string("<tr>") + kEol;
  }
  html += std::string("</table>") + kEol + "</body>" + kEol + "</html>" + kEol;
  return html;
}

std::string THtmlReport::Stamp(std::chrono::system_clock::time_point when) {
  const std::time_t time = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // localtime_r fills the caller's struct, so concurrent calls do not share a buffer.
  localtime_r(&time, &local);
  char text[32];
  // The formatted stamp is 19 characters, which fits the 32-byte buffer with its terminator.
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
  return text;
}

std::string THtmlReport::FileName(const std::string& stamp) {
  std::string name = stamp;
  for (char& c : name)
    if (!IsFileNameSafe(c)) c = '_';
  return name + ".htm";
}

bool THtmlReport::Write(const std::filesystem::path& target, const std::string& content,
                        const std::filesystem::path& styleSheet, std::string& error) {
  // If the report cannot be written, the style sheet is not touched.
  if (!kelmo::AtomicFile::Write(target, content, &error)) return false;
  const auto besideReport = target.parent_path() / kStyleSheet;
  std::error_code ignored;
  // The user's own style sheet in the report folder is never replaced. A copy that
  // cannot be made leaves the report unstyled, never a half-written sheet.
  if (styleSheet.empty() || std::filesystem::exists(besideReport, ignored)) return true;
  // Whether this copy succeeds does not change the result, which is already true once the report
  // is written.
  if (const auto sheet = kelmo::BoundedFileReader::Read(styleSheet, kMaxStyleSheet))
    kelmo::AtomicFile::Write(besideReport, *sheet, nullptr, kelmo::NewFileAccess::Shared);
  return true;
}

}  // namespace EventLog
