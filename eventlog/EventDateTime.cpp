/*
 * Builds the list texts of an event's date and time from its BCD bytes, checks them, and converts
 * them to and from the stored "YYYY-MM-DD" and "HH:MM:SS" forms. Parsing goes through SplitTriple
 * and Digits2, which give -1 for anything that is not two decimal digits, so each check needs only
 * Valid().
 */
#include "eventlog/EventDateTime.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace EventLog {

namespace {

constexpr int kCenturyWindow = 50;

std::string Hex2(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The high nibble comes first, then the low nibble, so 0x59 gives "59".
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// Two decimal digits at `offset`, or -1.
int Digits2(const std::string& text, size_t offset) {
  // A position past the end or a non-digit character gives -1 rather than an exception.
  if (offset + 2 > text.size()) return -1;
  const char high = text[offset], low = text[offset + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') return -1;
  return (high - '0') * 10 + (low - '0');
}

struct TTriple {
  int First = -1, Second = -1, Third = -1;
  bool Valid() const { return First >= 0 && Second >= 0 && Third >= 0; }
};

// "aa?bb?cc" with any separators: exactly eight characters.
TTriple SplitTriple(const std::string& text) {
  // Only the length and the digits at positions 0, 3 and 6 are checked; the separators at
  // positions 2 and 5 may be any character.
  if (text.size() != 8) return {};
  return {Digits2(text, 0), Digits2(text, 3), Digits2(text, 6)};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int FullYear(int twoDigitYear, int currentYear) {
  const int pivot = currentYear - kCenturyWindow;
  // With current year 2024 the pivot is 1974, so 80 gives 1980, while 15 first gives 1915, which
  // is below the pivot, and then 2015.
  int year = twoDigitYear + pivot / 100 * 100;
  if (year < pivot) year += 100;
  return year;
}

std::string Format(const char* pattern, int a, int b, int c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
  return buffer;
}

}  // namespace

std::string TEventDateTime::DateText(const TRawRecord& raw) {
  // Reads bytes 13, 14 and 15 in that order; the time below reads bytes 12, 11 and 10, the reverse
  // of their order in the record.
  return Hex2(raw[13]) + "." + Hex2(raw[14]) + "." + Hex2(raw[15]);
}

std::string TEventDateTime::TimeText(const TRawRecord& raw) {
  return Hex2(raw[12]) + ":" + Hex2(raw[11]) + ":" + Hex2(raw[10]);
}

int TEventDateTime::DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // A bad month returns 0, which makes any day check against it fail.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TEventDateTime::IsPlausibleDate(const std::string& dateText, int currentYear) {
  const TTriple date = SplitTriple(dateText);
  if (!date.Valid()) return false;
  const int day = date.First, month = date.Second, year = date.Third;
  // The comparison uses two digits: with current year 2024, year 14 passes at distance 10 and year
  // 13 fails at 11.
  if (std::abs(year - currentYear % 100) >= 11) return false;
  // Leap years are judged on the two digits alone, as the panel counts them.
  const int days = month == 2 ? (year % 4 == 0 ? 29 : 28) : DaysInMonth(month, 2001);
  return month >= 1 && month <= 12 && day >= 1 && day <= days;
}

bool TEventDateTime::IsValidTime(const std::string& timeText) {
  const TTriple time = SplitTriple(timeText);
  return time.Valid() && time.First <= 23 && time.Second < 60 && time.Third < 60;
}

TStoredDateTime TEventDateTime::ToStored(const std::string& dateText, const std::string& timeText,
                                         int currentYear) {
  const TTriple date = SplitTriple(dateText);
  const TTriple time = SplitTriple(timeText);
  const TStoredDateTime zero{kZeroDate, kZeroTime};
  if (!date.Valid() || !IsValidTime(timeText)) return zero;
  const int year = FullYear(date.Third, currentYear);
  // Unlike IsPlausibleDate, the leap year here comes from the full year, and a bad month fails
  // because DaysInMonth returns 0.
  if (date.First < 1 || date.First > DaysInMonth(date.Second, year)) return zero;
  return {Format("%04d-%02d-%02d", year, date.Second, date.First),
          Format("%02d:%02d:%02d", time.First, time.Second, time.Third)};
}

std::string TEventDateTime::DateFromStored(const std::string& stored) {
  // "YYYY-MM-DD"
  if (stored.size() != 10 || stored[4] != '-' || stored[7] != '-') return stored;
  // Keeps only the last two digits of the year: "2015-12-31" becomes "31.12.15".
  return stored.substr(8, 2) + "." + stored.substr(5, 2) + "." + stored.substr(2, 2);
}

std::string TEventDateTime::TimeFromStored(const std::string& stored) {
  // Stored times already read "HH:MM:SS".
  return stored;
}

int TEventDateTime::CurrentYear() {
  // The installer's calendar, not UTC: on New Year's night the two can differ.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r is the POSIX reentrant form and fills `local` without a shared buffer.
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace EventLog
