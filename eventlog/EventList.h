#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eventlog/DecodeInput.h"
#include "eventlog/EventRow.h"

namespace EventLog {

struct TEventListFill {
  std::vector<TEventRow> Rows;
  // 361 when some event's date or time failed the checks (to be shown once), else 0.
  int WarningMessage = 0;
  // Numbers of the events whose texts were left empty because the record was malformed.
  std::vector<int> MalformedEvents;
};

// The event list's rows from a reading, one per event in reading order.
class TEventList {
 public:
  // Called with the progress position (50 to 100).
  using TProgress = std::function<void(int position)>;

  static TEventListFill Fill(const TDecodeInput& input, int currentYear, const TProgress& progress = {});
  // Sorts as a click on list column `column` does: column 0 by number, the others
  // (1 code, 2 date/time, 3 event, 4 range, 5 detail, 6 source) as text without
  // regard to case, ascending. Equal rows keep their order.
  static void Sort(std::vector<TEventRow>& rows, int column);
  // Lower case of ASCII and Cyrillic letters in a UTF-8 text.
  static std::string FoldCase(const std::string& text);
  static constexpr int kInvalidDateMessage = 361;
};

}  // namespace EventLog
