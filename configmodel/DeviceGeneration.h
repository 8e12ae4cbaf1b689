#pragma once

#include <cstdint>

#include "configmodel/DescriptorRecords.h"
#include "configmodel/MapVersion.h"
#include "link/DeviceDescriptor.h"

namespace SarvoMap {

class TSarvoMemoryMap;

// What a device's identification tells about the layout of its configuration memory:
// its type, firmware family and system, its partition count and so its memory size.
// Two firmware builds of one generation share a layout; a map of another generation
// would put settings at addresses the device uses for something else.
struct TDeviceGeneration {
  std::uint16_t DeviceType = 0;
  bool Extended = false;
  int System = 0;  // panels: the first version number; receivers: 0
  TPartitionGeneration Partitions = TPartitionGeneration::None;
  std::int32_t MemorySize = 0;  // 0: a device whose memory this program does not know

  static TDeviceGeneration Of(const TSarvoDescriptor& descriptor);
  static TDeviceGeneration Of(const TDeviceDescriptor& identification) {
    return Of(FromIdentification(identification));
  }
  // The generation the map's definition was made for: its own descriptor's factory
  // value and its memory size (a value read from a device does not change it).
  static TDeviceGeneration OfMap(const TSarvoMemoryMap& map);

  // Same type, firmware family, system and partition count: the memory is laid out
  // alike (the memory size follows from these).
  bool SharesLayoutWith(const TDeviceGeneration& other) const;
  bool operator==(const TDeviceGeneration&) const = default;
};

// Whether the map's layout is the one of the identified device's memory and lies
// within it, so that the map can be written to it. False for a map without a
// descriptor and for a device whose memory this program does not know.
bool MapFitsDevice(const TSarvoMemoryMap& map, const TDeviceDescriptor& identification);
bool MapFitsDevice(const TSarvoMemoryMap& map, const TSarvoDescriptor& descriptor);

}  // namespace SarvoMap
