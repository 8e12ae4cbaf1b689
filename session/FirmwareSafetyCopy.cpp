/*
 * Saves a panel's configuration, and its registration backup when it keeps one, into dated files
 * before a firmware update, and writes them back afterwards. Save switches the connection to the
 * configuration link, reads through TConfigSession and TBackupSession, and then returns to the
 * link it found. Restore uses the same two sessions in the opposite direction and releases the
 * device at the end. The TFirmwareSafetyCopies that Save fills is what Restore takes, and an empty
 * path in it means that part is skipped.
 */
#include "session/FirmwareSafetyCopy.h"

#include "configmodel/BackupFileName.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/LinkType.h"
#include "session/BackupSession.h"
#include "session/ConfigSession.h"
#include "session/DeviceConnection.h"

namespace {
// Puts the failed step in front of the underlying cause, e.g. "X: timeout", and keeps the
// catalogue message; the result is always a plain failure, so a Refused flag on the input is not
// carried over.
TSessionResult Failed(const std::string& what, const TSessionResult& result)
{
    return TSessionResult::Failure(what + ": " + result.Cause, result.Message);
}
} // namespace

TSessionResult TFirmwareSafetyCopy::Save(TDeviceConnection& connection, const std::filesystem::path& dataFolder,
                                         const std::filesystem::path& folder, const SarvoMap::TCalendarDate& now,
                                         TFirmwareSafetyCopies& copies)
{
    // Cleared first, so that after an early failure the struct names only the files that were
    // actually written.
    copies = {};
    // Taken before the switch to the configuration link, so the last step can go back to the link
    // the caller had, e.g. the firmware link.
    const int32_t linkBefore = connection.Device().LinkType();
    const std::string what = "the panel's settings were not saved before the update";
    if (TSessionResult connected = connection.Connect(SarvoLink::kPanelConfig); !connected)
        return Failed(what, connected);
    TConfigSession config(dataFolder);
    if (TSessionResult read = config.Read(connection); !read)
        return Failed(what, read);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Both files use this prefix and the same `now`, so the .rcfg and .rrg of one update carry
    // matching names.
    const std::string prefix = config.Map()->DevPrefix();
    const std::filesystem::path configuration = folder / SarvoMap::TBackupFileName::WithDateTime(prefix, now, ".rcfg");
    if (TSessionResult saved = config.Save(configuration, SarvoMap::TConfigFileFormat::Binary); !saved)
        return Failed(what, saved);
    // Set only after the file was saved successfully.
    copies.Configuration = configuration;

    TBackupSession backup(connection, dataFolder);
    // Ready leads to a saved .rrg; NoRegistrations is not an error and leaves Registrations empty;
    // every other state stops Save with the preparation's own cause.
    const TBackupPrepareResult prepared = backup.Prepare(TBackupDeviceKind::Panel, true);
    if (prepared.State == TBackupPreparation::Ready) {
        const std::filesystem::path registrations =
            folder / SarvoMap::TBackupFileName::WithDateTime(prefix, now, ".rrg");
        if (TSessionResult saved = backup.Save(registrations, false); !saved)
            return Failed("the panel's registrations were not saved before the update", saved);
        copies.Registrations = registrations;
    } else if (prepared.State != TBackupPreparation::NoRegistrations) {
        return Failed("the panel's registrations were not saved before the update", prepared);
    }
    // Runs only when both copies succeeded; a failure here is reported even though the files
    // already exist and are listed in `copies`.
    if (TSessionResult again = connection.Connect(linkBefore); !again)
        return Failed("the panel does not answer on its firmware link again", again);
    return TSessionResult::Success();
}

TSessionResult TFirmwareSafetyCopy::Restore(TDeviceConnection& connection, const std::filesystem::path& dataFolder,
                                            const TFirmwareSafetyCopies& copies)
{
    TSessionResult result = TSessionResult::Success();
    // The device's configuration is read first, then the saved file is opened with the connection
    // passed in, and only after a successful open is it written to the device.
    if (!copies.Configuration.empty()) {
        if (TSessionResult connected = connection.Connect(SarvoLink::kPanelConfig); !connected)
            return Failed("restoring the saved settings failed", connected);
        TConfigSession config(dataFolder);
        if (TSessionResult read = config.Read(connection); !read)
            return Failed("restoring the saved settings failed", read);
        const TOpenResult opened = config.Open(copies.Configuration, SarvoMap::TConfigFileFormat::Binary, &connection);
        if (!opened.Ok)
            return Failed("restoring the saved settings failed", opened);
        if (TSessionResult written = config.Write(connection); !written)
            return Failed("restoring the saved settings failed", written);
    }
    // Registrations need a Ready preparation; unlike in Save, NoRegistrations is a failure here,
    // since a registrations file was saved.
    if (!copies.Registrations.empty()) {
        TBackupSession backup(connection, dataFolder);
        const TBackupPrepareResult prepared = backup.Prepare(TBackupDeviceKind::Panel, false);
        if (prepared.State != TBackupPreparation::Ready)
            return Failed("restoring the saved registrations failed", prepared);
        if (TSessionResult loaded = backup.Load(copies.Registrations); !loaded)
            return Failed("restoring the saved registrations failed", loaded);
        // Kept in `result` so that the restore's own message is what Restore returns; with no
        // registrations the result stays a plain Success.
        result = backup.Restore();
        if (!result)
            return Failed("restoring the saved registrations failed", result);
    }
    // Reached only after every requested part succeeded; with both paths empty, Restore just
    // disconnects and succeeds.
    connection.Disconnect();
    return result;
}
