/*
 * Runs the reflected CRC-16 bit by bit from a given running value, shifting right and XORing the
 * polynomial whenever the low bit is set.
 */
#include "link/Crc16.h"

uint16_t TCrc16::Continue(uint16_t running, const uint8_t* data, size_t length) const
{
    uint16_t crc = running;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ polynomial_) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}
