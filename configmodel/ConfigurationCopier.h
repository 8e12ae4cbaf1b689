#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace SarvoMap {

class TConfigBlockBase;
class TSarvoMemoryMap;

// Carries a configuration from one map into a map of another firmware, block by
// block by name; the destination keeps its own layout. Between the 16- and the
// 48-partition generations the partition records are converted.
class TConfigurationCopier {
 public:
  enum class TDirection { Plain, Widening, Narrowing };

  // Returns the number of destination blocks carried over unchanged in form.
  static int Copy(TSarvoMemoryMap& destination, const TSarvoMemoryMap& source);
  static TDirection DirectionOf(const TSarvoMemoryMap& destination, const TSarvoMemoryMap& source);
  // Output settings are never carried over.
  static bool IsOutputBlock(std::string_view name);
  // Before a compatible file replaces a connected panel's configuration, the blocks
  // the panel keeps for itself (event counters, receiver slots, registrations) are
  // copied from the panel's map into the file's, by the Modified convention.
  static void KeepDeviceOwnedBlocks(TSarvoMemoryMap& fileMap, const TSarvoMemoryMap& deviceMap);
  // Whether KeepDeviceOwnedBlocks takes the block of this name from the device.
  static bool IsKeptFromDevice(std::string_view name);

 private:
  using TBytes = std::vector<std::uint8_t>;
  // Composes the converted value; false when no rule applies to this name and these sizes.
  static bool Widen(std::string_view name, const TBytes& source, TBytes& result);
  static bool Narrow(std::string_view name, const TBytes& source, TBytes& result);
  static void CopyOne(TConfigBlockBase& destination, const TConfigBlockBase& source, TDirection direction,
                      int& count);
};

}  // namespace SarvoMap
