#pragma once
#include "link/DeviceDescriptor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Firmware files the simulated devices accept, for tests and trials: a start record, a
// patterned payload and the checksum the simulator verifies (CRC-16/ARC, low byte
// first, over everything before it). A classic image counts its 64-byte chunks in bytes
// 4-5 of its start frame; a word bank keeps its version in a "vers" chunk.
class TSimFirmwareBuilder {
public:
    static std::vector<uint8_t> Extended(const TDeviceDescriptor& descriptor, uint32_t payloadSize);
    // kind: 18 receiver, 26 voice module, 241 or another value a classic panel;
    // version: major * 10 + minor.
    static std::vector<uint8_t> Classic(uint8_t kind, uint8_t version, uint16_t chunks);
    static std::vector<uint8_t> WordBank(uint8_t major, uint8_t minor, uint8_t build, uint32_t soundBytes);

    // One sample file per kind and simulated device, named as the firmware folder names
    // them ("305_e_3_13_3.tsk", "qvm-rpu_10_5.tsk", "370_3_1.bin").
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> Samples();

    // Appends the checksum the simulated devices verify.
    static void Seal(std::vector<uint8_t>& image);
    static void AppendPattern(std::vector<uint8_t>& bytes, uint32_t count, uint8_t seed);
};
