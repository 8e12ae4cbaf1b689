#pragma once
#include "session/SessionResult.h"

#include <filesystem>

class TDeviceConnection;
namespace SarvoMap {
struct TCalendarDate;
}

// The files a panel's state was saved to before its firmware was replaced.
struct TFirmwareSafetyCopies {
    std::filesystem::path Configuration; // ".rcfg"
    std::filesystem::path Registrations; // ".rrg"; empty for panels that keep none
    bool Empty() const { return Configuration.empty() && Registrations.empty(); }
};

// Keeps nothing of a panel's state at the mercy of a firmware update: before the
// firmware is written its configuration and registration backup go to files named with
// the date and time, and when the configuration after the update fails they can be
// written back (converted to the new firmware where its layout differs).
class TFirmwareSafetyCopy {
public:
    // Connects on the configuration link, reads the configuration and the registrations,
    // saves them into `folder` (<devprefix>_DDMMYYYY_HHMMSS.rcfg and .rrg), and connects
    // again on the link the device was connected on. Nothing is written to the device.
    static TSessionResult Save(TDeviceConnection& connection, const std::filesystem::path& dataFolder,
                               const std::filesystem::path& folder, const SarvoMap::TCalendarDate& now,
                               TFirmwareSafetyCopies& copies);
    // Writes the saved configuration and registrations into the connected panel's new
    // firmware and releases the device.
    static TSessionResult Restore(TDeviceConnection& connection, const std::filesystem::path& dataFolder,
                                  const TFirmwareSafetyCopies& copies);
};
