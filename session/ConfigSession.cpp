/*
 * Keeps the settings configuration in memory as a memory map and moves it between the device,
 * configuration files and the catalogue's demo definitions. Results carry the catalogue message
 * numbers below. Read swaps in a map the catalogue finds for the device's identification and
 * records the connection, by pointer and connection number, that the map came from. Write refuses
 * unless that read succeeded on the same connection and the map fits the device. Opening a file
 * while connected either keeps the device-owned blocks of the current map or converts the file
 * onto a copy of it. Replace is the only place the map and its origin change.
 */
#include "session/ConfigSession.h"

#include "configmodel/ConfigurationCopier.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/DeviceGeneration.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "configmodel/TransmitterKeyUnbinder.h"
#include "link/SarvoTable.h"
#include "session/DeviceConnection.h"

#include <algorithm>
#include <vector>

using SarvoMap::TSarvoDescriptor;
using SarvoMap::TSarvoMemoryMap;

namespace {
// Catalogue messages of the outcomes.
constexpr int kSavedMessage = 5;
constexpr int kSaveFailedMessage = 6;
constexpr int kOpenedMessage = 9;
constexpr int kOpenFailedMessage = 10;
constexpr int kWrittenMessage = 28;
constexpr int kWriteFailedMessage = 29;
constexpr int kReadMessage = 31;
constexpr int kReadFailedMessage = 32;
constexpr int kFactoryMessage = 363;

constexpr SarvoMap::TAccessBits kReadable = SarvoMap::kAccessRead;
constexpr SarvoMap::TAccessBits kWritable = SarvoMap::kAccessWrite;

std::string DefinitionName(const TSarvoMemoryMap& map)
{
    return map.DefinitionPath().filename().string();
}

std::string Describe(const TSarvoDescriptor& d)
{
    return "device code " + std::to_string(d.DeviceType()) + " " + d.VersionText();
}

// Only the TSessionResult base is copied, so TakeOver and the other open fields keep their
// defaults.
TOpenResult OpenFailure(TSessionResult failure)
{
    TOpenResult result;
    static_cast<TSessionResult&>(result) = std::move(failure);
    return result;
}
} // namespace

TConfigSession::TConfigSession(std::filesystem::path dataFolder) : catalogue_(std::move(dataFolder)) {}

TConfigSession::~TConfigSession() = default;

bool TConfigSession::IsModified() const
{
    return map_ && map_->AnyModified();
}

void TConfigSession::Replace(std::unique_ptr<TSarvoMemoryMap> map, TConfigOrigin origin)
{
    map_ = std::move(map);
    origin_ = origin;
    // The path describes only a map that came from a file, so any other origin drops it.
    if (origin != TConfigOrigin::File)
        filePath_.clear();
}

void TConfigSession::Adopt(std::unique_ptr<TSarvoMemoryMap> map, TConfigOrigin origin,
                           const std::filesystem::path& file)
{
    // A null map empties the session and records origin None, whatever origin was passed.
    Replace(std::move(map), map ? origin : TConfigOrigin::None);
    if (origin == TConfigOrigin::File)
        filePath_ = file;
}

bool TConfigSession::KeepForDevice(TDeviceConnection& connection)
{
    // Keeps the current map for a connected device instead of reading it whole. The map must fit
    // the device, and its device-owned blocks are refreshed from it; only then does the read count
    // as succeeded on this connection, so Write accepts it. On false the read state is left as it
    // was.
    if (!connection.IsConnected() || !FitsDevice(connection) || !TakeDeviceOwnedSettings(connection))
        return false;
    readConnection_ = &connection;
    readConnectionNumber_ = connection.ConnectionNumber();
    readState_ = TReadState::Succeeded;
    return true;
}

