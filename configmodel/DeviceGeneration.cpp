/*
 * Works out a device's layout generation from a descriptor and checks whether a map may be written
 * to a device. Of fills in type, family, system and partition generation for panels, then a memory
 * size from them. OfMap does the same from the factory value of the map's descriptor but takes the
 * map's own memory size. MapFitsDevice compares the two.
 */
#include "configmodel/DeviceGeneration.h"

#include <algorithm>

#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

// Configuration memory per layout, as the devices have it.
constexpr std::int32_t kExtendedPanelMemory = 22000;
constexpr std::int32_t kExtendedPanel48Memory = 24576;
constexpr std::int32_t kPanelMemory = 4352;
constexpr std::int32_t kReceiverMemory = 2048;

std::int32_t MemorySizeOf(const TDeviceGeneration& g) {
  // Receivers have one size whatever their version. Types other than panel and receiver get 0,
  // which MapFitsDevice refuses.
  if (g.DeviceType == TSarvoDescriptor::kReceiverType) return kReceiverMemory;
  if (g.DeviceType != TSarvoDescriptor::kPanelType) return 0;
  // A classic panel, or an extended one without a known partition generation, takes the small
  // panel size.
  if (!g.Extended || g.Partitions == TPartitionGeneration::None) return kPanelMemory;
  return g.Partitions == TPartitionGeneration::Partitions48 ? kExtendedPanel48Memory : kExtendedPanelMemory;
}

}  // namespace

TDeviceGeneration TDeviceGeneration::Of(const TSarvoDescriptor& descriptor) {
  TDeviceGeneration g;
  g.DeviceType = descriptor.DeviceType();
  if (g.DeviceType == TSarvoDescriptor::kPanelType) {
    g.Extended = descriptor.IsExtended();
    g.System = descriptor.Major();
    g.Partitions = PartitionGeneration(descriptor.Major(), descriptor.Minor());
  }
  g.MemorySize = MemorySizeOf(g);
  return g;
}

TDeviceGeneration TDeviceGeneration::OfMap(const TSarvoMemoryMap& map) {
  const TConfigBlockBase* block = map.Find("descriptor");
  if (!block) return {};
  TSarvoDescriptor own;
  own.Bytes.fill(0);
  const auto& factory = block->FactoryValue();
  // A factory value shorter than 9 bytes leaves the rest zero; a longer one is cut at 9.
  std::copy_n(factory.begin(), std::min(factory.size(), own.Bytes.size()), own.Bytes.begin());
  TDeviceGeneration g = Of(own);
  g.MemorySize = map.MemSize();
  return g;
}

bool TDeviceGeneration::SharesLayoutWith(const TDeviceGeneration& other) const {
  return DeviceType == other.DeviceType && Extended == other.Extended && System == other.System &&
         Partitions == other.Partitions;
}

bool MapFitsDevice(const TSarvoMemoryMap& map, const TSarvoDescriptor& descriptor) {
  const TDeviceGeneration device = TDeviceGeneration::Of(descriptor);
  const TDeviceGeneration layout = TDeviceGeneration::OfMap(map);
  // An extended 48-partition map of 24576 bytes fits a device of that generation (24576). A
  // 16-partition map fails SharesLayoutWith whatever its size.
  return device.MemorySize != 0 && layout.SharesLayoutWith(device) && layout.MemorySize > 0 &&
         layout.MemorySize <= device.MemorySize;
}

bool MapFitsDevice(const TSarvoMemoryMap& map, const TDeviceDescriptor& identification) {
  return MapFitsDevice(map, FromIdentification(identification));
}

}  // namespace SarvoMap
