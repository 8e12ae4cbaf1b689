#pragma once

#include "link/DeviceDescriptor.h"
#include "link/SarvoTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace EventLog {

// A panel keeps its log as a ring of this many records of kRecordSize bytes.
constexpr int kRingSlots = 999;
constexpr std::size_t kRecordSize = 16;

// The record exactly as the panel stores it:
//   0-1 event code (little-endian; the high byte is the event group)
//   2-9 parameters, whose meaning depends on the family
//   10..15 seconds, minutes, hours, day, month, year within the century, each two BCD digits
using TRawRecord = std::array<std::uint8_t, kRecordSize>;

// One raw event of a reading.
struct EventElement {
  std::int32_t Number = 0;  // 1-based slot of the record in the panel's ring (1 to 999)
  TRawRecord Raw{};

  std::uint16_t Code() const { return static_cast<std::uint16_t>(Raw[0] | (Raw[1] << 8)); }
  std::uint8_t Group() const { return Raw[1]; }
  bool operator==(const EventElement&) const = default;
};

// A radio device the panel has registered.
struct RegDev {
  std::uint16_t Address = 0;
  std::uint16_t Type = 0;
  bool operator==(const RegDev&) const = default;
};

// Slots of TEventLogReading::Areas.
namespace Area {
constexpr int kEvents = 0;
constexpr int kNames = 1;
constexpr int kPartitionIndex = 2;
constexpr int kRingPointer = 3;
constexpr int kRegisteredDevices = 4;
constexpr int kExtra1 = 5;  // family 2 only, kept unparsed
constexpr int kExtra2 = 6;  // family 2 only: one zone-type byte per zone
constexpr int kCount = 7;
}  // namespace Area

// Everything one reading of a panel's event log holds, whatever its source (the panel's
// own event-log protocol, its configuration memory or a ".rrpt" file). The areas are the
// bytes as read; the other members are parsed from them.
struct TEventLogReading {
  // Device code, variant, major, minor and build. The major version is the event-log
  // family: 1 and 3 share one record layout, 2 and 5 each have their own.
  TDeviceDescriptor Descriptor;
  // Set when the panel identified itself with the newer 11-byte answer.
  bool NewProtocol = false;

  std::vector<EventElement> Events;  // oldest first
  // Partition names as the panel holds them: Windows-1251 bytes, not UTF-8.
  std::vector<std::string> Names;
  // For partition n (1-based) the 1-based position of its name in Names.
  std::vector<std::uint16_t> PartitionNameIndex;
  std::vector<RegDev> RegDevs;
  std::uint16_t RingPointer = 0;  // the ring slot the panel writes next
  std::array<std::optional<TSarvoTable>, Area::kCount> Areas;

  int Family() const { return Descriptor.Major; }
  std::size_t EventCount() const { return Events.size(); }
  const EventElement& EventAt(std::size_t index) const { return Events.at(index); }
  const TSarvoTable* AreaAt(int slot) const;

  // "31.12.15": the day, month and year bytes as two upper-case hex digits each, so BCD
  // shows as its digits and a byte that is not BCD as its hex digits ("3A").
  static std::string DateText(const EventElement& event, char separator = '.');
  // "23:59:07" from the hour, minute and second bytes, printed the same way.
  static std::string TimeText(const EventElement& event, char separator = ':');
  // "0x" and the event code as four upper-case hex digits.
  static std::string CodeText(const EventElement& event);
};

}  // namespace EventLog