bool TConfigSession::TakeDeviceOwnedSettings(TDeviceConnection& connection)
{
    // Only the writable ones matter: the others never leave the program.
    std::vector<SarvoMap::TConfigBlockBase*> owned;
    // first and end span every owned block, so one read serves them all. Example: blocks at 100
    // (size 4) and 200 (size 8) give first 100, end 208 and one 108-byte read.
    int32_t first = 0;
    int32_t end = 0;
    for (const auto& block : map_->Blocks()) {
        if (!(block->Access() & kWritable) || !SarvoMap::TConfigurationCopier::IsKeptFromDevice(block->Name()))
            continue;
        first = owned.empty() ? block->Address() : std::min(first, block->Address());
        end = std::max(end, block->Address() + block->Size());
        owned.push_back(block.get());
    }
    if (owned.empty())
        return true;
    // Bytes between owned blocks are read too and then ignored.
    TSarvoTable memory(SarvoMap::TSarvoMemoryMapImage::kReadTableId, first, end - first);
    if (!connection.ReadMemory(memory))
        return false;
    // By the Modified convention, as opening a file with the device connected does.
    for (SarvoMap::TConfigBlockBase* block : owned) {
        const auto from = memory.Bytes().begin() + (block->Address() - first);
        // The block's offset into the read is its address minus first; in the example above the
        // block at 200 starts 100 bytes in. Values are stored only after the whole read succeeded,
        // so a failed read changes no block.
        block->StoreValue(std::vector<uint8_t>(from, from + block->Size()));
    }
    return true;
}

bool TConfigSession::ReadOnThisConnection(const TDeviceConnection& connection) const
{
    // A connection object whose number differs from the one recorded no longer counts as read. A
    // failed read still passes here, so WriteRefusal can give its own message for it.
    return readConnection_ == &connection && readConnectionNumber_ == connection.ConnectionNumber() &&
           readState_ != TReadState::NotRead;
}

bool TConfigSession::FitsDevice(const TDeviceConnection& connection) const
{
    TSarvoDescriptor current;
    if (!map_ || !SarvoMap::GetDescriptor(*map_, current))
        return false;
    // Whatever the catalogue says, a layout of another generation or larger than the
    // device's memory is never written to it.
    if (!SarvoMap::MapFitsDevice(*map_, connection.Descriptor()))
        return false;
    const TSarvoDescriptor device = SarvoMap::FromIdentification(connection.Descriptor());
    // The catalogue is consulted only after the hard fit above, so it can widen nothing beyond
    // what the device's memory allows.
    if (catalogue_.IsCompatibleMap(device, current))
        return true;
    // A firmware the catalogue does not list is read with the definition chosen for it;
    // that definition fits the device it was chosen for.
    try {
        // An empty definition path never matches. A lookup that throws counts as not fitting.
        return !map_->DefinitionPath().empty() && catalogue_.FindMapPath(device) == map_->DefinitionPath();
    } catch (const std::exception&) {
        return false;
    }
}

