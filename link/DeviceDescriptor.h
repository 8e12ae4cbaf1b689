#pragma once
#include <cstdint>

// What identification tells about a device.
struct TDeviceDescriptor {
    uint16_t DeviceCode = 0; // 305, 307 panels; 18 radio receiver; 26 voice module
    uint16_t Variant = 0;    // low byte 'e' marks the extended firmware family
    uint8_t Major = 0;
    uint8_t Minor = 0;
    uint8_t Build = 0;

    bool IsExtendedFamily() const { return (Variant & 0xFF) == 'e'; }
    bool operator==(const TDeviceDescriptor&) const = default;
};
