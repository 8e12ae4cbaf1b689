#pragma once

#include <functional>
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
  static constexpr int kInvalidDateMessage = 361;
};

}  // namespace EventLog
