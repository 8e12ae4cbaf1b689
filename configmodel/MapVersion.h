#pragma once

#include <cstdint>

#include "configmodel/DescriptorRecords.h"

namespace SarvoMap {

class TSarvoMemoryMap;

// Partition-count generation of a panel map.
enum class TPartitionGeneration {
  None,          // another system: never converted between generations
  Partitions16,  // (major 1, minor < 8) or (major 3, minor < 12)
  Partitions48,  // (major 1, minor > 7) or (major 3, minor > 11)
};

// Copies the current value of the map's "descriptor" block; false (output untouched)
// when the map has none.
bool GetDescriptor(const TSarvoMemoryMap& map, TSarvoDescriptor& descriptor);

// From the "descriptor" block when the map has one, else from the root attribute fwver.
int VersionMajor(const TSarvoMemoryMap& map);
int VersionMinor(const TSarvoMemoryMap& map);
int VersionBuild(const TSarvoMemoryMap& map);
std::uint16_t VariantWord(const TSarvoMemoryMap& map);
char VariantLetter(const TSarvoMemoryMap& map);

TPartitionGeneration PartitionGeneration(int major, int minor);
TPartitionGeneration PartitionGeneration(const TSarvoMemoryMap& map);
inline bool IsPartitions48(const TSarvoMemoryMap& map) {
  return PartitionGeneration(map) == TPartitionGeneration::Partitions48;
}
inline bool IsPartitions16(const TSarvoMemoryMap& map) {
  return PartitionGeneration(map) == TPartitionGeneration::Partitions16;
}

}  // namespace SarvoMap
