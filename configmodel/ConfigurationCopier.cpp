/*
 * Copies a configuration between two maps block by block by name, keeping the destination's
 * layout. Copy first asks DirectionOf whether the pair is a widening from 16 to 48 partitions, a
 * narrowing the other way, or plain. CopyOne then tries the per-name Widen or Narrow rule; without
 * one it loads the source bytes when the block sizes match and the factory value otherwise. Output
 * blocks end at their factory value whatever came before. KeepDeviceOwnedBlocks is a separate step
 * that copies a fixed set of blocks from a device's map into a file's map.
 */
#include "configmodel/ConfigurationCopier.h"

#include <algorithm>
#include <array>

#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Blocks of 2 bytes on the 16-partition layout and 6 on the 48-partition one; both directions
// carry only the first 2 bytes.
constexpr std::array<std::string_view, 6> kPartitionMasks = {
    "partition_fire",     "partition_autoarming", "partition_24hours",
    "partition_double_fire", "partition_technol", "partition_analog_fire"};

bool IsPartitionMask(std::string_view name) {
  return std::find(kPartitionMasks.begin(), kPartitionMasks.end(), name) != kPartitionMasks.end();
}

// Copies `count` bytes from source[from] to result[to].
void Move(const TBytes& source, std::size_t from, TBytes& result, std::size_t to, std::size_t count) {
  std::copy_n(source.begin() + from, count, result.begin() + to);
}

// Each rule applies only when both sizes are the ones it expects. Any other pair makes Widen or
// Narrow return false, and the plain path decides.
bool Sizes(const TBytes& source, const TBytes& result, std::size_t sourceSize, std::size_t resultSize) {
  return source.size() == sourceSize && result.size() == resultSize;
}

// Code and key tables: `count` entries, 6 leading bytes, then the rights mask.
void WidenEntries(const TBytes& s, TBytes& r, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Entry i moves from an 8-byte slot to a 12-byte one. For i = 2, source 16..21 goes to 24..29
    // and the rights 22..23 go to 30..31; result bytes 32..35 keep the zeros Widen wrote.
    Move(s, 8 * i, r, 12 * i, 6);
    Move(s, 8 * i + 6, r, 12 * i + 6, 2);
  }
}

void NarrowEntries(const TBytes& s, TBytes& r, std::size_t count, bool digits) {
  for (std::size_t i = 0; i < count; ++i) {
    // The 6 leading bytes start as 0xFF, so a code the loop cuts short is padded with 0xFF:
    // leading bytes 1,2,3,0x00 give 1,2,3,0xFF,0xFF,0xFF. Key entries (digits false) copy all six
    // bytes.
    std::fill_n(r.begin() + 8 * i, 6, 0xFF);
    for (std::size_t k = 0; k < 6; ++k) {
      const std::uint8_t b = s[12 * i + k];
      // A code's text ends at the first empty byte.
      if (digits && (b == 0xFF || b == 0x00)) break;
      r[8 * i + k] = b;
    }
    // Only 2 rights bytes fit the narrow entry; source bytes 12i+8..12i+11 are dropped.
    Move(s, 12 * i + 6, r, 8 * i + 6, 2);
  }
}

}  // namespace

TConfigurationCopier::TDirection TConfigurationCopier::DirectionOf(const TSarvoMemoryMap& destination,
                                                                   const TSarvoMemoryMap& source) {
  // Only the exact pairs 16 to 48 and 48 to 16 convert. Equal generations, or a map without a
  // known generation, copy plainly.
  const auto to = PartitionGeneration(destination);
  const auto from = PartitionGeneration(source);
  if (to == TPartitionGeneration::Partitions48 && from == TPartitionGeneration::Partitions16)
    return TDirection::Widening;
  if (to == TPartitionGeneration::Partitions16 && from == TPartitionGeneration::Partitions48)
    return TDirection::Narrowing;
  return TDirection::Plain;
}

