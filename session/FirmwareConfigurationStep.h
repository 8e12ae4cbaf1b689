#pragma once
#include "configmodel/MapCatalogue.h"
#include "link/DeviceDescriptor.h"
#include "session/DeviceConnection.h"
#include "session/SessionResult.h"

#include <array>
#include <cstdint>
#include <optional>

namespace SarvoMap {
class TSarvoMemoryMap;
}

// What the installer answered before the configuration step of a panel update.
struct TFirmwareConfigurationAnswers {
    bool WriteConfiguration = false; // write the new firmware's factory configuration
    std::optional<bool> BoardError;  // the board-error answer, when that question applied
    uint8_t PanelLanguage = 0;       // the panel language code of the user-interface language
};

// The configuration that follows a successful firmware update of a panel, so that it
// starts with a valid configuration for the new firmware: the radio registrations are
// carried over when the new firmware keeps them elsewhere, and the new firmware's
// factory configuration, stamped with the file's descriptor, is written when asked for.
class TFirmwareConfigurationStep {
public:
    // Panels of systems 1, 3 and 5 (code 305) are configured after an update.
    static bool Applies(const TDeviceDescriptor& device);
    // The board-error question belongs to a panel 1.6 or later updated to 1.8 or later.
    static bool BoardErrorQuestionApplies(const TDeviceDescriptor& device, const TDeviceDescriptor& file);

    // Connects on the configuration link (a failed connect does not stop the step),
    // carries the registration backups over, and writes the prepared configuration
    // when the answers ask for it. A failed write of the configuration is reported
    // (message 29); the update itself has succeeded by then.
    static TSessionResult Run(TDeviceConnection& connection, const SarvoMap::TMapCatalogue& catalogue,
                              const TDeviceDescriptor& deviceBefore, const std::array<uint8_t, 9>& fileDescriptor,
                              const TFirmwareConfigurationAnswers& answers);

    // The new firmware's factory configuration with the descriptor, configuration state,
    // checksums, language and board-error blocks as the firmware expects them; the
    // access of the blocks decides what a write sends. True when it is to be written.
    static bool Prepare(SarvoMap::TSarvoMemoryMap& map, const TDeviceDescriptor& deviceBefore,
                        const std::array<uint8_t, 9>& fileDescriptor, const TFirmwareConfigurationAnswers& answers);
};
