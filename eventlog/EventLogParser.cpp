/*
 * Decodes the raw bytes of a reading's areas into its lists: names, partition-name indexes,
 * registered devices, the ring pointer and the events in order. ParseAreas applies each parser
 * only to the areas present. It reads the ring pointer before the events, because BuildEvents
 * needs the pointer to find the oldest record.
 */
#include "eventlog/EventLogParser.h"

#include <algorithm>

namespace EventLog {

std::vector<std::string> TEventLogParser::ParseNames(const TSarvoTable& area) {
  std::vector<std::string> names;
  const auto& bytes = area.Bytes();
  std::size_t start = 0;
  while (start < bytes.size()) {
    // When no zero follows, `end` is the end of the area, so the last text runs to it. `start`
    // then goes past the size and the loop stops.
    const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), 0);
    names.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), end);
    // Moves one byte past the zero. For example, bytes 'A',0,0 give the texts "A" and "", then
    // `start` reaches 3 and the loop ends.
    start = static_cast<std::size_t>(end - bytes.begin()) + 1;
  }
  return names;
}

std::vector<std::uint16_t> TEventLogParser::ParsePartitionIndex(const TSarvoTable& area) {
  std::vector<std::uint16_t> values;
  const auto& bytes = area.Bytes();
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    values.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return values;
}

std::vector<RegDev> TEventLogParser::ParseRegDevs(const TSarvoTable& area, int entrySize) {
  std::vector<RegDev> devices;
  // Any other entry size gives an empty list.
  if (entrySize != 2 && entrySize != 3) return devices;
  const auto& bytes = area.Bytes();
  const auto step = static_cast<std::size_t>(entrySize);
  // Only whole entries are read; for example, 7 bytes with entry size 3 give two devices.
  for (std::size_t i = 0; i + step <= bytes.size(); i += step) {
    RegDev device;
    device.Address = bytes[i];
    device.Type = entrySize == 2 ? bytes[i + 1] : static_cast<std::uint16_t>(bytes[i + 1] | (bytes[i + 2] << 8));
    devices.push_back(device);
  }
  return devices;
}

int TEventLogParser::RegDevEntrySize(int family) { return family == 2 ? 3 : 2; }

std::uint16_t TEventLogParser::ParseRingPointer(const TSarvoTable& area) {
  if (area.Size() < 2) return 0;
  return static_cast<std::uint16_t>(area[0] | (area[1] << 8));
}

std::vector<EventElement> TEventLogParser::BuildEvents(const TSarvoTable& events, std::uint16_t ringPointer) {
  const std::size_t count = events.Bytes().size() / kRecordSize;
  const std::size_t pointer = ringPointer;
  // Only a ring of exactly kRingSlots records, with a pointer inside it, counts as wrapped. Any
  // other count is read in slot order starting from slot 0.
  const bool wrapped = count == static_cast<std::size_t>(kRingSlots) && pointer < count;
  std::vector<EventElement> list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // For example, with 999 records and pointer 10, the list runs from slot 10 to slot 998 and
    // then from slot 0 to slot 9.
    const std::size_t slot = wrapped ? (pointer + i) % count : i;
    EventElement event;
    // The number is 1-based: slot 0 becomes event 1.
    event.Number = static_cast<std::int32_t>(slot % static_cast<std::size_t>(kRingSlots)) + 1;
    std::copy_n(events.Bytes().begin() + static_cast<std::ptrdiff_t>(slot * kRecordSize), kRecordSize,
                event.Raw.begin());
    list.push_back(event);
  }
  return list;
}

void TEventLogParser::ParseAreas(TEventLogReading& reading) {
  if (const TSarvoTable* names = reading.AreaAt(Area::kNames)) reading.Names = ParseNames(*names);
  if (const TSarvoTable* index = reading.AreaAt(Area::kPartitionIndex))
    reading.PartitionNameIndex = ParsePartitionIndex(*index);
  if (const TSarvoTable* pointer = reading.AreaAt(Area::kRingPointer)) reading.RingPointer = ParseRingPointer(*pointer);
  if (const TSarvoTable* devices = reading.AreaAt(Area::kRegisteredDevices))
    reading.RegDevs = ParseRegDevs(*devices, RegDevEntrySize(reading.Family()));
  if (const TSarvoTable* events = reading.AreaAt(Area::kEvents))
    reading.Events = BuildEvents(*events, reading.RingPointer);
}

}  // namespace EventLog
