#pragma once

#include <string>

#include "eventlog/EventFields.h"

namespace EventLog {

// A date and time as the event database keeps them: "YYYY-MM-DD" and "HH:MM:SS",
// which sort and compare as texts.
struct TStoredDateTime {
  std::string Date;
  std::string Time;
};

// The date and time texts of events and their conversions. Texts use the
// Russian regional separators: "31.12.15" and "23:59:07".
class TEventDateTime {
 public:
  // Each BCD byte as two upper-case hex digits, so a byte that is not BCD shows
  // as it is ("3A").
  static std::string DateText(const TRawRecord& raw);
  static std::string TimeText(const TRawRecord& raw);

  // The list's plausibility checks: a real day of a real month within ten years
  // of `currentYear`, and a time of day.
  static bool IsPlausibleDate(const std::string& dateText, int currentYear);
  static bool IsValidTime(const std::string& timeText);

  // A date and time text pair as stored values; a pair that does not convert
  // becomes the zero date-time, 30.12.1899 00:00:00. Two-digit years fall in the
  // hundred years starting 50 years before `currentYear`.
  static TStoredDateTime ToStored(const std::string& dateText, const std::string& timeText, int currentYear);
  // Stored values back as list texts ("dd.mm.yy", "hh:mm:ss"); texts that are not
  // stored values are returned unchanged.
  static std::string DateFromStored(const std::string& stored);
  static std::string TimeFromStored(const std::string& stored);

  static int CurrentYear();
  static int DaysInMonth(int month, int year);

  static constexpr const char* kZeroDate = "1899-12-30";
  static constexpr const char* kZeroTime = "00:00:00";
};

}  // namespace EventLog
