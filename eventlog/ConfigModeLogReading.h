#pragma once

#include <string>

class TSarvoDevice;

namespace SarvoMap {
class TMapCatalogue;
}

namespace EventLog {

class TEventLogReader;

// Reads a panel's event log through its configuration memory: the device object is
// connected on the configuration link, the memory map of its definition reads only the
// blocks "event_count", "event_vector", "partition_name" and "eventlog_data", and the
// reader builds its areas from them. Only panels (device code 305) of families 1 and 3
// keep their log there.
class TConfigModeLogReading {
 public:
  // `predefinedNamesUtf8` is catalogue message 275. False with `error` set on failure;
  // the reader keeps its previous events, names and areas then.
  static bool Read(TEventLogReader& reader, TSarvoDevice& device, const SarvoMap::TMapCatalogue& catalogue,
                   const std::string& predefinedNamesUtf8, std::string& error);
};

}  // namespace EventLog
