/*
 * After a panel firmware update, Run loads the map definitions for the device's old descriptor and
 * for the file's, then connects on the panel configuration link. Within one exchange it first
 * moves the registration backup region when its address changed, then writes the new map as
 * Prepare left it. Prepare resets that map to factory values and, on the "e" variant, stamps the
 * descriptor, configuration state and checksums. It then sets the language and board error. Block
 * access flags decide what the image write sends.
 */
#include "session/FirmwareConfigurationStep.h"

#include "configmodel/DescriptorRecords.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/Crc16.h"
#include "link/Crc8Maxim.h"
#include "link/LinkType.h"

#include <vector>

using namespace SarvoMap;

namespace {
constexpr int kConfigurationWriteFailedMessage = 29;
constexpr uint32_t kReadOnly = kAccessRead;
constexpr uint32_t kWriteOnly = kAccessWrite;

// The blocks whose addresses the 48-partition firmware checks at start.
constexpr const char* kDataCrcBlocks[] = {"firmware_status", "backup_region1", "object_num_name", "backup_region3",
                                          "rpd_tm_num",      "table_30_1",     "table_bell"};

// Stores `value` (zero-extended to the block's size) the way a page stores a setting.
void StoreBlock(TSarvoMemoryMap& map, const char* name, const std::vector<uint8_t>& value,
                std::optional<uint32_t> access = std::nullopt)
{
    // Blocks the definition lacks are skipped without error.
    TConfigBlockBase* block = map.Find(name);
    if (block == nullptr)
        return; // the definition does not keep this value
    // The value is zero-padded or cut to the block's size: {1} in a two-byte block stores 01 00.
    std::vector<uint8_t> bytes(static_cast<size_t>(block->Size()), 0);
    std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
    block->StoreValue(bytes);
    // Without `access` the block keeps the access its definition gave it.
    if (access)
        block->SetAccess(*access);
}

bool HasDataCrc(const TSarvoMemoryMap& map)
{
    const int major = VersionMajor(map);
    const int minor = VersionMinor(map);
    // Only major 1 with minor 8 or more, or major 3 with minor 12 or more, and only when every
    // block DataCrc indexes exists.
    if (!((major == 1 && minor > 7) || (major == 3 && minor > 11)))
        return false;
    for (const char* name : kDataCrcBlocks)
        if (!map.Contains(name))
            return false;
    return map.Contains("partition_silent_alarm");
}

// CRC-16/ARC over the 16-bit little-endian addresses of the seven listed blocks in order, then the
// address one below partition_silent_alarm; the two CRC bytes are stored little-endian.
std::vector<uint8_t> DataCrc(const TSarvoMemoryMap& map)
{
    std::vector<uint8_t> addresses;
    for (const char* name : kDataCrcBlocks)
        AppendLe16(addresses, static_cast<uint16_t>(map[name].Address()));
    AppendLe16(addresses, static_cast<uint16_t>(map["partition_silent_alarm"].Address() - 1));
    std::vector<uint8_t> crc;
    AppendLe16(crc, TCrc16::Arc(addresses.data(), addresses.size()));
    return crc;
}

int32_t AddressOf(const TSarvoMemoryMap& map, const char* name)
{
    const TConfigBlockBase* block = map.Find(name);
    // -1 when absent, so two maps that both lack backup_region1 compare equal and nothing is
    // carried.
    return block ? block->Address() : -1;
}

// A configuration copy leaves the device's own blocks alone, registration regions among
// them (a file must not bring another panel's registrations). Here the registrations are
// this panel's own and must not be lost with the old layout: they are carried as they
// are where both layouts keep them at the same size.
void CopyDeviceOwnedRegistrations(const TSarvoMemoryMap& oldMap, TSarvoMemoryMap& newMap)
{
    for (const auto& block : newMap.Blocks()) {
        // Only system blocks with the backup access flag are carried, and only when the old map
        // has a block of that name at the same size.
        if ((block->Access() & kAccessBackup) == 0 || !TSarvoMemoryMap::IsSystemBlock(block->Name()))
            continue;
        const TConfigBlockBase* source = oldMap.Find(block->Name());
        if (source != nullptr && source->Size() == block->Size())
            block->StoreValue(source->CurrentValue());
    }
}

// Registrations live in the backup region; when the new firmware keeps it elsewhere they
// are read with the old layout and written with the new one.
void CarryBackupsOver(TSarvoDevice& device, TSarvoMemoryMap& oldMap, TSarvoMemoryMap& newMap)
{
    // At the same address the firmware finds the registrations where they are, so nothing is read
    // or written.
    if (AddressOf(oldMap, "backup_region1") == AddressOf(newMap, "backup_region1"))
        return;
    TSarvoMemoryMapImage& oldImage = oldMap.BuildImage();
    // A failed backup read or load stops the carry before anything is written.
    if (!oldImage.ReadBackupFromDevice(device) || !oldMap.LoadFromImage(oldImage))
        return;
    // The configuration copy runs first because it leaves device-owned blocks alone; the
    // registrations are then filled in separately.
    newMap.CopyConfiguration(oldMap);
    CopyDeviceOwnedRegistrations(oldMap, newMap);
    newMap.BuildImage().WriteBackupToDevice(device);
}
} // namespace

