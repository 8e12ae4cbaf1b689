#pragma once
#include "sim/SimDeviceProfile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SarvoMap {
class TSarvoMemoryMap;
}

// Builds the configuration memory a simulated device starts with, from the memory-map
// definitions of a data folder ("drv_base"): the factory configuration of the
// definition the device identifies with, seeded with realistic content, or the
// configuration of a binary file made for that device. Memory that no block covers
// reads 0xFF, as erased memory of a real device does.
class TSimMemoryBuilder {
public:
    explicit TSimMemoryBuilder(std::filesystem::path dataFolder);

    // The definition the catalogue chooses for what the device identifies as, at its
    // factory values; null with `error` when there is none or it does not load.
    std::unique_ptr<SarvoMap::TSarvoMemoryMap> DeviceMap(const TSimDeviceProfile& profile, std::string& error) const;

    // Factory values plus TSimContentSeeder's content; nothing with `error` when the
    // data folder has no usable definition for the device.
    std::optional<std::vector<uint8_t>> SeededMemory(const TSimDeviceProfile& profile, std::string& error) const;

    // The configuration held by a binary configuration file (".rcfg"). Refused with
    // `error` when the file cannot be read, or when it was made for a device whose
    // configuration does not load into this device's definition.
    std::optional<std::vector<uint8_t>> MemoryFromFile(const TSimDeviceProfile& profile,
                                                       const std::filesystem::path& file, std::string& error) const;

    // Where the map keeps the event ring and its counters, when it has all three blocks.
    static std::optional<TSimEventLogMemory> EventLogMemoryOf(const SarvoMap::TSarvoMemoryMap& map);
    // The same for the device's own definition; nothing when it has none.
    std::optional<TSimEventLogMemory> EventLogMemory(const TSimDeviceProfile& profile) const;
    // The profile with the event ring bound to the configuration memory where the
    // device's definition places it.
    TSimDeviceProfile WithEventLogMemory(TSimDeviceProfile profile) const;

    // Where the map keeps the registration-backup regions, when it has all four in full.
    static std::optional<TSimRadioBackupLayout> RadioBackupLayoutOf(const SarvoMap::TSarvoMemoryMap& map);
    // The profile with the event ring and the registration-backup regions bound to the
    // configuration memory as the device's definition (and, after a firmware update, the
    // new firmware's definition) places them.
    TSimDeviceProfile WithMemoryLayouts(TSimDeviceProfile profile) const;

    // The device memory of `size` bytes that holds the map's blocks.
    static std::vector<uint8_t> MemoryOf(SarvoMap::TSarvoMemoryMap& map, uint32_t size);

private:
    std::filesystem::path dataFolder_;
};
