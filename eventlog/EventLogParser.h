#pragma once

#include "eventlog/EventLogReading.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EventLog {

// Turns the areas of a reading into its lists. Every parser reads only inside the area
// it is given, whatever sizes the panel or a file claimed.
class TEventLogParser {
 public:
  // Texts separated by zero bytes; two zeros in a row give an empty text, a zero at the
  // very end starts no further text. The bytes stay Windows-1251.
  static std::vector<std::string> ParseNames(const TSarvoTable& area);
  // 16-bit little-endian values; an odd last byte is ignored.
  static std::vector<std::uint16_t> ParsePartitionIndex(const TSarvoTable& area);
  // Entries of 2 bytes (address, type) or 3 bytes (address, 16-bit type).
  static std::vector<RegDev> ParseRegDevs(const TSarvoTable& area, int entrySize);
  // The registered-device entry size of a family: 3 for family 2, else 2.
  static int RegDevEntrySize(int family);
  // The first two bytes of the ring-pointer area; 0 when the area is shorter.
  static std::uint16_t ParseRingPointer(const TSarvoTable& area);

  // The events of the ring area, oldest first. A full ring (exactly 999 records) with a
  // pointer inside it has wrapped: it starts at the pointer's slot. Each event keeps the
  // 1-based number of its slot. A trailing partial record is ignored.
  static std::vector<EventElement> BuildEvents(const TSarvoTable& events, std::uint16_t ringPointer);

  // Fills the lists of `reading` from the areas it holds (those it lacks stay empty),
  // then builds the events.
  static void ParseAreas(TEventLogReading& reading);
};

}  // namespace EventLog
