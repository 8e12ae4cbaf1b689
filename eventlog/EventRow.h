#pragma once

#include <cstdint>
#include <string>

namespace EventLog {

// One row of the event list: after a reading the number is the event's ring slot,
// after a query the row's position counted from 1.
struct TEventRow {
  int Number = 0;
  std::uint16_t Code = 0;
  std::string Date;  // "dd.mm.yy"
  std::string Time;  // "hh:mm:ss"
  std::string Event;
  std::string Range;
  std::string Detail;
  std::string Source;

  // "0x" and four upper-case hex digits.
  std::string CodeText() const;
  // Date and time as one column shows them: "31.12.15/23:59:07".
  std::string DateTimeText() const { return Date + "/" + Time; }
  bool operator==(const TEventRow&) const = default;
};

}  // namespace EventLog
