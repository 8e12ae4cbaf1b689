/*
 * Finds blocks by name in the memory map and treats a missing block as empty, as a fallback value
 * or as a false result. Both writers first lay the given bytes over the block's current value with
 * Overlay, so the result always has the block's own length. Store hands that result to StoreValue.
 * Write instead copies it into the current value in place and only ever raises Modified.
 */
#include "editor/pages/PageBlocks.h"

#include "configmodel/SarvoMemoryMap.h"

#include <algorithm>

namespace PageBlocks {

namespace {

// The block's current value with `value` laid over its start.
std::vector<std::uint8_t> Overlay(const SarvoMap::TConfigBlockBase& block, std::span<const std::uint8_t> value)
{
    const auto current = block.CurrentValue();
    std::vector<std::uint8_t> bytes(current.begin(), current.end());
    // Copies only the overlapping prefix. A 2-byte value over a 4-byte block changes bytes 0-1 and
    // keeps bytes 2-3. A 6-byte value over the same block loses its last 2 bytes.
    std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
    return bytes;
}

} // namespace

std::vector<std::uint8_t> Read(const SarvoMap::TSarvoMemoryMap& map, std::string_view name)
{
    const SarvoMap::TConfigBlockBase* block = map.Find(name);
    if (!block)
        return {};
    const auto value = block->CurrentValue();
    return {value.begin(), value.end()};
}

std::uint8_t ReadByte(const SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::size_t offset,
                      std::uint8_t fallback)
{
    const SarvoMap::TConfigBlockBase* block = map.Find(name);
    // An offset equal to the size is already past the end: offset 4 in a 4-byte block returns
    // fallback.
    if (!block || offset >= block->CurrentValue().size())
        return fallback;
    return block->CurrentValue()[offset];
}

bool Store(SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::span<const std::uint8_t> value)
{
    SarvoMap::TConfigBlockBase* block = map.Find(name);
    if (!block)
        return false;
    block->StoreValue(Overlay(*block, value));
    return true;
}

bool StoreByte(SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::uint8_t value)
{
    // The span points at the parameter, which lives until Store returns.
    return Store(map, name, std::span<const std::uint8_t>(&value, 1));
}

bool Write(SarvoMap::TSarvoMemoryMap& map, std::string_view name, std::span<const std::uint8_t> value)
{
    SarvoMap::TConfigBlockBase* block = map.Find(name);
    if (!block)
        return false;
    const std::vector<std::uint8_t> bytes = Overlay(*block, value);
    const auto current = block->CurrentValue();
    // bytes has exactly the length of current, so the compare stays in range; equal contents leave
    // Modified as it was.
    if (!std::equal(current.begin(), current.end(), bytes.begin())) {
        // Writes through the span that CurrentValue returned, changing the block's bytes in place.
        std::copy(bytes.begin(), bytes.end(), current.begin());
        block->Modified = true;
    }
    return true;
}

} // namespace PageBlocks
