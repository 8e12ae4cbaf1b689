#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>

#include "eventlog/EventRow.h"
#include "eventlog/ReportColumns.h"

namespace EventLog {

// The HTML report of the event list, styled by "report.css" beside it.
class THtmlReport {
 public:
  static constexpr const char* kStyleSheet = "report.css";
  static constexpr int kTitleMessage = 267;

  // Every text is HTML-escaped; lines end in CR LF.
  static std::string Build(std::span<const TEventRow> rows, const std::string& stamp,
                           const TReportColumns& columns = {});
  // "dd.mm.yyyy hh:mm:ss" in local time.
  static std::string Stamp(std::chrono::system_clock::time_point when);
  // The stamp with every character a file name may not hold (blank, ".", ":", "/", ...) as "_", then ".htm".
  static std::string FileName(const std::string& stamp);
  // Writes the report in one step (a failed write leaves an existing file as it
  // was) and copies `styleSheet` beside it when the report's folder has none.
  // False with `error` naming the cause.
  static bool Write(const std::filesystem::path& target, const std::string& content,
                    const std::filesystem::path& styleSheet, std::string& error);

  static std::string Escape(const std::string& text);
};

}  // namespace EventLog
