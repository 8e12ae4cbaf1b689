#pragma once
#include "link/DeviceDescriptor.h"

#include <string>

// The names the program derives from a device descriptor.
class TDeviceIdentity {
public:
    // "QVM-D-e-13", "QVM-RPU", ...; "NoDevice" for an unknown panel line; empty for
    // other device codes (no settings menu applies).
    static std::string DeviceType(const TDeviceDescriptor& descriptor);
    // "ev%d.%d.%d" for the extended family, "dv%d.%d" otherwise.
    static std::string FirmwareVersionText(const TDeviceDescriptor& descriptor);
    // Catalogue message that names the device in the status bar and the device lists.
    static int DeviceNameMessage(const TDeviceDescriptor& descriptor);
};
