#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace SarvoMap {
class TSarvoMemoryMap;
}

// Block access of the settings pages. A page of a firmware that lacks one of its blocks
// still shows the rest, so every helper treats a missing block as "nothing to do".
namespace PageBlocks {

// The block's current bytes; empty when the map has no such block.
std::vector<std::uint8_t> Read(const SarvoMap::TSarvoMemoryMap& map, std::string_view name);
// One byte of the block; `fallback` when the block is missing or shorter.
std::uint8_t ReadByte(const SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::size_t offset,
                      std::uint8_t fallback = 0);
// Stores by the Modified convention: bytes beyond `value` keep their current contents,
// bytes of `value` beyond the block are dropped. False when the block is missing.
bool Store(SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::span<const std::uint8_t> value);
bool StoreByte(SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::uint8_t value);
// Writes the bytes straight into the block and raises Modified when they changed, never
// clearing it: a change must not be forgotten when the configuration is closed.
bool Write(SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::span<const std::uint8_t> value);

} // namespace PageBlocks
