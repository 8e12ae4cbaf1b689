/*
 * Runs a registration backup for a single connected device. Prepare connects, checks that the
 * device keeps registrations, opens its memory map and can also read the backup ranges. Save
 * writes the read image to a file, Load reads a file into the image, Restore writes the image back
 * to the device, and Finish drops the map and disconnects. The shared state is map_ and loaded_:
 * Save and Restore need both, while Load needs only map_. kind_ chooses the link, the map
 * definition and the registration block, and the header fields are patched inside the image's
 * backup header bytes.
 */
#include "session/BackupSession.h"

#include "configmodel/BackupFileName.h"
#include "configmodel/BackupHeader.h"
#include "configmodel/ConfigBlockBase.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/LinkType.h"
#include "session/DeviceConnection.h"

namespace {
// Catalogue messages of the backup work area.
constexpr int kConnectedMessage = 24;
constexpr int kNoAnswerMessage = 26;
constexpr int kSavedMessage = 288;
constexpr int kReadMessage = 299;
constexpr int kReadFailedMessage = 300;
constexpr int kRestoredMessage = 302;
constexpr int kRestoreFailedMessage = 303;
constexpr int kSaveFailedMessage = 308;

constexpr int kPanelCode = 305;
constexpr int kReceiverCode = 18;
constexpr int kBoxPanelMajor = 5;
// Receivers keep registrations from firmware 10.0 on (major * 10 + minor above 99).
constexpr int kFirstReceiverVersionWithRegistrations = 100;
constexpr const char* kModuleDefinition = "rpp.xml";

// Copies the TSessionResult base of the result into the prepare result and sets its state.
TBackupPrepareResult Prepared(TBackupPreparation state, TSessionResult result)
{
    TBackupPrepareResult prepared;
    static_cast<TSessionResult&>(prepared) = std::move(result);
    prepared.State = state;
    return prepared;
}
} // namespace

TBackupSession::TBackupSession(TDeviceConnection& connection, std::filesystem::path dataFolder)
    : connection_(connection), dataFolder_(std::move(dataFolder))
{
}

TBackupSession::~TBackupSession() = default;

bool TBackupSession::KeepsRegistrations(TBackupDeviceKind kind, const TDeviceDescriptor& descriptor)
{
    if (kind == TBackupDeviceKind::RppModule)
        return true;
    if (descriptor.DeviceCode == kPanelCode)
        return descriptor.Major != kBoxPanelMajor;
    // Firmware 9.9 gives 99 and has no registrations; 10.0 gives 100 and does.
    if (descriptor.DeviceCode == kReceiverCode)
        return static_cast<uint8_t>(descriptor.Major * 10 + descriptor.Minor) >= kFirstReceiverVersionWithRegistrations;
    return false;
}

TBackupPrepareResult TBackupSession::Prepare(TBackupDeviceKind kind, bool readRegistrations)
{
    // All state is reset before connecting, so a failed Prepare leaves no map from an earlier
    // device and Save and Restore refuse.
    kind_ = kind;
    map_.reset();
    loaded_ = false;
    if (TBackupPrepareResult connected = Connect(); connected.State != TBackupPreparation::Ready)
        return connected;
    if (TBackupPrepareResult opened = OpenMap(); opened.State != TBackupPreparation::Ready)
        return opened;
    // When registrations are not read, loaded_ stays false, so only a Load can make Save or
    // Restore possible.
    if (!readRegistrations)
        return Prepared(TBackupPreparation::Ready, TSessionResult::Success(kConnectedMessage));
    return ReadRegistrations();
}

TBackupPrepareResult TBackupSession::Connect()
{
    const int32_t link = kind_ == TBackupDeviceKind::RppModule ? SarvoLink::kShortDevice : SarvoLink::kPanelConfig;
    TSessionResult connected = connection_.Connect(link);
    if (!connected) {
        // Without a single device the window keeps its own status text; a device that
        // does not answer is message 26.
        if (connected.Message != kNoAnswerMessage)
            connected.Message = 0;
        return Prepared(TBackupPreparation::NotConnected, connected);
    }
    return Prepared(TBackupPreparation::Ready, connected);
}

