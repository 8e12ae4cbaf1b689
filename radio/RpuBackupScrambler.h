#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The receiver keeps its registration records ("rpu_backup") scrambled: byte i is XORed
// with the CRC-8/MAXIM of the low byte of a counter that starts at
// kRpuBackupCounterStart and goes down by one per byte. Part of the stored format (see
// docs/rpu-backup.md); scrambling twice gives the data back.
constexpr uint16_t kRpuBackupCounterStart = 0x06FF;

constexpr size_t kRpuBackupRecords = 48;
constexpr size_t kRpuBackupRecordSize = 8;

uint8_t RpuBackupKeyByte(size_t position);
// In place; the same call unscrambles.
void ScrambleRpuBackup(std::span<uint8_t> data);
std::vector<uint8_t> ScrambledRpuBackup(std::vector<uint8_t> data);

// Device type of record i (0-47) of unscrambled data: the high four bits of its byte 2;
// 0 when the data is too short.
int RpuBackupRecordType(std::span<const uint8_t> plain, size_t record);
// Clears the eight bytes of every listed record of scrambled data, leaving every other
// byte as it was.
void ClearRpuBackupRecords(std::span<uint8_t> scrambled, const std::vector<size_t>& records);
