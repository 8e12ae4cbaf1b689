/*
 * Holds the fixed table of simulated device profiles and derives each profile's memory size and
 * identification. Extended, Classic and Receiver fill a profile for one family each, and
 * AllProfiles builds the whole table anew on every call, so callers get copies. ForDeviceType
 * returns the first profile whose type matches, DeviceTypes lists the types in table order, and
 * IdentifiedDescriptor turns a classic code and version back into the descriptor the host reports.
 */
#include "sim/SimProfiles.h"

namespace {
TSimDeviceProfile Extended(const std::string& type, char line, uint8_t major, uint8_t minor, uint8_t build)
{
    TSimDeviceProfile profile;
    profile.DeviceType = type;
    profile.Family = TSimFamily::ExtendedPanel;
    // The variant word has 'e' in its low byte and the line letter in its high byte; the memory
    // size below depends on this descriptor, so it must be set first.
    profile.Descriptor = {305, static_cast<uint16_t>('e' | (line << 8)), major, minor, build};
    profile.MemorySize = TSimProfiles::ExtendedMemorySize(profile.Descriptor);
    return profile;
}

TSimDeviceProfile Classic(const std::string& type, uint8_t code, uint8_t version)
{
    TSimDeviceProfile profile;
    profile.DeviceType = type;
    profile.Family = TSimFamily::ClassicPanel;
    profile.ClassicCode = code;
    profile.ClassicVersion = version;
    profile.MemorySize = TSimProfiles::kClassicPanelMemory;
    // The classic panels answer the event-log requests in the older form.
    profile.EventLog.Protocol = TSimEventLogProtocol::Old;
    // The version's tens digit, e.g. 35 gives 3 and 52 gives 5.
    profile.EventLog.Family = static_cast<uint8_t>(version / 10);
    return profile;
}

TSimDeviceProfile Receiver(const std::string& type, uint8_t version)
{
    TSimDeviceProfile profile;
    profile.DeviceType = type;
    profile.Family = TSimFamily::Receiver;
    // Every receiver carries code 18, which IdentifiedDescriptor's default branch reports as
    // device code 18.
    profile.ClassicCode = 18;
    profile.ClassicVersion = version;
    profile.MemorySize = TSimProfiles::kReceiverMemory;
    profile.EventLog.Protocol = TSimEventLogProtocol::None;
    return profile;
}

std::vector<TSimDeviceProfile> AllProfiles()
{
    return {
        // Versions that drv_base/maplist.xml lists, so each finds its own definition.
        Extended("QVM-M-e", 'M', 1, 7, 5),
        Extended("QVM-M-e-9", 'M', 1, 9, 4),
        Extended("QVM-D-e", 'D', 3, 11, 4),
        Extended("QVM-D-e-13", 'D', 3, 13, 3),
        Extended("QV-D-e", 'D', 5, 6, 0),
        Classic("QVM-M-d", 11, 15),
        Classic("QVM-D-d", 31, 35),
        Classic("QV-D-d", 31, 52),
        Receiver("QVM-MRO", 12),
        Receiver("QVM-RPU-VELD", 45),
        Receiver("QVM-RPU", 102),
        Receiver("QVM-RPU-NEW", 104),
        // The repeater shares the receiver's hardware and identifies like the newest receivers.
        Receiver("QVM-RTR", 104),
    };
}
} // namespace

uint32_t TSimProfiles::ExtendedMemorySize(const TDeviceDescriptor& d)
{
    // Firmware 1.9 and 3.13 qualify and get 24576 bytes; 1.7, 3.11 and any major other than 1 or 3
    // (such as 5.6) get 22000.
    const bool partitions48 = (d.Major == 1 && d.Minor > 7) || (d.Major == 3 && d.Minor > 11);
    return partitions48 ? kExtendedPanel48Memory : kExtendedPanelMemory;
}

std::optional<TSimDeviceProfile> TSimProfiles::ForDeviceType(const std::string& deviceType)
{
    // Returns a copy of the first match; an unknown type gives nothing.
    for (TSimDeviceProfile& profile : AllProfiles())
        if (profile.DeviceType == deviceType)
            return profile;
    return std::nullopt;
}

std::vector<std::string> TSimProfiles::DeviceTypes()
{
    std::vector<std::string> types;
    for (const TSimDeviceProfile& profile : AllProfiles())
        types.push_back(profile.DeviceType);
    return types;
}

TDeviceDescriptor TSimProfiles::IdentifiedDescriptor(const TSimDeviceProfile& profile)
{
    if (profile.Family == TSimFamily::ExtendedPanel)
        return profile.Descriptor;
    TDeviceDescriptor descriptor;
    // Classic identification: the variant word holds 'd' in its high byte and 'M'
    // (system 1), 'D' (systems 3 and 5) or 0 (receivers) in its low byte.
    switch (profile.ClassicCode) {
    case 11:
        descriptor.DeviceCode = 305;
        descriptor.Variant = 0x644D;
        break;
    case 31:
        descriptor.DeviceCode = 305;
        descriptor.Variant = 0x6444;
        break;
    // Code 18 and any other code not listed above end here.
    default:
        descriptor.DeviceCode = 18;
        descriptor.Variant = 0x6400;
        break;
    }
    // The version splits into digits: 104 gives 10.4 and 35 gives 3.5, so QVM-RTR and QVM-RPU-NEW
    // report the same descriptor.
    descriptor.Major = static_cast<uint8_t>(profile.ClassicVersion / 10);
    descriptor.Minor = static_cast<uint8_t>(profile.ClassicVersion % 10);
    return descriptor;
}
