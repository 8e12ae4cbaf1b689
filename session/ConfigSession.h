#pragma once
#include "configmodel/ConfigFileFormat.h"
#include "configmodel/MapCatalogue.h"
#include "session/SessionResult.h"

#include <filesystem>
#include <memory>
#include <string>

class TDeviceConnection;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// Where the configuration in memory came from.
enum class TConfigOrigin { None, Device, File, Demo };

// How an opened file took the place of the configuration in memory.
enum class TFileTakeOver {
    Replaced,          // no device connected: the file's configuration is the configuration
    KeptDeviceBlocks,  // a compatible device: the file's, with the blocks the device keeps for itself
    Converted,         // another firmware of the same device kind: carried over block by block
};

struct TOpenResult : TSessionResult {
    TFileTakeOver TakeOver = TFileTakeOver::Replaced;
    // Converted: whole-number percentage of the blocks carried over.
    int CarriedPercent = 100;
    // Touch-memory keys unbound from radio transmitters, one "k: CODE\n" line each
    // (the text of message 477); empty when none were bound.
    std::string UnboundKeys;
};

// The configuration being worked on: the current map, where it came from, the one
// catalogue of memory-map definitions and whether it has unsaved changes. Every
// operation returns a result and never asks anything: a caller with a window asks its
// questions before it calls. A failed operation leaves the map and its Modified flags
// as they were.
class TConfigSession {
public:
    explicit TConfigSession(std::filesystem::path dataFolder);
    ~TConfigSession();

    const SarvoMap::TMapCatalogue& Catalogue() const { return catalogue_; }
    SarvoMap::TSarvoMemoryMap* Map() { return map_.get(); }
    const SarvoMap::TSarvoMemoryMap* Map() const { return map_.get(); }
    TConfigOrigin Origin() const { return origin_; }
    // The file the configuration was opened from or last saved to.
    const std::filesystem::path& FilePath() const { return filePath_; }
    // Unsaved changes: some block was changed since the configuration was read, opened,
    // written or saved.
    bool IsModified() const;

    // Reads the connected device's configuration into a map of its definition; it
    // replaces the configuration only when the whole read succeeded.
    TSessionResult Read(TDeviceConnection& connection);
    // Reads take neighbouring ranges of the read mask in one window where that costs the
    // device less time (the default); with exact ranges on, they go range by range.
    void SetExactRanges(bool on) { exactRanges_ = on; }
    bool ExactRanges() const { return exactRanges_; }
    // Writes the configuration to the connected device. Refused unless this connection's
    // last read succeeded and the configuration fits the device.
    TSessionResult Write(TDeviceConnection& connection);
    // Factory values for every block (the device is not touched); changed blocks are
    // marked Modified.
    TSessionResult Factory();
    // Opens a configuration file. With a device connected whose configuration is in
    // memory, the file is fitted to it: a compatible file keeps the device's own blocks,
    // a file of another firmware is converted, a file of another device kind is refused.
    // On panels of the "e" variant the keys that transmitters refer to are then unbound.
    TOpenResult Open(const std::filesystem::path& path, SarvoMap::TConfigFileFormat format,
                     TDeviceConnection* connection = nullptr);
    TSessionResult Save(const std::filesystem::path& path, SarvoMap::TConfigFileFormat format);
    // The Demo configuration: the newest definition of a system (0, 1, 2: panels of
    // system 1, 3, 5; 3: receivers) at its factory values.
    TSessionResult LoadDemo(int system);

    // A configuration file as it stands, not taken over (to show, compare or convert it);
    // null with the cause in `result` when it cannot be opened.
    std::unique_ptr<SarvoMap::TSarvoMemoryMap> LoadFile(const std::filesystem::path& path,
                                                        SarvoMap::TConfigFileFormat format,
                                                        TSessionResult& result) const;

    // Whether the configuration in memory can be written to this device as it is.
    bool FitsDevice(const TDeviceConnection& connection) const;
    // Whether Write would go ahead now (the window enables its action by it).
    bool CanWrite(const TDeviceConnection& connection) const { return WriteRefusal(connection).Ok; }

    // A configuration the window takes over once the user has agreed (a file fitted to
    // the connected device, a Demo system, the map of an identified device). Whether it
    // may be written stays as the last read or keep decided.
    void Adopt(std::unique_ptr<SarvoMap::TSarvoMemoryMap> map, TConfigOrigin origin,
               const std::filesystem::path& file = {});
    // The user keeps the configuration in memory for the connected device instead of
    // reading the device's own. It may then be written on this connection, provided it
    // fits the device; false (and nothing changes) when it does not. What the device
    // keeps for itself among the writable settings (its receiver slots) is read from it
    // and replaces the kept values, as when a file is opened with the device connected;
    // false when that read fails.
    bool KeepForDevice(TDeviceConnection& connection);

private:
    enum class TReadState { NotRead, Failed, Succeeded };

    TSessionResult WriteRefusal(const TDeviceConnection& connection) const;
    bool TakeDeviceOwnedSettings(TDeviceConnection& connection);
    TOpenResult FitToDevice(std::unique_ptr<SarvoMap::TSarvoMemoryMap>& fileMap, TDeviceConnection& connection);
    std::unique_ptr<SarvoMap::TSarvoMemoryMap> CopyOfCurrent() const;
    bool ReadOnThisConnection(const TDeviceConnection& connection) const;
    void Replace(std::unique_ptr<SarvoMap::TSarvoMemoryMap> map, TConfigOrigin origin);

    SarvoMap::TMapCatalogue catalogue_;
    std::unique_ptr<SarvoMap::TSarvoMemoryMap> map_;
    TConfigOrigin origin_ = TConfigOrigin::None;
    std::filesystem::path filePath_;
    TReadState readState_ = TReadState::NotRead;
    const TDeviceConnection* readConnection_ = nullptr;
    unsigned readConnectionNumber_ = 0;
    bool exactRanges_ = false;
};
