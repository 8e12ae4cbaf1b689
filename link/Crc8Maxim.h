#pragma once
#include <cstddef>
#include <cstdint>

// CRC-8/MAXIM (Dallas 1-Wire): reflected polynomial 0x8C, initial 0, no final XOR.
// Table driven; pass the running value to continue across several ranges.
class TCrc8Maxim {
public:
    static uint8_t Compute(const uint8_t* data, size_t length, uint8_t running = 0);
    static uint8_t Step(uint8_t running, uint8_t byte);
};
