#pragma once
// Simulated devices that identify with each shipped memory-map definition, for tests
// that must hold for all of them.
#include "link/FakeClock.h"
#include "ports/SimPort.h"
#include "session/DeviceConnection.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ShippedDevices {

inline std::filesystem::path DataFolder()
{
    return std::filesystem::path(KELMO_BIN_DIR) / "drv_base";
}

// A shipped definition and a simulated device that identifies with its version: the
// profile of a device type of the same family, with the version changed.
struct TShippedDefinition {
    const char* File;
    const char* Family;
    uint8_t Major;
    uint8_t Minor;
    uint8_t Build;
};

inline const TShippedDefinition kDefinitions[] = {
    {"305_e_1_6_3.xml", "QVM-M-e", 1, 6, 3},       {"305_e_1_7_3.xml", "QVM-M-e", 1, 7, 3},
    {"305_e_1_7_5.xml", "QVM-M-e", 1, 7, 5},       {"305_e_1_9_2.xml", "QVM-M-e-9", 1, 9, 2},
    {"305_e_1_9_4.xml", "QVM-M-e-9", 1, 9, 4},     {"305_e_3_11_2.xml", "QVM-D-e", 3, 11, 2},
    {"305_e_3_11_4.xml", "QVM-D-e", 3, 11, 4},     {"305_e_3_13_1.xml", "QVM-D-e-13", 3, 13, 1},
    {"305_e_3_13_3.xml", "QVM-D-e-13", 3, 13, 3},  {"305_e_5_6_0.xml", "QV-D-e", 5, 6, 0},
    {"305_d_1_5.xml", "QVM-M-d", 1, 5, 0},         {"305_d_3_5.xml", "QVM-D-d", 3, 5, 0},
    {"305_d_5_2.xml", "QV-D-d", 5, 2, 0},          {"18_d_1_2.xml", "QVM-MRO", 1, 2, 0},
    {"18_d_6_0.xml", "QVM-RPU-VELD", 6, 0, 0},     {"18_d_10_3.xml", "QVM-RPU", 10, 3, 0},
    {"18_d_10_4.xml", "QVM-RPU-NEW", 10, 4, 0},
};
// Shipped, but its panels keep no settings the program reads or writes.
inline constexpr const char* kWithoutSettings = "305_e_7_1_0.xml";

inline TSimDeviceProfile ProfileFor(const TShippedDefinition& definition)
{
    TSimDeviceProfile profile = *TSimProfiles::ForDeviceType(definition.Family);
    if (profile.Family == TSimFamily::ExtendedPanel) {
        profile.Descriptor.Major = definition.Major;
        profile.Descriptor.Minor = definition.Minor;
        profile.Descriptor.Build = definition.Build;
        profile.MemorySize = TSimProfiles::ExtendedMemorySize(profile.Descriptor);
    } else {
        profile.ClassicVersion = static_cast<uint8_t>(definition.Major * 10 + definition.Minor);
    }
    return profile;
}

inline const TShippedDefinition& Definition(const std::string& file)
{
    for (const TShippedDefinition& definition : kDefinitions)
        if (file == definition.File)
            return definition;
    throw std::invalid_argument("no shipped definition " + file);
}

struct TSimulatedDevice {
    explicit TSimulatedDevice(const TSimDeviceProfile& profile)
    {
        std::string error;
        auto memory = TSimMemoryBuilder(DataFolder()).SeededMemory(profile, error);
        EXPECT_TRUE(memory.has_value()) << error;
        sim = std::make_shared<TSimDevice>(profile, memory.value_or(std::vector<uint8_t>{}));
        connection = std::make_unique<TDeviceConnection>(std::make_unique<TSimPort>(sim), &clock);
    }

    TFakeClock clock;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TDeviceConnection> connection;
};

} // namespace ShippedDevices