TBackupPrepareResult TBackupSession::OpenMap()
{
    if (!KeepsRegistrations(kind_, connection_.Descriptor()))
        return Prepared(TBackupPreparation::NoRegistrations,
                        TSessionResult::Failure("the device (" + connection_.DeviceType() + " " +
                                                connection_.FirmwareVersionText() + ") keeps no registrations"));
    try {
        // A module always uses the fixed rpp.xml from the data folder; any other device's map is
        // looked up in the catalogue from its identification.
        if (kind_ == TBackupDeviceKind::RppModule)
            map_ = SarvoMap::TMapCatalogue::OpenMapFile(dataFolder_ / kModuleDefinition);
        else
            map_ = SarvoMap::TMapCatalogue(dataFolder_).FindMapFile(SarvoMap::FromIdentification(connection_.Descriptor()));
    } catch (const std::exception& error) {
        // A definition that throws while being opened is treated like a missing one, and map_ is
        // cleared so later calls see no prepared device.
        map_.reset();
        return Prepared(TBackupPreparation::NoRegistrations,
                        TSessionResult::Failure(std::string("the memory map cannot be opened: ") + error.what()));
    }
    if (!map_)
        return Prepared(TBackupPreparation::NoRegistrations,
                        TSessionResult::Failure(kind_ == TBackupDeviceKind::RppModule
                                                    ? "no definition " + std::string(kModuleDefinition) + " in " +
                                                          dataFolder_.string()
                                                    : "no memory map definition for the device in " +
                                                          dataFolder_.string()));
    SarvoMap::TSarvoMemoryMapImage& image = map_->BuildImage();
    // Only the ranges marked for backup access are read, saved and restored; a map without them is
    // dropped.
    image.ComputeRanges(SarvoMap::kAccessBackup);
    if (image.Ranges.empty()) {
        map_.reset();
        return Prepared(TBackupPreparation::NoRegistrations,
                        TSessionResult::Failure("the device's memory map has no registration ranges"));
    }
    return Prepared(TBackupPreparation::Ready, TSessionResult::Success());
}

TBackupPrepareResult TBackupSession::ReadRegistrations()
{
    SarvoMap::TSarvoMemoryMapImage& image = map_->Image();
    // The exchange object is held for the whole read and released on every return.
    TDeviceConnection::TExchange exchange(connection_);
    if (!image.ReadBackupFromDevice(connection_.Device()))
        return Prepared(TBackupPreparation::ReadFailed,
                        connection_.DeviceFailure("reading the registrations failed", kReadFailedMessage));
    // The blocks follow the image where the definition matches the device exactly; the
    // file is written from the image either way.
    map_->LoadFromImage(image);
    loaded_ = true;
    // The header of the freshly read image gets address 0 and the configuration code taken from
    // the registration block that was just loaded.
    SetAddress(0);
    SarvoMap::TBackupHeader header = SarvoMap::TBackupHeader::FromBytes(image.BackupHeader);
    header.ConfigurationCode = ConfigurationCode();
    image.BackupHeader = header.ToBytes();
    return Prepared(TBackupPreparation::Ready, TSessionResult::Success(kReadMessage));
}

const char* TBackupSession::RegistrationBlockName() const
{
    return kind_ == TBackupDeviceKind::RppModule ? "rpp_backup" : "rpu_backup";
}

uint16_t TBackupSession::ConfigurationCode() const
{
    if (!map_ || kind_ == TBackupDeviceKind::Panel)
        return 0;
    const SarvoMap::TConfigBlockBase* block = map_->Find(RegistrationBlockName());
    if (block == nullptr || block->Size() <= 0)
        return 0;
    // The code is the last byte of the registration block in the image: a block at address 256
    // with size 16 gives the byte at 271. A panel, a missing block or an empty block gives 0.
    return map_->Image().Data()[static_cast<size_t>(block->Address() + block->Size() - 1)];
}

