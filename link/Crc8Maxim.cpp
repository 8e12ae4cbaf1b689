/*
 * Builds the 256-entry CRC-8 table once, on first use, and folds bytes through it; each entry is
 * its index after eight reflected shift steps with 0x8C.
 */
#include "link/Crc8Maxim.h"

#include <array>

namespace {
std::array<uint8_t, 256> BuildTable()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint8_t crc = static_cast<uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0x8C) : static_cast<uint8_t>(crc >> 1);
        table[static_cast<size_t>(i)] = crc;
    }
    return table;
}
const std::array<uint8_t, 256>& Table()
{
    static const std::array<uint8_t, 256> table = BuildTable();
    return table;
}
} // namespace

uint8_t TCrc8Maxim::Step(uint8_t running, uint8_t byte)
{
    // With a one-byte CRC the running value and the next byte combine by XOR, so one lookup
    // replaces the eight shift steps.
    return Table()[static_cast<uint8_t>(running ^ byte)];
}

uint8_t TCrc8Maxim::Compute(const uint8_t* data, size_t length, uint8_t running)
{
    for (size_t i = 0; i < length; ++i)
        running = Step(running, data[i]);
    return running;
}