TSessionResult TConfigSession::Read(TDeviceConnection& connection)
{
    const std::string refused = "reading the settings refused: ";
    if (!connection.IsConnected())
        return TSessionResult::Refusal(refused + "no device is connected", kReadFailedMessage);
    if (!connection.SettingsSupported())
        return TSessionResult::Refusal(refused + "the device (" + Describe(SarvoMap::FromIdentification(
                                                     connection.Descriptor())) + ") keeps no settings to read");
    readConnection_ = &connection;
    readConnectionNumber_ = connection.ConnectionNumber();
    // Set before anything can fail, so every return below leaves the state Failed and Write
    // refuses until a full read succeeds. The refusals above leave an earlier read state
    // untouched.
    readState_ = TReadState::Failed; // until the whole read has succeeded
    const TSarvoDescriptor descriptor = SarvoMap::FromIdentification(connection.Descriptor());
    std::unique_ptr<TSarvoMemoryMap> fresh;
    try {
        fresh = catalogue_.FindMapFile(descriptor);
    } catch (const std::exception& error) {
        return TSessionResult::Failure(error.what(), kReadFailedMessage);
    }
    // A null map without an exception means the catalogue has no definition for this
    // identification.
    if (!fresh)
        return TSessionResult::Refusal("no memory map definition for " + SarvoMap::TMapCatalogue::MapFileName(
                                           descriptor) + " in " + catalogue_.DataDirectory().string(),
                                       kReadFailedMessage);
    SarvoMap::TSarvoMemoryMapImage& image = fresh->BuildImage();
    image.ComputeRanges(kReadable);
    // Only readable blocks make up the ranges; a definition with none has nothing to read.
    if (image.Ranges.empty())
        return TSessionResult::Refusal("the definition " + DefinitionName(*fresh) + " marks no block readable",
                                       kReadFailedMessage);
    TDeviceConnection::TExchange exchange(connection);
    if (!image.ReadFromDevice(connection.Device(), exactRanges_))
        return connection.DeviceFailure("reading the settings failed", kReadFailedMessage);
    if (!fresh->LoadFromImage(image))
        return TSessionResult::Failure("the device's memory does not fit the definition " + DefinitionName(*fresh),
                                       kReadFailedMessage);
    // A freshly read map equals the device, so nothing is modified. The previous map is replaced
    // only here, so any failure above leaves it in place.
    fresh->SetModifiedAll(false);
    Replace(std::move(fresh), TConfigOrigin::Device);
    readState_ = TReadState::Succeeded;
    return TSessionResult::Success(kReadMessage);
}

TSessionResult TConfigSession::WriteRefusal(const TDeviceConnection& connection) const
{
    const std::string refused = "writing the settings refused: ";
    if (!connection.IsConnected())
        return TSessionResult::Refusal(refused + "no device is connected", kWriteFailedMessage);
    if (!map_)
        return TSessionResult::Refusal(refused + "there is no configuration in memory", kWriteFailedMessage);
    const TSarvoDescriptor device = SarvoMap::FromIdentification(connection.Descriptor());
    if (!connection.SettingsSupported())
        return TSessionResult::Refusal(refused + "the device (" + Describe(device) + ") keeps no settings to write",
                                       kWriteFailedMessage);
    // Order matters: a map never read from this connection gets the "read first" message, and one
    // whose last read failed gets the "read again" message.
    if (!ReadOnThisConnection(connection))
        return TSessionResult::Refusal(refused + "the settings have not been read from this device; read them "
                                                 "first so that what the device keeps for itself stays as it is",
                                       kWriteFailedMessage);
    if (readState_ == TReadState::Failed)
        return TSessionResult::Refusal(refused + "the last read from the device failed, so the configuration in "
                                                 "memory is not known to be the device's; read it again first",
                                       kWriteFailedMessage);
    // The descriptor is fetched only for the message; the fit has already failed.
    if (!FitsDevice(connection)) {
        TSarvoDescriptor current;
        SarvoMap::GetDescriptor(*map_, current);
        return TSessionResult::Refusal(refused + "the configuration is for " + Describe(current) + " (" +
                                           DefinitionName(*map_) + ") and does not fit the device (" +
                                           Describe(device) + "); open it with the device connected to convert it",
                                       kWriteFailedMessage);
    }
    return TSessionResult::Success();
}

TSessionResult TConfigSession::Write(TDeviceConnection& connection)
{
    // A refusal converts to false and is passed on unchanged.
    if (TSessionResult refusal = WriteRefusal(connection); !refusal)
        return refusal;
    SarvoMap::TSarvoMemoryMapImage& image = map_->BuildImage();
    // Only writable blocks go to the device, so blocks that are only readable stay as the device
    // keeps them.
    image.ComputeRanges(kWritable);
    if (image.Ranges.empty())
        return TSessionResult::Refusal("writing the settings refused: the definition " + DefinitionName(*map_) +
                                           " marks no block writable",
                                       kWriteFailedMessage);
    TDeviceConnection::TExchange exchange(connection);
    if (!image.WriteToDevice(connection.Device()))
        return connection.DeviceFailure("writing the settings failed", kWriteFailedMessage);
    map_->SetModifiedAll(false); // the device holds them now
    return TSessionResult::Success(kWrittenMessage);
}

