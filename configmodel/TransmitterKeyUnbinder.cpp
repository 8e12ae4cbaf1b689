/*
 * Clears transmitter-to-key bindings in a panel map: each bound key's record in the key table is
 * blanked, its mask bit cleared and the key count lowered. The four changed values are stored back
 * only when at least one key was removed, and the removed keys are listed as text.
 */
#include "configmodel/TransmitterKeyUnbinder.h"

#include <cstdio>
#include <vector>

#include "configmodel/ByteRecord.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

constexpr std::size_t kTransmitters = 192;
constexpr std::size_t kKeys = 96;
constexpr std::size_t kHighestBindableKey = 48;

std::vector<std::uint8_t> ValueOf(const TConfigBlockBase& block) {
  const auto value = block.CurrentValue();
  return {value.begin(), value.end()};
}

// Prints the first six bytes of a key as 12 hex digits, last byte first; the 13th char holds the
// terminator.
std::string KeyCode(const std::uint8_t* key) {
  char text[13];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", key[5], key[4], key[3], key[2], key[1], key[0]);
  return text;
}

}  // namespace

bool TransmitterKeyUnbinder::Applies(const TSarvoMemoryMap& map) {
  TSarvoDescriptor descriptor;
  if (!GetDescriptor(map, descriptor)) return false;
  return descriptor.DeviceType() == TSarvoDescriptor::kPanelType && descriptor.VariantLetter() == 'e' &&
         (descriptor.Major() == 1 || descriptor.Major() == 3);
}

std::string TransmitterKeyUnbinder::Unbind(TSarvoMemoryMap& map) {
  if (!Applies(map)) return {};
  TConfigBlockBase* bindingsBlock = map.Find("rpd_tm_num");
  TConfigBlockBase* keysBlock = map.Find("tm_keys");
  TConfigBlockBase* maskBlock = map.Find("tm_keys_mask");
  TConfigBlockBase* countBlock = map.Find("tm_keys_count");
  if (!bindingsBlock || !keysBlock || !maskBlock || !countBlock) return {};

  // Key records are 12 bytes wide in maps with 48 partitions and 8 otherwise; key k starts at
  // (k-1)*stride, so key 3 with stride 8 starts at byte 16.
  const std::size_t stride = IsPartitions48(map) ? 12 : 8;
  auto bindings = ValueOf(*bindingsBlock);
  auto keys = ValueOf(*keysBlock);
  auto mask = ValueOf(*maskBlock);
  auto count = ValueOf(*countBlock);
  // The size checks come before any indexing, so a block shorter than expected makes the call
  // change nothing.
  if (bindings.size() < kTransmitters || keys.size() < kKeys * stride || mask.size() < 12 || count.empty())
    return {};

  std::string lines;
  std::vector<bool> removed(kHighestBindableKey + 1, false);
  for (std::size_t i = 0; i < kTransmitters; ++i) {
    // A binding above 48 is treated as unbound and kept as it is; only bindings 1..48 are cleared.
    const std::size_t k = bindings[i] > kHighestBindableKey ? 0 : bindings[i];
    if (k == 0) continue;
    bindings[i] = 0;
    // Two transmitters bound to one key remove it once.
    if (removed[k]) continue;
    removed[k] = true;
    std::uint8_t* key = keys.data() + (k - 1) * stride;
    lines += std::to_string(k) + ": " + KeyCode(key) + "\n";
    std::fill_n(key, 6, 0xFF);
    std::fill_n(key + 6, stride - 6, 0);
    SetMaskBit(mask, k - 1, false);
    // The count stops at zero rather than wrapping round.
    if (count[0] > 0) --count[0];
  }
  if (lines.empty()) return {};
  bindingsBlock->StoreValue(bindings);
  keysBlock->StoreValue(keys);
  maskBlock->StoreValue(mask);
  countBlock->StoreValue(count);
  return lines;
}

}  // namespace SarvoMap
