/*
 * Produces a simulated device's configuration memory from its definition in the data folder, and
 * reads from that definition where the event-log ring and the radio-registration backup sit. Each
 * path goes from the profile's identified descriptor through the map catalogue to a memory map.
 * The map is filled either with seeded content or from a saved configuration file, and its image
 * is copied into a buffer of the profile's memory size. WithMemoryLayouts attaches both layouts to
 * a profile; a profile that has not passed through it leaves the event log with its own ring.
 */
#include "sim/SimMemoryBuilder.h"

#include "configmodel/ConfigurationFile.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/DeviceIdentity.h"
#include "sim/SimContentSeeder.h"
#include "sim/SimProfiles.h"
#include "sim/SimRadioBackup.h"

#include <algorithm>
#include <exception>

namespace {

// Bytes that no definition field sets keep this value.
constexpr uint8_t kErasedByte = 0xFF;

SarvoMap::TSarvoDescriptor DescriptorOf(const TSimDeviceProfile& profile)
{
    return SarvoMap::FromIdentification(TSimProfiles::IdentifiedDescriptor(profile));
}

// "QVM-D-e ev3.11.4", the way the connection's status bar names a device.
std::string DeviceText(const SarvoMap::TSarvoDescriptor& descriptor)
{
    const TDeviceDescriptor identified = SarvoMap::ToIdentification(descriptor);
    std::string type = TDeviceIdentity::DeviceType(identified);
    // Falls back to the numeric device type when the identity has no name for it.
    if (type.empty() || type == "NoDevice")
        type = "device type " + std::to_string(descriptor.DeviceType());
    return type + " " + TDeviceIdentity::FirmwareVersionText(identified);
}

} // namespace

