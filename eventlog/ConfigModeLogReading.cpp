/*
 * Reads a panel's event log over the configuration link. The device descriptor is checked first,
 * then the catalogue supplies the memory map for that identification. Every block's access is
 * cleared, and read access is set only on the four log blocks. The device image is then read and
 * loaded into the map, and the event-log reader turns those blocks into events. Each step that
 * fails fills `error` and returns false at once.
 */
#include "eventlog/ConfigModeLogReading.h"

#include "configmodel/DescriptorRecords.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "eventlog/EventLogReader.h"
#include "link/SarvoDevice.h"

namespace EventLog {

namespace {
// A missing block name is reported as an error rather than skipped.
constexpr const char* kLogBlocks[] = {"event_count", "event_vector", "partition_name", "eventlog_data"};
constexpr std::uint16_t kPanelCode = 305;
}  // namespace

bool TConfigModeLogReading::Read(TEventLogReader& reader, TSarvoDevice& device,
                                 const SarvoMap::TMapCatalogue& catalogue, const std::string& predefinedNamesUtf8,
                                 std::string& error) {
  const TDeviceDescriptor& descriptor = device.Descriptor();
  // Code 305 with major 1 or 3; any other device is refused before any reading.
  if (descriptor.DeviceCode != kPanelCode || (descriptor.Major != 1 && descriptor.Major != 3)) {
    error = "only panels of families 1 and 3 keep their event log in the configuration memory";
    return false;
  }
  auto map = catalogue.FindMapFile(SarvoMap::FromIdentification(descriptor));
  if (!map) {
    error = "no memory map definition for " + SarvoMap::TMapCatalogue::MapFileName(SarvoMap::FromIdentification(descriptor));
    return false;
  }
  // Clearing all access first limits the image to the four blocks marked below.
  for (const auto& block : map->Blocks()) block->SetAccess(0);
  for (const char* name : kLogBlocks) {
    SarvoMap::TConfigBlockBase* block = map->Find(name);
    if (!block) {
      error = "the memory map " + map->DefinitionPath().filename().string() + " has no block \"" + name + "\"";
      return false;
    }
    // Marked only after the name is found; a failure partway leaves earlier blocks marked on this
    // map object.
    block->SetAccess(SarvoMap::kAccessRead);
  }
  // The image must be built before the device read fills it. Loading from the image runs only when
  // the read succeeds, and either failure reports the device's last error code.
  if (!map->BuildImage().ReadFromDevice(device) || !map->LoadFromImage(map->Image())) {
    error = "reading the event-log blocks failed (device error " + std::to_string(device.LastError()) + ")";
    return false;
  }
  // Set before loading so the reader interprets the blocks for this device's identification.
  reader.SetDescriptor(descriptor);
  if (!reader.LoadFromMemoryMap(*map, predefinedNamesUtf8)) {
    error = reader.LastErrorText();
    return false;
  }
  return true;
}

}  // namespace EventLog
