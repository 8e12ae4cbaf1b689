#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eventlog/EventFields.h"
#include "link/SarvoTable.h"

namespace EventLog {

// A radio device registered in the panel, as the decoder looks it up by address.
struct TRegisteredDevice {
  std::uint16_t Address = 0;
  std::uint16_t Type = 0;
};

// One raw event of a reading with the 1-based number of its ring slot.
struct TNumberedRecord {
  int Number = 0;
  TRawRecord Raw{};
};

// What decoding needs from a reading: its family, the look-up areas and the events.
// Names are UTF-8.
struct TDecodeInput {
  int Family = 0;
  std::vector<std::string> Names;
  std::vector<std::uint16_t> PartitionNameIndex;
  std::vector<TRegisteredDevice> RegDevs;
  // Zone types of the panel (family 2 only); empty when the reading has none.
  TSarvoTable ZoneTypes;
  std::vector<TNumberedRecord> Events;
};

}  // namespace EventLog
