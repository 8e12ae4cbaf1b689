#pragma once
#include "sim/SimDeviceProfile.h"

#include <optional>
#include <string>
#include <vector>

// The simulated device profiles by device type ("QVM-D-e-13", "QVM-RPU", ...).
class TSimProfiles {
public:
    static constexpr uint32_t kExtendedPanelMemory = 22000;
    static constexpr uint32_t kExtendedPanel48Memory = 24576;
    static constexpr uint32_t kClassicPanelMemory = 4352;
    static constexpr uint32_t kReceiverMemory = 2048;

    static std::optional<TSimDeviceProfile> ForDeviceType(const std::string& deviceType);
    static std::vector<std::string> DeviceTypes();
    // The configuration memory of an extended panel's firmware: 48-partition firmware
    // (1.8 and later, 3.12 and later) has the larger one.
    static uint32_t ExtendedMemorySize(const TDeviceDescriptor& descriptor);
    // The descriptor the host's identification reports for the device: an extended
    // panel's own, or the one derived from the classic identify reply (code and
    // major * 10 + minor), which names the definition of its memory.
    static TDeviceDescriptor IdentifiedDescriptor(const TSimDeviceProfile& profile);
};
