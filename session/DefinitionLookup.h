#pragma once
#include "link/DeviceDescriptor.h"

#include <filesystem>
#include <optional>
#include <string>

namespace SarvoMap {
class TMapCatalogue;
}

// Finds a memory-map definition by what a user calls it: its file name or a device type.
// The catalogue's file names carry the descriptor ("305_e_1_7_5.xml"), so a device type is
// matched without loading any definition.
class TDefinitionLookup {
public:
    // A definition file name of the data folder ("305_e_1_9_4", with or without ".xml"),
    // else the newest catalogued definition of a device type ("QVM-M-e"). Empty when
    // neither names one.
    static std::filesystem::path Find(const SarvoMap::TMapCatalogue& catalogue, const std::string& target);
    static std::filesystem::path NewestOfDeviceType(const SarvoMap::TMapCatalogue& catalogue,
                                                    const std::string& deviceType);
    // The descriptor a catalogue file name stands for; none for other names.
    static std::optional<TDeviceDescriptor> DescriptorOfFileName(const std::string& fileName);
};