bool TConfigurationCopier::IsOutputBlock(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kOutputs = {
      "relay_mode_12", "relay_1", "relay_2", "relay_mode_3", "relay_3", "ok_mode_12", "ok_1", "ok_2"};
  return std::find(kOutputs.begin(), kOutputs.end(), name) != kOutputs.end();
}

bool TConfigurationCopier::Widen(std::string_view name, const TBytes& s, TBytes& r) {
  // Zeroing first makes every position the narrow source has no byte for end as 0.
  std::fill(r.begin(), r.end(), 0);
  if (IsPartitionMask(name) && Sizes(s, r, 2, 6)) {
    Move(s, 0, r, 0, 2);
  } else if (name == "partition_name" && Sizes(s, r, 144, 432)) {
    // For partition_name's 144 bytes, the first 16 stay at 0 and the other 128 land at 48, leaving
    // 16..47 zero. partition_delays shifts its second 16 bytes the same way.
    Move(s, 0, r, 0, 16);
    Move(s, 16, r, 48, 128);
  } else if (name == "codes_mask" && Sizes(s, r, 4, 12)) {
    Move(s, 0, r, 0, 4);
  } else if (name == "arm_codes" && Sizes(s, r, 256, 1152)) {
    // Entries 32..95 get 0xFF leading bytes and zero rights; the 32 source entries then fill slots
    // 0..31.
    for (std::size_t i = 32; i < 96; ++i) std::fill_n(r.begin() + 12 * i, 6, 0xFF);
    WidenEntries(s, r, 32);
  } else if (name == "tm_keys" && Sizes(s, r, 768, 1152)) {
    WidenEntries(s, r, 96);
  } else if (name == "partition_delays" && Sizes(s, r, 32, 96)) {
    Move(s, 0, r, 0, 16);
    Move(s, 16, r, 48, 16);
  } else if (name == "inactive_autoarming" && Sizes(s, r, 4, 8)) {
    Move(s, 0, r, 0, 4);
  } else if ((name == "partial_arming" || name == "partition_silent_alarm") && Sizes(s, r, 4, 7)) {
    Move(s, 0, r, 0, 2);
    // The third source byte moves to the last of 7; the fourth source byte has no place.
    r[6] = s[2];
  } else if (name == "passage_zone" && Sizes(s, r, 36, 294)) {
    Move(s, 0, r, 0, 2);
    // Pair p moves from 2+2p to 6+6p, so p = 1 takes s[4..5] to r[12..13].
    for (std::size_t p = 0; p < 16; ++p) Move(s, 2 + 2 * p, r, 6 + 6 * p, 2);
  } else {
    return false;
  }
  return true;
}

// Unlike Widen, r is not cleared. It holds the destination's current value, so any byte a rule
// does not write keeps it, such as byte 3 of partial_arming or bytes 34..35 of passage_zone.
bool TConfigurationCopier::Narrow(std::string_view name, const TBytes& s, TBytes& r) {
  if (IsPartitionMask(name) && Sizes(s, r, 6, 2)) {
    Move(s, 0, r, 0, 2);
  } else if (name == "partition_name" && Sizes(s, r, 432, 144)) {
    Move(s, 0, r, 0, 16);
    Move(s, 48, r, 16, 128);
  } else if (name == "codes_mask" && Sizes(s, r, 12, 4)) {
    Move(s, 0, r, 0, 4);
  } else if (name == "arm_codes" && Sizes(s, r, 1152, 256)) {
    NarrowEntries(s, r, 32, true);
  } else if (name == "tm_keys" && Sizes(s, r, 1152, 768)) {
    NarrowEntries(s, r, 96, false);
  } else if (name == "partition_delays" && Sizes(s, r, 96, 32)) {
    Move(s, 0, r, 0, 16);
    Move(s, 48, r, 16, 16);
  } else if (name == "inactive_autoarming" && Sizes(s, r, 8, 4)) {
    Move(s, 0, r, 0, 4);
  } else if ((name == "partial_arming" || name == "partition_silent_alarm") && Sizes(s, r, 7, 4)) {
    Move(s, 0, r, 0, 2);
    // The last widened byte returns to position 2.
    r[2] = s[6];
  } else if (name == "passage_zone" && Sizes(s, r, 294, 36)) {
    Move(s, 0, r, 0, 2);
    for (std::size_t p = 0; p < 16; ++p) Move(s, 6 + 6 * p, r, 2 + 2 * p, 2);
  } else {
    return false;
  }
  return true;
}

