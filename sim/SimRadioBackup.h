#pragma once
#include "sim/SimDeviceProfile.h"
#include "sim/SimRadioNetwork.h"

#include <cstdint>
#include <vector>

// Keeps a simulated panel's radio network and the registration-backup regions of its
// configuration memory the same: the panel copies every change of the network into the
// regions, and takes the network back from them when the host writes them (a backup
// restored into the panel).
class TSimRadioBackup {
public:
    static constexpr uint32_t kRegion1Size = 200;
    static constexpr uint32_t kRegion2Size = 2;
    static constexpr uint32_t kRegion3Size = 3 * 196;
    static constexpr uint32_t kRegion4Size = 192;

    // True when every region lies inside memory of this size.
    static bool Fits(const TSimRadioBackupLayout& layout, size_t memorySize);
    // Whether bytes [start, start + size) touch a region.
    static bool Overlaps(const TSimRadioBackupLayout& layout, uint32_t start, uint32_t size);
    // True when the regions describe no device at all (kinds and flags all zero).
    static bool Empty(const TSimRadioBackupLayout& layout, const std::vector<uint8_t>& memory);

    // Network -> regions; the id bytes of region 1 stay as they are.
    static void Mirror(TSimRadioNetwork& network, const TSimRadioBackupLayout& layout, std::vector<uint8_t>& memory);
    // Regions -> network.
    static void Rebuild(TSimRadioNetwork& network, const TSimRadioBackupLayout& layout,
                        const std::vector<uint8_t>& memory);
};