TSessionResult TConfigSession::Factory()
{
    if (!map_)
        return TSessionResult::Refusal("restoring the factory settings refused: there is no configuration");
    // Each block's bytes are compared before and after the reset. Only a block whose bytes changed
    // is marked Modified, and a flag that is already set is never cleared, so Modified keeps
    // meaning "differs from what was last read, written or saved".
    for (const auto& block : map_->Blocks()) {
        const auto current = block->CurrentValue();
        const std::vector<uint8_t> before(current.begin(), current.end());
        block->ResetToFactory();
        // Not yet written anywhere: the closing questions must know.
        if (!std::equal(before.begin(), before.end(), block->CurrentValue().begin()))
            block->Modified = true;
    }
    return TSessionResult::Success(kFactoryMessage);
}

TSessionResult TConfigSession::Save(const std::filesystem::path& path, SarvoMap::TConfigFileFormat format)
{
    if (!map_)
        return TSessionResult::Refusal("saving refused: there is no configuration in memory", kSaveFailedMessage);
    if (!map_->SaveToFile(path, format))
        return TSessionResult::Failure("cannot save " + path.string() + ": " + map_->Image().LastFileError(),
                                       kSaveFailedMessage);
    // After a successful save the file holds the map, so nothing counts as modified. The origin is
    // left as it was; only the path follows the save.
    map_->SetModifiedAll(false);
    filePath_ = path;
    return TSessionResult::Success(kSavedMessage);
}

std::unique_ptr<TSarvoMemoryMap> TConfigSession::CopyOfCurrent() const
{
    // Builds a new map from the same definition and copies each block's value and Modified flag by
    // index. It returns null when there is no definition to rebuild from or the block counts
    // differ.
    if (map_->DefinitionPath().empty())
        return nullptr;
    auto copy = std::make_unique<TSarvoMemoryMap>(map_->DefinitionPath());
    if (copy->Count() != map_->Count())
        return nullptr;
    for (int i = 0; i < map_->Count(); ++i) {
        (*copy)[i].Load((*map_)[i].CurrentValue());
        (*copy)[i].Modified = (*map_)[i].Modified;
    }
    return copy;
}

TOpenResult TConfigSession::FitToDevice(std::unique_ptr<TSarvoMemoryMap>& fileMap, TDeviceConnection& connection)
{
    TOpenResult result;
    const TSarvoDescriptor device = SarvoMap::FromIdentification(connection.Descriptor());
    TSarvoDescriptor file;
    SarvoMap::GetDescriptor(*fileMap, file);
    // When the file's layout is compatible, the file's map is taken whole after the device-owned
    // blocks of the current map are copied into it, so what the device keeps for itself survives
    // the open.
    if (catalogue_.IsCompatibleMap(device, file)) {
        SarvoMap::TConfigurationCopier::KeepDeviceOwnedBlocks(*fileMap, *map_);
        Replace(std::move(fileMap), TConfigOrigin::File);
        result.TakeOver = TFileTakeOver::KeptDeviceBlocks;
        return result;
    }
    // A file for another device type is refused before anything changes.
    if (fileMap->DevType() != map_->DevType())
        return OpenFailure(TSessionResult::Refusal("the file is for " + Describe(file) +
                                                   ", another kind of device than the connected one (" +
                                                   Describe(device) + ")"));
    // Converted on a copy, so a failure leaves the configuration in memory as it was.
    std::unique_ptr<TSarvoMemoryMap> converted = CopyOfCurrent();
    if (!converted)
        return OpenFailure(TSessionResult::Failure("the configuration in memory cannot be copied for the conversion",
                                                   kOpenFailedMessage));
    const int count = converted->CopyConfiguration(*fileMap);
    result.TakeOver = TFileTakeOver::Converted;
    // Integer percentage of the blocks carried over. Example: 150 of 200 gives 75. A map with no
    // blocks gives 0 instead of dividing by zero.
    result.CarriedPercent = converted->Count() > 0 ? count * 100 / converted->Count() : 0;
    Replace(std::move(converted), TConfigOrigin::File);
    return result;
}