void TConfigurationCopier::CopyOne(TConfigBlockBase& destination, const TConfigBlockBase& source,
                                   TDirection direction, int& count) {
  // Both values become local vectors, so conversion edits neither map. The result starts as the
  // destination's current bytes.
  const auto sourceValue = source.CurrentValue();
  TBytes from(sourceValue.begin(), sourceValue.end());
  const auto current = destination.CurrentValue();
  TBytes result(current.begin(), current.end());

  // A converted block returns without adding to count, which counts only blocks loaded as they
  // are.
  if (direction == TDirection::Widening && Widen(destination.Name(), from, result)) {
    destination.StoreValue(result);
    return;
  }
  if (direction == TDirection::Narrowing && Narrow(destination.Name(), from, result)) {
    destination.Load(result);
    return;
  }
  // A narrowing with no rule for the name, or with sizes a rule does not expect, falls through to
  // here.
  if (direction == TDirection::Narrowing && destination.Name() == "rpd_assign") {
    // Partitions 17-48 do not exist on the destination; the source map itself is left as it is.
    for (auto& partition : from)
      if (partition >= 17 && partition <= 48) partition = 0;
  }
  // A block whose size differs between the firmwares cannot be loaded byte for byte, so it goes
  // back to factory.
  if (destination.Size() == source.Size()) {
    destination.Load(from);
    ++count;
  } else {
    destination.ResetToFactory();
  }
}

int TConfigurationCopier::Copy(TSarvoMemoryMap& destination, const TSarvoMemoryMap& source) {
  const TDirection direction = DirectionOf(destination, source);
  int count = 0;
  for (const auto& block : destination.Blocks()) {
    // System blocks count as carried but keep the destination's values; blocks the source lacks
    // are reset.
    if (TSarvoMemoryMap::IsSystemBlock(block->Name())) {
      ++count;
    } else if (const TConfigBlockBase* from = source.Find(block->Name())) {
      CopyOne(*block, *from, direction, count);
    } else {
      block->ResetToFactory();
    }
    // This runs after every branch, so an output block always ends at its factory value, even one
    // just loaded.
    if (IsOutputBlock(block->Name())) block->ResetToFactory();
  }
  return count;
}

namespace {
constexpr std::array<std::string_view, 11> kKeptFromDevice = {
    "event_vector",  "event_count",   "old_new_rpu_1", "old_new_rpu_2", "old_new_rpu_3", "old_new_rpu_4",
    "rpu_sys_num_1", "rpu_sys_num_2", "rpu_sys_num_3", "rpu_sys_num_4", "backup_region4"};
}  // namespace

bool TConfigurationCopier::IsKeptFromDevice(std::string_view name) {
  return std::find(kKeptFromDevice.begin(), kKeptFromDevice.end(), name) != kKeptFromDevice.end();
}

void TConfigurationCopier::KeepDeviceOwnedBlocks(TSarvoMemoryMap& fileMap, const TSarvoMemoryMap& deviceMap) {
  for (const std::string_view name : kKeptFromDevice) {
    const TConfigBlockBase* kept = deviceMap.Find(name);
    TConfigBlockBase* target = fileMap.Find(name);
    // A block missing on either side, or sized differently, leaves the file's value as it is.
    if (kept && target && kept->Size() == target->Size()) target->StoreValue(kept->CurrentValue());
  }
}

}  // namespace SarvoMap
