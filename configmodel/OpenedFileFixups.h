#pragma once

namespace SarvoMap {

class TSarvoMemoryMap;

// Blocks that a configuration file cannot carry reliably and that go back to their
// factory values after the file's image was loaded into its map.
class TOpenedFileFixups {
 public:
  // 48-partition maps: "partition_state_memory" (a missing block throws
  // TBlockNotFound). Text files: "partition_delays", and on major 1 the SOS and
  // dialer tables, each skipped when the map lacks it.
  static void Apply(TSarvoMemoryMap& map, bool textFile);

 private:
  static void ResetIfPresent(TSarvoMemoryMap& map, const char* name);
  static void ResetNumbered(TSarvoMemoryMap& map, const char* prefix, int last);
};

}  // namespace SarvoMap
