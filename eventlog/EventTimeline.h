#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "eventlog/EventKind.h"
#include "eventlog/EventRow.h"

namespace EventLog {

// One interval of the timeline with its events counted by kind.
struct TTimelineInterval {
  std::string Key;    // "YYYY-MM-DD", or "YYYY-MM-DD HH" when counting per hour
  std::string Label;  // "31.12.15", or "31.12.15 23:00"
  std::array<int, kEventKinds.size()> Counts{};

  int Total() const;
};

// The shown events counted per day, or per hour when they span at most two days.
// Only intervals holding events appear, oldest first; an event whose date does not
// convert counts under the zero date, so the totals always equal the events given.
class TEventTimeline {
 public:
  enum class TStep { Day, Hour };

  TEventTimeline() = default;
  TEventTimeline(const std::vector<TEventRow>& rows, int currentYear);

  TStep Step() const { return step_; }
  const std::vector<TTimelineInterval>& Intervals() const { return intervals_; }
  int Total() const;
  // The events of `rows` falling into interval `index`; none for an index out of range.
  std::vector<TEventRow> RowsIn(std::size_t index, const std::vector<TEventRow>& rows) const;

 private:
  std::string KeyOf(const TEventRow& row) const;
  static bool SpansAtMostTwoDays(const std::vector<std::string>& storedDates);

  TStep step_ = TStep::Day;
  int currentYear_ = 0;
  std::vector<TTimelineInterval> intervals_;
};

}  // namespace EventLog
