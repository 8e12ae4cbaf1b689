/*
 * Checks TDeviceIdentity's type name and version text for descriptors given as {device code,
 * second field, major, minor, build}. For code 305, the second field and the major choose the
 * name, and some minors add a suffix: 1.7 gives QVM-M-e, but 1.8 gives QVM-M-e-9. For code 18,
 * only the major and minor choose the name. An unknown code such as 26 yields an empty name.
 */
#include "link/DeviceIdentity.h"

#include <gtest/gtest.h>

TEST(DeviceIdentity, DeviceTypeFromDescriptor)
{
    const uint16_t e = 'e' | ('D' << 8);
    const uint16_t d = 0x6444;
    struct Case { TDeviceDescriptor descriptor; const char* type; };
    const Case cases[] = {
        {{305, e, 1, 7, 0}, "QVM-M-e"},     {{305, e, 1, 8, 0}, "QVM-M-e-9"}, {{305, d, 1, 8, 0}, "QVM-M-d"},
        {{305, e, 3, 11, 0}, "QVM-D-e"},    {{305, e, 3, 12, 0}, "QVM-D-e-13"}, {{305, d, 3, 4, 0}, "QVM-D-d"},
        {{305, e, 5, 6, 0}, "QV-D-e"},      {{305, d, 5, 1, 0}, "QV-D-d"},    {{305, e, 7, 0, 0}, "NoDevice"},
        {{18, 0x6400, 3, 9, 0}, "QVM-MRO"}, {{18, 0x6400, 4, 0, 0}, "QVM-RPU-VELD"},
        {{18, 0x6400, 9, 9, 0}, "QVM-RPU-VELD"}, {{18, 0x6400, 10, 3, 0}, "QVM-RPU"},
        {{18, 0x6400, 10, 4, 0}, "QVM-RPU-NEW"}, {{18, 0x6400, 25, 6, 0}, "QVM-MRO"}, // 256 taken as a byte is 0
        {{26, 0, 1, 0, 0}, ""},
    };
    // Each failure prints the code and major.minor, so the failing row can be found among the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(TDeviceIdentity::DeviceType(c.descriptor), c.type)
            << c.descriptor.DeviceCode << " " << int(c.descriptor.Major) << "." << int(c.descriptor.Minor);
}

TEST(DeviceIdentity, FirmwareVersionText)
{
    // With 'e' as the second field the text is "ev" plus all three numbers; with 0x6444 it is "dv"
    // plus major.minor only.
    EXPECT_EQ(TDeviceIdentity::FirmwareVersionText({305, 'e', 3, 13, 4}), "ev3.13.4");
    EXPECT_EQ(TDeviceIdentity::FirmwareVersionText({305, 0x6444, 3, 4, 0}), "dv3.4");
}
