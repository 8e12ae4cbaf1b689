#pragma once
#include "session/SessionResult.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class TDeviceConnection;
struct TDeviceDescriptor;
namespace SarvoMap {
class TSarvoMemoryMap;
struct TCalendarDate;
} // namespace SarvoMap

// What the installer says the backup is taken from or restored into.
enum class TBackupDeviceKind { Panel = 0, Receiver = 1, RppModule = 2 };

// How far preparing a backup got.
enum class TBackupPreparation {
    Ready,           // connected, the device keeps registrations, its map is open (and read)
    NoRegistrations, // connected, but the device keeps none or no map describes them
    NotConnected,    // no single device, or it did not answer
    ReadFailed,      // the registrations could not be read
};

struct TBackupPrepareResult : TSessionResult {
    TBackupPreparation State = TBackupPreparation::NotConnected;
};

// The registration backup of one device: connects as the kind asks (a panel or a
// receiver on the configuration link, the RPP module through the module bridge on the
// short-device link), opens a map of its own (never the settings map), reads or writes
// only the backup ranges and saves or loads the backup file. Results carry the catalogue
// message the window shows and a cause for the CLI; nothing here asks anything.
class TBackupSession {
public:
    TBackupSession(TDeviceConnection& connection, std::filesystem::path dataFolder);
    ~TBackupSession();
    TBackupSession(const TBackupSession&) = delete;
    TBackupSession& operator=(const TBackupSession&) = delete;

    // Connects, decides whether the device keeps registrations and opens its map; with
    // `readRegistrations` (creating a backup) reads them from the device as well.
    TBackupPrepareResult Prepare(TBackupDeviceKind kind, bool readRegistrations);
    // Panels of systems 1 and 3 (and any other than 5), receivers from version 10.0 and
    // the RPP module keep registrations.
    static bool KeepsRegistrations(TBackupDeviceKind kind, const TDeviceDescriptor& descriptor);

    TBackupDeviceKind Kind() const { return kind_; }
    SarvoMap::TSarvoMemoryMap* Map() { return map_.get(); }
    const SarvoMap::TSarvoMemoryMap* Map() const { return map_.get(); }
    bool IsPanel() const { return kind_ == TBackupDeviceKind::Panel; }
    // The last byte of the receiver's or module's registration block (0 for a panel).
    uint16_t ConfigurationCode() const;
    // What goes into the file's header with the registrations.
    void SetObjectNumber(uint16_t number);
    void SetAddress(uint16_t address);
    // The proposed file name; empty while the object number is not one.
    std::string DefaultFileName(const SarvoMap::TCalendarDate& date, const std::string& objectNumber,
                                unsigned address, bool repeaterChosen) const;

    // Saves the registrations read by Prepare. An existing file is replaced only with
    // `replaceExisting`; otherwise the save is refused (Refused set, nothing written).
    TSessionResult Save(const std::filesystem::path& path, bool replaceExisting);
    // Loads a backup file into the session's map; a file that does not fit the device
    // changes nothing.
    TSessionResult Load(const std::filesystem::path& path);
    // Writes the backup ranges of the session's map to the device.
    TSessionResult Restore();
    // Frees the map and releases the device.
    void Finish();

private:
    TBackupPrepareResult Connect();
    TBackupPrepareResult OpenMap();
    TBackupPrepareResult ReadRegistrations();
    const char* RegistrationBlockName() const;

    TDeviceConnection& connection_;
    std::filesystem::path dataFolder_;
    TBackupDeviceKind kind_ = TBackupDeviceKind::Panel;
    std::unique_ptr<SarvoMap::TSarvoMemoryMap> map_;
    bool loaded_ = false;
};
