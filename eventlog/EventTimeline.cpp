/*
 * Counts event rows per day, or per hour when all their dates fall on one day or two adjacent
 * days. The constructor first turns every row's date into a stored "YYYY-MM-DD" using the given
 * current year and picks the step from the earliest and latest of those dates. Only then does it
 * key each row through KeyOf, which reads that step. Keys are kept in an ordered map, so the
 * intervals come out sorted by key, which for these key forms is oldest first. RowsIn recomputes
 * the same keys to pick out one interval's rows.
 */
#include "eventlog/EventTimeline.h"

#include <algorithm>
#include <map>

#include "eventlog/EventDateTime.h"

namespace EventLog {

namespace {

// Days since 1970-01-01 of a stored "YYYY-MM-DD" date (proleptic Gregorian calendar).
long DayNumber(const std::string& stored) {
  // Moves January and February to the end of the previous year so that a leap day is the last day
  // of the shifted year. For 1970-01-01 the year becomes 1969, era 4, yearOfEra 369, dayOfYear 306
  // and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  int year = std::stoi(stored.substr(0, 4));
  const int month = std::stoi(stored.substr(5, 2));
  const int day = std::stoi(stored.substr(8, 2));
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::string LabelOf(const std::string& key) {
  std::string label = TEventDateTime::DateFromStored(key.substr(0, 10));
  // An hour key such as "2015-12-31 23" holds the hour at characters 11 and 12, which gives the
  // ":00" label.
  if (key.size() > 10) label += " " + key.substr(11, 2) + ":00";
  return label;
}

}  // namespace

int TTimelineInterval::Total() const {
  int total = 0;
  for (int count : Counts) total += count;
  return total;
}

TEventTimeline::TEventTimeline(const std::vector<TEventRow>& rows, int currentYear) : currentYear_(currentYear) {
  std::vector<std::string> dates;
  dates.reserve(rows.size());
  for (const TEventRow& row : rows) dates.push_back(TEventDateTime::ToStored(row.Date, row.Time, currentYear).Date);
  // Must come before any KeyOf call, because KeyOf reads step_.
  step_ = SpansAtMostTwoDays(dates) ? TStep::Hour : TStep::Day;

  std::map<std::string, TTimelineInterval> byKey;
  for (const TEventRow& row : rows) {
    // The first row of a key creates its interval with all counts at zero.
    TTimelineInterval& interval = byKey[KeyOf(row)];
    ++interval.Counts[static_cast<std::size_t>(EventKindOf(row.Code))];
  }
  for (auto& [key, interval] : byKey) {
    interval.Key = key;
    interval.Label = LabelOf(key);
    intervals_.push_back(std::move(interval));
  }
}

int TEventTimeline::Total() const {
  int total = 0;
  for (const TTimelineInterval& interval : intervals_) total += interval.Total();
  return total;
}

std::vector<TEventRow> TEventTimeline::RowsIn(std::size_t index, const std::vector<TEventRow>& rows) const {
  std::vector<TEventRow> inside;
  if (index >= intervals_.size()) return inside;
  const std::string& key = intervals_[index].Key;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(inside),
               [&](const TEventRow& row) { return KeyOf(row) == key; });
  return inside;
}

std::string TEventTimeline::KeyOf(const TEventRow& row) const {
  const TStoredDateTime stored = TEventDateTime::ToStored(row.Date, row.Time, currentYear_);
  if (step_ == TStep::Day) return stored.Date;
  // An hour key is the date, a blank and the first two characters of the stored time.
  return stored.Date + " " + stored.Time.substr(0, 2);
}

bool TEventTimeline::SpansAtMostTwoDays(const std::vector<std::string>& storedDates) {
  // With no rows the step stays per day.
  if (storedDates.empty()) return false;
  // Stored dates compare as text in calendar order. For 2015-12-31 and 2016-01-01 the difference
  // is 1, so the step is per hour.
  const auto [first, last] = std::minmax_element(storedDates.begin(), storedDates.end());
  return DayNumber(*last) - DayNumber(*first) <= 1;
}

}  // namespace EventLog
