#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eventlog/EventLogReading.h"
#include "link/SarvoTable.h"

namespace EventLog {

// What decoding needs from a reading: its family, the look-up areas and the
// events, with the partition names as UTF-8.
struct TDecodeInput {
  int Family = 0;
  std::vector<std::string> Names;
  std::vector<std::uint16_t> PartitionNameIndex;
  std::vector<RegDev> RegDevs;
  // Zone types of the panel (family 2 only); empty when the reading has none.
  TSarvoTable ZoneTypes;
  std::vector<EventElement> Events;

  static TDecodeInput FromReading(const TEventLogReading& reading);
};

}  // namespace EventLog