bool TFirmwareConfigurationStep::Applies(const TDeviceDescriptor& device)
{
    return device.DeviceCode == 305 && (device.Major == 1 || device.Major == 3 || device.Major == 5);
}

bool TFirmwareConfigurationStep::BoardErrorQuestionApplies(const TDeviceDescriptor& device,
                                                           const TDeviceDescriptor& file)
{
    return device.DeviceCode == 305 && device.Major == 1 && device.Minor > 5 && file.Major == 1 && file.Minor > 7;
}

bool TFirmwareConfigurationStep::Prepare(TSarvoMemoryMap& map, const TDeviceDescriptor& deviceBefore,
                                         const std::array<uint8_t, 9>& fileDescriptor,
                                         const TFirmwareConfigurationAnswers& answers)
{
    // Any earlier content of the map is discarded.
    map.ResetToFactory();
    if (VariantLetter(map) == 'e') {
        const std::vector<uint8_t> descriptor(fileDescriptor.begin(), fileDescriptor.end());
        const bool majorFive = VersionMajor(map) == 5;
        const bool dataCrc = HasDataCrc(map);
        StoreBlock(map, "descriptor", descriptor, kWriteOnly);
        // The configuration state gets the old firmware's major; for device code 307 the block
        // keeps its definition's access.
        StoreBlock(map, "conf_state", {deviceBefore.Major},
                   deviceBefore.DeviceCode == 307 ? std::nullopt : std::optional<uint32_t>(kWriteOnly));
        // The CRC-8/Maxim of the descriptor is stored for major 5 only.
        if (majorFive)
            StoreBlock(map, "descriptor_crc", {TCrc8Maxim::Compute(descriptor.data(), descriptor.size())}, kWriteOnly);
        if (dataCrc)
            StoreBlock(map, "data_crc", DataCrc(map), kWriteOnly);
    }
    StoreBlock(map, "language", {answers.PanelLanguage});
    // Without a configuration write, every block, the stamped write-only ones included, becomes
    // read-only, so the write sends none of them.
    if (!answers.WriteConfiguration)
        for (const auto& block : map.Blocks())
            block->SetAccess(kReadOnly);
    // Stored after that loop so the board-error block's write-only access survives it.
    if (answers.BoardError)
        StoreBlock(map, "board_error", {static_cast<uint8_t>(*answers.BoardError ? 1 : 0)}, kWriteOnly);
    // False when nothing would be sent: no configuration write, and the board-error question was
    // not asked.
    return answers.WriteConfiguration || answers.BoardError.has_value();
}

TSessionResult TFirmwareConfigurationStep::Run(TDeviceConnection& connection, const TMapCatalogue& catalogue,
                                               const TDeviceDescriptor& deviceBefore,
                                               const std::array<uint8_t, 9>& fileDescriptor,
                                               const TFirmwareConfigurationAnswers& answers)
{
    TSarvoDescriptor fileRecord;
    std::copy(fileDescriptor.begin(), fileDescriptor.end(), fileRecord.Bytes.begin());
    // Either definition may be missing; the step then does less rather than failing.
    std::unique_ptr<TSarvoMemoryMap> oldMap = catalogue.FindMapFile(FromIdentification(deviceBefore));
    std::unique_ptr<TSarvoMemoryMap> newMap = catalogue.FindMapFile(fileRecord);
    // The connect's result is ignored; IsConnected is checked before each use of the device.
    connection.Connect(SarvoLink::kPanelConfig);
    // One exchange spans the carry and the write, so a removal during them is delivered when Run
    // returns.
    TDeviceConnection::TExchange exchange(connection);
    if (oldMap && newMap && connection.IsConnected())
        CarryBackupsOver(connection.Device(), *oldMap, *newMap);
    // No new definition, or nothing to write, counts as success.
    if (!newMap || !Prepare(*newMap, deviceBefore, fileDescriptor, answers))
        return TSessionResult::Success();
    // A connection lost after the carry is reported the same way, with the device's last error.
    if (!connection.IsConnected() || !newMap->BuildImage().WriteToDevice(connection.Device()))
        return connection.DeviceFailure("writing the configuration for the new firmware failed",
                                        kConfigurationWriteFailedMessage);
    return TSessionResult::Success();
}
