#pragma once

#include <array>
#include <string>

#include "eventlog/EventRow.h"

namespace EventLog {

// The exported columns of the event list: the number and the five texts (the
// code column is not exported), with their captions and widths in pixels.
struct TReportColumns {
  static constexpr size_t kCount = 6;
  std::array<std::string, kCount> Captions{"№", "Дата/Время", "Событие", "Область действия",
                                          "Детализация события", "Источник события"};
  std::array<int, kCount> Widths{34, 105, 105, 105, 105, 105};

  static std::array<std::string, kCount> Cells(const TEventRow& row) {
    return {std::to_string(row.Number), row.DateTimeText(), row.Event, row.Range, row.Detail, row.Source};
  }
};

}  // namespace EventLog