TSimMemoryBuilder::TSimMemoryBuilder(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::unique_ptr<SarvoMap::TSarvoMemoryMap> TSimMemoryBuilder::DeviceMap(const TSimDeviceProfile& profile,
                                                                        std::string& error) const
{
    const auto descriptor = DescriptorOf(profile);
    try {
        // A fresh catalogue is used on each call. Errors it throws become error text prefixed with
        // the device type instead of escaping.
        auto map = SarvoMap::TMapCatalogue(dataFolder_).FindMapFile(descriptor);
        // A missing definition raises no exception, so the message naming the descriptor and the
        // data folder is set here. error is written only on failure.
        if (!map)
            error = "no memory map definition for " + profile.DeviceType + " (" + DeviceText(descriptor) + ") in " +
                    dataFolder_.string();
        return map;
    } catch (const std::exception& e) {
        error = profile.DeviceType + ": " + e.what();
        return nullptr;
    }
}

std::optional<std::vector<uint8_t>> TSimMemoryBuilder::SeededMemory(const TSimDeviceProfile& profile,
                                                                    std::string& error) const
{
    auto map = DeviceMap(profile, error);
    if (!map)
        return std::nullopt;
    // Seed fills the map's fields before MemoryOf builds the image from it.
    TSimContentSeeder::Seed(*map);
    return MemoryOf(*map, profile.MemorySize);
}

std::optional<std::vector<uint8_t>> TSimMemoryBuilder::MemoryFromFile(const TSimDeviceProfile& profile,
                                                                      const std::filesystem::path& file,
                                                                      std::string& error) const
{
    // The file name tells the format, as it does wherever a configuration is opened.
    const auto format = SarvoMap::TConfigurationFile::FormatForExtension(file);
    SarvoMap::TSarvoMemoryMapImage image;
    if (!image.LoadFromFile(file, format)) {
        error = image.LastFileError(); // names the file and the reason
        return std::nullopt;
    }
    auto map = DeviceMap(profile, error);
    if (!map)
        return std::nullopt;
    const auto device = DescriptorOf(profile);
    const auto& saved = image.Header.Descriptor;
    const SarvoMap::TMapCatalogue catalogue(dataFolder_);
    // The catalogue lists which configurations load into a definition unchanged; a
    // file whose descriptor leads to the device's own definition fits as well.
    const bool fits = catalogue.IsCompatibleMap(device, saved) || catalogue.FindMapPath(saved) == map->DefinitionPath();
    // LoadImage runs only when the file fits. Any message it leaves in error is replaced by the
    // one naming both devices.
    if (!fits || !SarvoMap::TConfigurationFile::LoadImage(*map, image, format, error)) {
        error = file.filename().string() + " holds a configuration of " + DeviceText(saved) +
                ", which does not fit the simulated " + profile.DeviceType + " (" +
                TDeviceIdentity::FirmwareVersionText(SarvoMap::ToIdentification(device)) + ", " +
                map->DefinitionPath().filename().string() + ")";
        return std::nullopt;
    }
    return MemoryOf(*map, profile.MemorySize);
}

std::vector<uint8_t> TSimMemoryBuilder::MemoryOf(SarvoMap::TSarvoMemoryMap& map, uint32_t size)
{
    // Starts erased and copies only bytes whose flag is non-zero, so fields left unset keep 0xFF.
    // An image longer than size is cut off; a shorter one leaves the rest erased.
    std::vector<uint8_t> memory(size, kErasedByte);
    const auto& image = map.BuildImage();
    const auto data = image.Data();
    const auto flags = image.Flags();
    const size_t common = std::min<size_t>(data.size(), memory.size());
    for (size_t i = 0; i < common; ++i)
        if (flags[i] != 0)
            memory[i] = data[i];
    return memory;
}

std::optional<TSimEventLogMemory> TSimMemoryBuilder::EventLogMemoryOf(const SarvoMap::TSarvoMemoryMap& map)
{
    const auto* ring = map.Find("eventlog_data");
    const auto* count = map.Find("event_count");
    const auto* pointer = map.Find("event_vector");
    // Count and pointer must be two-byte fields. The ring's size is not checked here, but
    // TSimEventLog uses the ring only when it holds 999 records of 16 bytes.
    if (!ring || !count || !pointer || count->Size() != 2 || pointer->Size() != 2)
        return std::nullopt;
    TSimEventLogMemory layout;
    layout.RingAddress = static_cast<uint32_t>(ring->Address());
    layout.RingSize = static_cast<uint32_t>(ring->Size());
    layout.CountAddress = static_cast<uint32_t>(count->Address());
    layout.PointerAddress = static_cast<uint32_t>(pointer->Address());
    return layout;
}

std::optional<TSimEventLogMemory> TSimMemoryBuilder::EventLogMemory(const TSimDeviceProfile& profile) const
{
    std::string error;
    // Any error text is dropped, so a device without a definition simply gets no event-log layout.
    const auto map = DeviceMap(profile, error);
    return map ? EventLogMemoryOf(*map) : std::nullopt;
}

TSimDeviceProfile TSimMemoryBuilder::WithEventLogMemory(TSimDeviceProfile profile) const
{
    profile.EventLogMemory = EventLogMemory(profile);
    return profile;
}

std::optional<TSimRadioBackupLayout> TSimMemoryBuilder::RadioBackupLayoutOf(const SarvoMap::TSarvoMemoryMap& map)
{
    const auto* region1 = map.Find("backup_region1");
    const auto* region2 = map.Find("backup_region2");
    const auto* region3 = map.Find("backup_region3");
    const auto* region4 = map.Find("backup_region4");
    // All four regions must exist and each must be at least as large as TSimRadioBackup needs;
    // otherwise there is no layout at all.
    if (!region1 || !region2 || !region3 || !region4 ||
        region1->Size() < static_cast<int32_t>(TSimRadioBackup::kRegion1Size) ||
        region2->Size() < static_cast<int32_t>(TSimRadioBackup::kRegion2Size) ||
        region3->Size() < static_cast<int32_t>(TSimRadioBackup::kRegion3Size) ||
        region4->Size() < static_cast<int32_t>(TSimRadioBackup::kRegion4Size))
        return std::nullopt;
    TSimRadioBackupLayout layout;
    layout.Region1 = static_cast<uint32_t>(region1->Address());
    layout.Region2 = static_cast<uint32_t>(region2->Address());
    layout.Region3 = static_cast<uint32_t>(region3->Address());
    layout.Region4 = static_cast<uint32_t>(region4->Address());
    return layout;
}

TSimDeviceProfile TSimMemoryBuilder::WithMemoryLayouts(TSimDeviceProfile profile) const
{
    profile = WithEventLogMemory(std::move(profile));
    // Only extended panels get the radio-backup layout; other families return with the event-log
    // layout alone.
    if (profile.Family != TSimFamily::ExtendedPanel)
        return profile;
    const std::filesystem::path folder = dataFolder_;
    // Captures the folder and a copy of the profile by value, so the function stays usable after
    // this builder is gone. Each call looks up the definition for the descriptor it is given, such
    // as one a firmware update reports.
    profile.RadioBackupFor = [folder, base = profile](const TDeviceDescriptor& descriptor) {
        TSimDeviceProfile updated = base;
        // The copy drops its own function so that none is carried into the lookup.
        updated.RadioBackupFor = nullptr;
        updated.Descriptor = descriptor;
        std::string error;
        const auto map = TSimMemoryBuilder(folder).DeviceMap(updated, error);
        return map ? RadioBackupLayoutOf(*map) : std::nullopt;
    };
    // Fills in the layout for the descriptor the device starts with.
    profile.RadioBackup = profile.RadioBackupFor(profile.Descriptor);
    return profile;
}
