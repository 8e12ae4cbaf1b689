#pragma once

class TSarvoDevice;

namespace SarvoMap {
class TMapCatalogue;
class TSarvoMemoryMap;
}  // namespace SarvoMap

namespace EventLog {

// Empties a panel's own event log by writing its two counters ("event_count",
// "event_vector") back to their factory values. Only those two blocks are sent: the
// rest of the configuration on the panel stays as it is, whatever the map holds.
class TEventLogClearer {
 public:
  // Nothing happens (false) without a connected device or when the map's definition
  // cannot be opened a second time. The counters of `current` take their factory
  // values too (where their access allows a factory reset). Returns whether the
  // write succeeded.
  static bool Clear(SarvoMap::TSarvoMemoryMap& current, const SarvoMap::TMapCatalogue& catalogue,
                    TSarvoDevice& device);
};

}  // namespace EventLog