std::unique_ptr<TSarvoMemoryMap> TConfigSession::LoadFile(const std::filesystem::path& path,
                                                         SarvoMap::TConfigFileFormat format,
                                                         TSessionResult& result) const
{
    std::string error;
    std::unique_ptr<TSarvoMemoryMap> map;
    try {
        map = SarvoMap::TConfigurationFile::Open(catalogue_, path, format, error);
    } catch (const std::exception& exception) {
        error = exception.what();
    }
    // A null map, whether returned or caused by an exception, becomes a Failure holding the error
    // text; success leaves result plain.
    result = map ? TSessionResult::Success()
                 : TSessionResult::Failure("cannot open " + path.string() + ": " + error, kOpenFailedMessage);
    return map;
}

TOpenResult TConfigSession::Open(const std::filesystem::path& path, SarvoMap::TConfigFileFormat format,
                                 TDeviceConnection* connection)
{
    TSessionResult loaded;
    std::unique_ptr<TSarvoMemoryMap> fileMap = LoadFile(path, format, loaded);
    if (!fileMap)
        return OpenFailure(loaded);
    TOpenResult result;
    try {
        // Without a connected device or a current map there is nothing to fit to, so the file's
        // map replaces the configuration as it stands.
        if (connection != nullptr && connection->IsConnected() && map_)
            result = FitToDevice(fileMap, *connection);
        else
            Replace(std::move(fileMap), TConfigOrigin::File);
    } catch (const std::exception& exception) {
        return OpenFailure(TSessionResult::Failure("cannot open " + path.string() + ": " + exception.what(),
                                                   kOpenFailedMessage));
    }
    // A refused fit returns before the path changes, and the configuration in memory is left as it
    // was.
    if (!result)
        return result;
    filePath_ = path;
    // The same keys bound to transmitters in the file and in the panel would be bound
    // twice: every way a file comes in unbinds them.
    if (SarvoMap::TransmitterKeyUnbinder::Applies(*map_))
        result.UnboundKeys = SarvoMap::TransmitterKeyUnbinder::Unbind(*map_);
    result.Message = kOpenedMessage;
    return result;
}

TSessionResult TConfigSession::LoadDemo(int system)
{
    struct TDemoSystem {
        int DeviceType;
        int System;
    };
    // The index picks one device-type and system pair. Example: system 2 selects {305, 5}.
    constexpr TDemoSystem kSystems[] = {{305, 1}, {305, 3}, {305, 5}, {18, 0}};
    if (system < 0 || system > 3)
        return TSessionResult::Refusal("no Demo system " + std::to_string(system) + " (0 to 3)");
    const TDemoSystem demo = kSystems[system];
    // An empty name means the catalogue lists no definition for that pair. A name that is listed
    // can still be missing from the data folder, which is checked after opening.
    const std::string file = catalogue_.FindLatestMapFile(demo.DeviceType, demo.System);
    if (file.empty())
        return TSessionResult::Failure("the catalogue names no definition for the Demo system " +
                                       std::to_string(system));
    std::unique_ptr<TSarvoMemoryMap> map;
    try {
        map = SarvoMap::TMapCatalogue::OpenMapFile(catalogue_.DataDirectory() / file);
    } catch (const std::exception& error) {
        return TSessionResult::Failure(error.what());
    }
    if (!map)
        return TSessionResult::Failure("the definition " + file + " is missing from " +
                                       catalogue_.DataDirectory().string());
    // A demo has no file, so Replace clears the path.
    Replace(std::move(map), TConfigOrigin::Demo);
    return TSessionResult::Success();
}
