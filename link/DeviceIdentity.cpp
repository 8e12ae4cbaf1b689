/*
 * Maps a device descriptor to a type name, a firmware version text and a catalogue message number,
 * choosing by device code first and then by major version or by major and minor combined.
 */
#include "link/DeviceIdentity.h"

#include <cstdio>

std::string TDeviceIdentity::DeviceType(const TDeviceDescriptor& d)
{
    const bool extended = d.IsExtendedFamily();
    if (d.DeviceCode == 305) {
        switch (d.Major) {
        case 1: return extended ? (d.Minor > 7 ? "QVM-M-e-9" : "QVM-M-e") : "QVM-M-d";
        case 3: return extended ? (d.Minor > 11 ? "QVM-D-e-13" : "QVM-D-e") : "QVM-D-d";
        case 5: return extended ? "QV-D-e" : "QV-D-d";
        default: return "NoDevice";
        }
    }
    if (d.DeviceCode == 18) {
        // Major and minor form one decimal number, e.g. major 4 and minor 2 give 42, which is
        // "QVM-RPU-VELD"; the uint8_t cast wraps sums above 255, so 260 becomes 4.
        const uint8_t v = static_cast<uint8_t>(d.Major * 10 + d.Minor);
        if (v <= 39)
            return "QVM-MRO";
        if (v <= 99)
            return "QVM-RPU-VELD";
        if (v <= 103)
            return "QVM-RPU";
        return "QVM-RPU-NEW";
    }
    // Any other device code, 307 included, gets an empty name.
    return {};
}

std::string TDeviceIdentity::FirmwareVersionText(const TDeviceDescriptor& d)
{
    char text[32];
    if (d.IsExtendedFamily())
        std::snprintf(text, sizeof text, "ev%d.%d.%d", d.Major, d.Minor, d.Build);
    else
        std::snprintf(text, sizeof text, "dv%d.%d", d.Major, d.Minor);
    return text;
}

int TDeviceIdentity::DeviceNameMessage(const TDeviceDescriptor& d)
{
    if (d.DeviceCode == 305) {
        switch (d.Major) {
        case 1: return 20;
        case 3: return 21;
        case 5: return 22;
        case 7: return 465;
        default: return 23;
        }
    }
    if (d.DeviceCode == 18) {
        const int v = static_cast<uint8_t>(d.Major * 10 + d.Minor);
        // Uses the same combined number as DeviceType; 272 stands for both "QVM-RPU" and
        // "QVM-RPU-NEW".
        return v <= 39 ? 270 : v <= 99 ? 271 : 272;
    }
    if (d.DeviceCode == 307)
        return 478;
    return 23;
}
