/*
 * Copies the radio network's tables 16 to 20 into four regions of configuration memory and back
 * again. Region 1 takes the 196 kind bytes of table 16 and region 2 its two flag bytes, region 3
 * holds tables 17, 18 and 19 back to back, and region 4 holds table 20. Mirror and Rebuild first
 * check Fits, so when any region runs past the end of memory neither direction copies anything.
 */
#include "sim/SimRadioBackup.h"

#include <algorithm>

namespace {
// One byte per receiver slot: 4 receivers times 49 slots.
constexpr size_t kKinds = 196;
constexpr size_t kSlotTable = 196;
// One entry per transmitter number 5 to 196.
constexpr size_t kTransmitters = 192;

struct TSpan {
    uint32_t Start;
    uint32_t Size;
};

std::vector<TSpan> Regions(const TSimRadioBackupLayout& layout)
{
    return {{layout.Region1, TSimRadioBackup::kRegion1Size},
            {layout.Region2, TSimRadioBackup::kRegion2Size},
            {layout.Region3, TSimRadioBackup::kRegion3Size},
            {layout.Region4, TSimRadioBackup::kRegion4Size}};
}

// Copies `count` bytes between a table and memory at `address`.
void ToMemory(const std::vector<uint8_t>& table, size_t from, size_t count, std::vector<uint8_t>& memory,
              uint32_t address)
{
    std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(from), count,
                memory.begin() + static_cast<std::ptrdiff_t>(address));
}
void FromMemory(const std::vector<uint8_t>& memory, uint32_t address, size_t count, std::vector<uint8_t>& table,
                size_t to)
{
    std::copy_n(memory.begin() + static_cast<std::ptrdiff_t>(address), count,
                table.begin() + static_cast<std::ptrdiff_t>(to));
}

// Returns the network's own vector, so copies into it change the network; an id the network lacks
// yields one shared empty vector.
std::vector<uint8_t>& TableData(TSimRadioNetwork& network, uint16_t id)
{
    for (TSimRadioNetwork::TTable& table : network.Tables())
        if (table.Id == id)
            return table.Data;
    static std::vector<uint8_t> none;
    return none;
}
} // namespace

bool TSimRadioBackup::Fits(const TSimRadioBackupLayout& layout, size_t memorySize)
{
    // Adding in size_t keeps a start near the top of uint32_t from wrapping round to a small end.
    for (const TSpan& region : Regions(layout))
        if (static_cast<size_t>(region.Start) + region.Size > memorySize)
            return false;
    return true;
}

bool TSimRadioBackup::Overlaps(const TSimRadioBackupLayout& layout, uint32_t start, uint32_t size)
{
    // Half-open intersection in 64 bits: with a region at 100 of size 2, a write at 101 of size 1
    // overlaps, while one at 102 does not.
    const uint64_t end = uint64_t{start} + size;
    for (const TSpan& region : Regions(layout))
        if (start < uint64_t{region.Start} + region.Size && region.Start < end)
            return true;
    return false;
}

bool TSimRadioBackup::Empty(const TSimRadioBackupLayout& layout, const std::vector<uint8_t>& memory)
{
    const auto kinds = memory.begin() + layout.Region1;
    const auto flags = memory.begin() + layout.Region2;
    const auto zero = [](uint8_t b) { return b == 0; };
    // Only the first 196 bytes of region 1 are checked, the part Mirror writes.
    return std::all_of(kinds, kinds + kKinds, zero) && std::all_of(flags, flags + kRegion2Size, zero);
}

void TSimRadioBackup::Mirror(TSimRadioNetwork& network, const TSimRadioBackupLayout& layout,
                             std::vector<uint8_t>& memory)
{
    if (!Fits(layout, memory.size()))
        return;
    // Table 16 is 198 bytes: bytes 0 to 195 go to region 1, bytes 196 and 197 to region 2.
    ToMemory(TableData(network, 16), 0, kKinds, memory, layout.Region1);
    ToMemory(TableData(network, 16), kKinds, kRegion2Size, memory, layout.Region2);
    for (uint16_t id = 17; id <= 19; ++id)
        ToMemory(TableData(network, id), 0, kSlotTable, memory, layout.Region3 + (id - 17u) * kSlotTable);
    ToMemory(TableData(network, 20), 0, kTransmitters, memory, layout.Region4);
}

void TSimRadioBackup::Rebuild(TSimRadioNetwork& network, const TSimRadioBackupLayout& layout,
                              const std::vector<uint8_t>& memory)
{
    // Writes straight into the existing table vectors, so their sizes stay the same and the
    // network's revision does not change.
    if (!Fits(layout, memory.size()))
        return;
    FromMemory(memory, layout.Region1, kKinds, TableData(network, 16), 0);
    FromMemory(memory, layout.Region2, kRegion2Size, TableData(network, 16), kKinds);
    for (uint16_t id = 17; id <= 19; ++id)
        FromMemory(memory, layout.Region3 + (id - 17u) * kSlotTable, kSlotTable, TableData(network, id), 0);
    FromMemory(memory, layout.Region4, kTransmitters, TableData(network, 20), 0);
}
