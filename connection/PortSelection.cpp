#include "connection/PortSelection.h"

#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "sim/SimPort.h"
#include "sim/SimProfiles.h"

#if __has_include("link/AtmUsbPipe.h")
#include "link/AtmUsbPipe.h"
#define KELMO_HAVE_USB 1
#endif
#if __has_include("sim/SocketPort.h")
#include "sim/SocketPort.h"
#define KELMO_HAVE_SOCKET 1
#endif

namespace {

// The simulated memory starts as the factory image of the device's definition, so a
// read shows the same values as Demo mode.
std::vector<uint8_t> FactoryMemory(const TSimDeviceProfile& profile, const std::string& dataFolder)
{
    std::vector<uint8_t> memory(profile.MemorySize, 0xFF);
    SarvoMap::TSarvoDescriptor descriptor;
    descriptor.SetDeviceType(profile.Descriptor.DeviceCode);
    descriptor.SetVariantWord(profile.Descriptor.Variant);
    descriptor.SetVersion(profile.Descriptor.Major, profile.Descriptor.Minor, profile.Descriptor.Build);
    try {
        auto map = SarvoMap::TMapCatalogue(dataFolder).FindMapFile(descriptor);
        if (!map)
            return memory;
        const auto& image = map->BuildImage();
        const auto data = image.Data();
        const auto flags = image.Flags();
        for (size_t i = 0; i < data.size() && i < memory.size(); ++i)
            if (flags[i])
                memory[i] = data[i];
    } catch (const std::exception&) {
        // an unreadable definition leaves the erased memory
    }
    return memory;
}

} // namespace

std::function<std::unique_ptr<TPort>()> PortFactoryFor(const std::string& option, const std::string& dataFolder,
                                                       std::string& error)
{
    if (option.rfind("sim:", 0) == 0) {
        const auto profile = TSimProfiles::ForDeviceType(option.substr(4));
        if (!profile) {
            error = "unknown simulated device type \"" + option.substr(4) + "\"";
            return {};
        }
        auto device = std::make_shared<TSimDevice>(*profile, FactoryMemory(*profile, dataFolder));
        return [device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); };
    }
#ifdef KELMO_HAVE_SOCKET
    if (option.rfind("unix:", 0) == 0) {
        const std::string path = option.substr(5);
        return [path]() -> std::unique_ptr<TPort> { return std::make_unique<TSocketPort>(path); };
    }
#endif
#ifdef KELMO_HAVE_USB
    if (option == "usb")
        return []() -> std::unique_ptr<TPort> { return std::make_unique<TAtmUsbPipe>(); };
#endif
    error = "unsupported port \"" + option + "\"";
    return {};
}
