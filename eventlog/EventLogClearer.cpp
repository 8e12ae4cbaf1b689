#include "eventlog/EventLogClearer.h"

#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/SarvoDevice.h"

namespace EventLog {

namespace {

constexpr const char* kCounters[] = {"event_count", "event_vector"};
// Write and factory-reset bits: the counters alone go to the device.
constexpr std::uint32_t kCounterAccess = SarvoMap::kAccessWrite | SarvoMap::kAccessFactory;

}  // namespace

bool TEventLogClearer::Clear(SarvoMap::TSarvoMemoryMap& current, const SarvoMap::TMapCatalogue& catalogue,
                             TSarvoDevice& device) {
  if (!device.IsConnected()) return false;
  // A second map carries the write, so the access bits of the configuration being
  // edited are never touched.
  std::unique_ptr<SarvoMap::TSarvoMemoryMap> second = catalogue.FindMapFileOf(current);
  if (!second) return false;
  second->LoadFromImage(current.BuildImage());
  for (const auto& block : second->Blocks()) block->SetAccess(0);
  for (const char* name : kCounters) {
    SarvoMap::TConfigBlockBase* block = second->Find(name);
    if (!block) return false;
    block->SetAccess(kCounterAccess);
    block->ResetToFactory();
  }
  const bool written = second->BuildImage().WriteToDevice(device);
  for (const char* name : kCounters)
    if (SarvoMap::TConfigBlockBase* block = current.Find(name)) block->ResetToFactory();
  return written;
}

}  // namespace EventLog
