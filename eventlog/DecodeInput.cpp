#include "eventlog/DecodeInput.h"

#include "common/Cp1251Codec.h"

namespace EventLog {

TDecodeInput TDecodeInput::FromReading(const TEventLogReading& reading) {
  TDecodeInput input;
  input.Family = reading.Family();
  // The panel keeps its names in Windows-1251; every text of the program is UTF-8.
  for (const std::string& name : reading.Names) input.Names.push_back(kelmo::Cp1251Codec::ToUtf8(name));
  input.PartitionNameIndex = reading.PartitionNameIndex;
  input.RegDevs = reading.RegDevs;
  if (const TSarvoTable* zones = reading.AreaAt(Area::kExtra2)) input.ZoneTypes = *zones;
  input.Events = reading.Events;
  return input;
}

}  // namespace EventLog
