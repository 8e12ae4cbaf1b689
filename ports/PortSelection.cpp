/*
 * Turns a port name into a port. An empty name or "usb" gives a USB pipe, "sim:" gives an
 * in-process simulated device built from a profile and a memory image, and "unix:" gives a socket
 * port. Any other name gives null and an error text. FactoryFor wraps Create: it builds the first
 * port at once and hands it out on its first call, and each later call builds a fresh port.
 */
#include "ports/PortSelection.h"

#include "link/AtmUsbPipe.h"
#include "sim/SimMemoryBuilder.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"
#include "ports/UnixSocketPort.h"

namespace {
const std::string kSimPrefix = "sim:";
const std::string kUnixPrefix = "unix:";

// Lists the known simulated device types with ", " between them, as in "a, b", for the
// unknown-type error.
std::string JoinedDeviceTypes()
{
    std::string text;
    for (const std::string& type : TSimProfiles::DeviceTypes())
        text += (text.empty() ? "" : ", ") + type;
    return text;
}
} // namespace

std::unique_ptr<TPort> TPortSelection::Create(const std::string& portName, const TPortOptions& options, std::string& error)
{
    if (portName.empty() || portName == "usb") {
        // A zero id in the options means "not set", so each of the two ids falls back to the
        // pipe's default on its own.
        const uint16_t vendor = options.UsbVendorId != 0 ? options.UsbVendorId : TAtmUsbPipe::kDefaultVendorId;
        const uint16_t product = options.UsbProductId != 0 ? options.UsbProductId : TAtmUsbPipe::kDefaultProductId;
        return std::make_unique<TAtmUsbPipe>(vendor, product, options.Reporter);
    }
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    if (portName.rfind(kSimPrefix, 0) == 0) {
        const std::string type = portName.substr(kSimPrefix.size());
        auto profile = TSimProfiles::ForDeviceType(type);
        if (!profile) {
            error = "unknown simulated device type \"" + type + "\" (known: " + JoinedDeviceTypes() + ")";
            return nullptr;
        }
        // A given image must match the profile's memory size exactly. An empty image means no
        // image was given.
        if (!options.SimulatorMemory.empty() && options.SimulatorMemory.size() != profile->MemorySize) {
            error = "a memory image for " + type + " must hold " + std::to_string(profile->MemorySize) + " bytes";
            return nullptr;
        }
        std::vector<uint8_t> memory = options.SimulatorMemory;
        // With a data folder, the profile always takes the folder's memory layouts. Seeding is
        // tried only when no image was given, and its failure text in seedError is discarded,
        // which falls back to the erased fill below.
        if (!options.DataFolder.empty()) {
            const TSimMemoryBuilder builder(options.DataFolder);
            *profile = builder.WithMemoryLayouts(*profile);
            std::string seedError;
            if (memory.empty())
                if (auto seeded = builder.SeededMemory(*profile, seedError))
                    memory = std::move(*seeded);
        }
        if (memory.empty())
            memory.assign(profile->MemorySize, 0xFF);
        return std::make_unique<TSimPort>(std::make_shared<TSimDevice>(*profile, std::move(memory)));
    }
    // A bare "unix:" with no path falls through to the unknown-port error.
    if (portName.rfind(kUnixPrefix, 0) == 0 && portName.size() > kUnixPrefix.size())
        return std::make_unique<TUnixSocketPort>(portName.substr(kUnixPrefix.size()), options.Reporter);
    error = "unknown port \"" + portName + "\"; " + Usage();
    return nullptr;
}

bool TPortOptions::SetUsbIds(const std::string& text)
{
    return TAtmUsbPipe::ParseUsbId(text, UsbVendorId, UsbProductId);
}

TPortSelection::TFactory TPortSelection::FactoryFor(const std::string& portName, const TPortOptions& options,
                                                    std::string& error)
{
    // The first port lives behind a shared pointer so that every copy of the lambda sees it. The
    // first call moves it out and leaves it null, so later calls build new ports, and for "sim:"
    // that means a new device.
    auto first = std::make_shared<std::unique_ptr<TPort>>(Create(portName, options, error));
    if (!*first)
        return {};
    return [first, portName, options]() -> std::unique_ptr<TPort> {
        if (*first)
            return std::move(*first);
        std::string ignored; // the port name was checked with the first port
        return Create(portName, options, ignored);
    };
}

std::string TPortSelection::Usage()
{
    return "use usb, sim:<device type> or unix:<socket path>";
}