void TBackupSession::SetObjectNumber(uint16_t number)
{
    if (!map_)
        return;
    SarvoMap::TBackupHeader header = SarvoMap::TBackupHeader::FromBytes(map_->Image().BackupHeader);
    header.ObjectNumber = number;
    map_->Image().BackupHeader = header.ToBytes();
}

void TBackupSession::SetAddress(uint16_t address)
{
    if (!map_)
        return;
    SarvoMap::TBackupHeader header = SarvoMap::TBackupHeader::FromBytes(map_->Image().BackupHeader);
    header.Address = address;
    map_->Image().BackupHeader = header.ToBytes();
}

std::string TBackupSession::DefaultFileName(const SarvoMap::TCalendarDate& date, const std::string& objectNumber,
                                            unsigned address, bool repeaterChosen) const
{
    if (!map_)
        return {};
    // A panel's name is built from the bytes of backup_region1, which become an empty span when
    // that block is absent. A radio device's name uses a prefix that depends on repeaterChosen,
    // plus the address and the configuration code.
    if (IsPanel()) {
        const SarvoMap::TConfigBlockBase* region1 = map_->Find("backup_region1");
        std::span<const uint8_t> bytes;
        if (region1 != nullptr)
            bytes = map_->Image().Data().subspan(static_cast<size_t>(region1->Address()),
                                                 static_cast<size_t>(region1->Size()));
        return SarvoMap::TBackupFileName::ForPanel(map_->DevPrefix(), date, objectNumber, bytes);
    }
    return SarvoMap::TBackupFileName::ForRadioDevice(
        SarvoMap::TBackupFileName::RadioPrefix(map_->DevPrefix(), repeaterChosen), address, date, objectNumber,
        ConfigurationCode());
}

TSessionResult TBackupSession::Save(const std::filesystem::path& path, bool replaceExisting)
{
    if (!map_ || !loaded_)
        return TSessionResult::Refusal("no registrations have been read to save", kSaveFailedMessage);
    std::error_code ec;
    // The error_code overload does not throw, and an error here counts as "does not exist".
    if (!replaceExisting && std::filesystem::exists(path, ec))
        return TSessionResult::Refusal("the backup " + path.string() + " exists already", kSaveFailedMessage);
    SarvoMap::TSarvoMemoryMapImage& image = map_->Image();
    if (!image.SaveBackupFile(path))
        return TSessionResult::Failure("the backup was not saved: " + image.LastFileError(), kSaveFailedMessage);
    return TSessionResult::Success(kSavedMessage);
}

TSessionResult TBackupSession::Load(const std::filesystem::path& path)
{
    if (!map_)
        return TSessionResult::Refusal("no device is prepared for a restore", kReadFailedMessage);
    SarvoMap::TSarvoMemoryMapImage& image = map_->Image();
    if (!image.LoadBackupFile(path))
        return TSessionResult::Failure("the backup was not loaded: " + image.LastFileError(),
                                       kReadFailedMessage);
    // After a successful file load the blocks are refreshed from the image, and the image can then
    // be saved again or restored.
    map_->LoadFromImage(image);
    loaded_ = true;
    return TSessionResult::Success(kReadMessage);
}

TSessionResult TBackupSession::Restore()
{
    if (!map_ || !loaded_)
        return TSessionResult::Refusal("no backup has been loaded to restore", kRestoreFailedMessage);
    // The device is checked here because Load needs only a map, not a live connection.
    if (!connection_.IsConnected())
        return TSessionResult::Refusal("restoring refused: no device is connected", kRestoreFailedMessage);
    TDeviceConnection::TExchange exchange(connection_);
    if (!map_->Image().WriteBackupToDevice(connection_.Device()))
        return connection_.DeviceFailure("writing the registrations failed", kRestoreFailedMessage);
    return TSessionResult::Success(kRestoredMessage);
}

void TBackupSession::Finish()
{
    // The map is dropped before disconnecting, so nothing remains that could be restored to the
    // next device.
    map_.reset();
    loaded_ = false;
    connection_.Disconnect();
}
