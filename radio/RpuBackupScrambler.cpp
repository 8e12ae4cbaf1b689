/*
 * Derives a key byte from each byte's position and XORs it over the receiver's registration
 * backup, so the same pass scrambles and unscrambles. Record types are read from unscrambled data,
 * while clearing rewrites scrambled data in place.
 */
#include "radio/RpuBackupScrambler.h"

#include "link/Crc8Maxim.h"

#include <algorithm>

uint8_t RpuBackupKeyByte(size_t position)
{
    // Only the low byte reaches the CRC: position 0 gives 0xFF, position 1 gives 0xFE and position
    // 256 gives 0xFF again, so the key repeats every 256 bytes.
    const auto counter = static_cast<uint16_t>(kRpuBackupCounterStart - position);
    const auto low = static_cast<uint8_t>(counter & 0xFF);
    return TCrc8Maxim::Compute(&low, 1);
}

void ScrambleRpuBackup(std::span<uint8_t> data)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] ^= RpuBackupKeyByte(i);
}

std::vector<uint8_t> ScrambledRpuBackup(std::vector<uint8_t> data)
{
    ScrambleRpuBackup(data);
    return data;
}

int RpuBackupRecordType(std::span<const uint8_t> plain, size_t record)
{
    // Byte 2 of its eight-byte record: record 3 reads byte 26.
    const size_t at = record * kRpuBackupRecordSize + 2;
    return record < kRpuBackupRecords && at < plain.size() ? plain[at] >> 4 : 0;
}

void ClearRpuBackupRecords(std::span<uint8_t> scrambled, const std::vector<size_t>& records)
{
    // A cleared record reads as zeros once unscrambled, so its bytes become the key stream.
    for (size_t record : records) {
        if (record >= kRpuBackupRecords)
            continue;
        const size_t first = record * kRpuBackupRecordSize;
        // A record running past the data's end is cleared only up to that end.
        const size_t end = std::min(first + kRpuBackupRecordSize, scrambled.size());
        for (size_t i = first; i < end; ++i)
            scrambled[i] = RpuBackupKeyByte(i);
    }
}
