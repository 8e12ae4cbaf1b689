/*
 * Maps class names to factories that create typed configuration blocks and to the byte size of
 * each block's record type. Entries holds one row per name, built once; Find builds a hash index
 * over it on first use, and Create, RecordSize and ClassNames all read through these two statics.
 */
#include "configmodel/BlockClassRegistry.h"

#include <array>
#include <unordered_map>

#include "configmodel/ConfigBlock.h"

namespace SarvoMap {
namespace {

// Name views point at string literals, so they stay valid as the index's keys for the whole
// program.
struct TClassEntry {
  std::string_view Name;
  std::size_t Size;
  std::unique_ptr<TConfigBlockBase> (*Create)();
};

template <class T>
TClassEntry Entry(std::string_view name) {
  // Size is sizeof the record type T, while Create wraps T in TConfigBlock and returns it as the
  // common base.
  return {name, sizeof(T), [] { return std::unique_ptr<TConfigBlockBase>(new TConfigBlock<T>()); }};
}

// "TCodeMask96" is an older spelling of "TKeyMask".
const std::array<TClassEntry, 67>& Entries() {
  // The array length must equal the number of rows: with fewer rows the rest would be
  // value-initialized with an empty name and a null Create, so adding a class means raising 67 in
  // both places.
  static const std::array<TClassEntry, 67> entries = {
      Entry<TByteValue>("Byte"),
      Entry<TWordValue>("Word"),
      Entry<TDWordValue>("DWord"),
      Entry<TSarvoPassword>("TSarvoPassword"),
      Entry<TSarvoDescriptor>("TSarvoDescriptor"),
      Entry<TModeTime>("TModeTime"),
      Entry<TRPDIAssignment>("TRPDIAssignment"),
      Entry<TPartitionNames>("TPartitionNames"),
      Entry<TPartitionNames48>("TPartitionNames48"),
      Entry<TRelay>("TRelay"),
      Entry<TRelay48>("TRelay48"),
      Entry<TVoiceModule>("TVoiceModule"),
      Entry<TObjectInfo>("TObjectInfo"),
      Entry<TDayNightThreshold>("TDayNightThreshold"),
      Entry<TDayNightThreshold48>("TDayNightThreshold48"),
      Entry<TArmDisarmCodes>("TArmDisarmCodes"),
      Entry<TArmDisarmCodes48>("TArmDisarmCodes48"),
      Entry<TTouchMemoryKeys>("TTouchMemoryKeys"),
      Entry<TTouchMemoryKeys48>("TTouchMemoryKeys48"),
      Entry<TTelTable30>("TTelTable30"),
      Entry<TTelTable33>("TTelTable33"),
      Entry<TTelTable34>("TTelTable34"),
      Entry<TTelTable34v2>("TTelTable34v2"),
      Entry<TTelTable34v3>("TTelTable34v3"),
      Entry<TTelTable35>("TTelTable35"),
      Entry<TTelTable36>("TTelTable36"),
      Entry<TTelTable37>("TTelTable37"),
      Entry<TTelTable43>("TTelTable43"),
      Entry<TTelTable59>("TTelTable59"),
      Entry<TTelTable71_v1>("TTelTable71_v1"),
      Entry<TTelTable71_v2>("TTelTable71_v2"),
      Entry<TTelTable72Wrapper>("TTelTable72Wrapper"),
      Entry<TTableBell>("TTableBell"),
      Entry<TTableAvtoInactive>("TTableAvtoInactive"),
      Entry<TTableAvtoInactive48>("TTableAvtoInactive48"),
      Entry<TPartitionDelays>("TPartitionDelays"),
      Entry<TPartitionDelays48>("TPartitionDelays48"),
      Entry<TPassageZone>("TPassageZone"),
      Entry<TPassageZone48>("TPassageZone48"),
      Entry<TPartialArming>("TPartialArming"),
      Entry<TPartialArming48>("TPartialArming48"),
      Entry<TCodeMask>("TCodeMask"),
      Entry<TKeyMask>("TCodeMask96"),
      Entry<TKeyMask>("TKeyMask"),
      Entry<TBackupRegion1Wrapper>("TBackupRegion1Wrapper"),
      Entry<TBackupRegion2Wrapper>("TBackupRegion2Wrapper"),
      Entry<TBackupRegion3Wrapper>("TBackupRegion3Wrapper"),
      Entry<TBackupRegion4Wrapper>("TBackupRegion4Wrapper"),
      Entry<TRPUBackupWrapper>("TRPUBackupWrapper"),
      Entry<TRPUSettingsWrapper>("TRPUSettingsWrapper"),
      Entry<TObjExl>("TObjExl"),
      Entry<TObjAssign>("TObjAssign"),
      Entry<TQvCodes>("TQvCodes"),
      Entry<TQvObjNums>("TQvObjNums"),
      Entry<TSarvoPassword4>("TSarvoPassword4"),
      Entry<TBackupRegionWrapper256>("TBackupRegionWrapper256"),
      Entry<TPowerSupplyMonitor>("TPowerSupplyMonitor"),
      Entry<TExclusionArming>("TExclusionArming"),
      Entry<TSilentAlarm>("TSilentAlarm"),
      Entry<TSilentAlarm48>("TSilentAlarm48"),
      Entry<TPartitions48>("TPartitions48"),
      Entry<TPartitionsMemoryMask>("TPartitionsMemoryMask"),
      Entry<TAdjustTime>("TAdjustTime"),
      Entry<TScheduler>("TScheduler"),
      Entry<TTelTable73>("TTelTable73"),
      Entry<TLINKeyboard>("TLINKeyboard"),
      Entry<TEventlogData>("TEventlogData"),
  };
  return entries;
}

const TClassEntry* Find(std::string_view className) {
  // Built on the first call as a function-local static, which C++ initializes once even under
  // concurrent first calls.
  static const std::unordered_map<std::string_view, const TClassEntry*> index = [] {
    std::unordered_map<std::string_view, const TClassEntry*> byName;
    // emplace keeps the first row if a name ever repeats; two names sharing one type, as TKeyMask
    // does, are two separate keys.
    for (const auto& entry : Entries()) byName.emplace(entry.Name, &entry);
    return byName;
  }();
  const auto found = index.find(className);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace

std::unique_ptr<TConfigBlockBase> TBlockClassRegistry::Create(std::string_view className) {
  const auto* entry = Find(className);
  // An unknown name yields nullptr from Create and 0 from RecordSize, so callers can tell it apart
  // from a known class.
  return entry ? entry->Create() : nullptr;
}

std::size_t TBlockClassRegistry::RecordSize(std::string_view className) {
  const auto* entry = Find(className);
  return entry ? entry->Size : 0;
}

std::vector<std::string_view> TBlockClassRegistry::ClassNames() {
  std::vector<std::string_view> names;
  // Names come out in table order, and both spellings of a shared type are listed.
  for (const auto& entry : Entries()) names.push_back(entry.Name);
  return names;
}

}  // namespace SarvoMap
