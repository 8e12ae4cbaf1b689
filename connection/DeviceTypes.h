#pragma once

#include "link/DeviceDescriptor.h"

#include <string>

// The device type names the Menu.xml section of a device; "" for a device code the
// program does not configure (the settings tree is then left as it is).
std::string DeviceTypeOf(const TDeviceDescriptor& descriptor);
// Catalogue message that names the device in the status bar and the device list.
int DeviceNameMessageOf(const TDeviceDescriptor& descriptor);
// "ev%d.%d.%d" for the extended family, "dv%d.%d" otherwise.
std::string FirmwareVersionTextOf(const TDeviceDescriptor& descriptor);
