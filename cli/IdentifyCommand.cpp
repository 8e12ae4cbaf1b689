// kelmo identify: connects and prints what the device says about itself.
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "cli/JsonWriter.h"
#include "cli/OutputFormat.h"
#include "link/DeviceIdentity.h"

#include <cstdio>
#include <ostream>

namespace {
// Four upper-case hex digits with a 0x prefix, so 0x1A prints as 0x001A; eight chars hold those
// six plus the terminator.
std::string Hex16(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string Version(const TDeviceDescriptor& d)
{
    // Printed as three numbers joined by dots, for example 2.10.5.
    return std::to_string(d.Major) + '.' + std::to_string(d.Minor) + '.' + std::to_string(d.Build);
}

// The short-device link counts as a module link here, so it too reports only the module device
// code.
bool IsModuleLink(const TSarvoDevice& device)
{
    return device.LinkType() == SarvoLink::kModule || device.LinkType() == SarvoLink::kShortDevice;
}

// Only sub-mode 1 on the module link has a word-bank version to show.
bool IsWordBank(const TSarvoDevice& device)
{
    return device.LinkType() == SarvoLink::kModule && device.ModuleSubMode() == 1;
}

void PrintText(const TDeviceConnection& connection, std::ostream& out)
{
    const TSarvoDevice& device = connection.Device();
    const TDeviceDescriptor& d = device.Descriptor();
    if (IsModuleLink(device)) {
        out << "module device code: " << d.DeviceCode << '\n';
        if (IsWordBank(device))
            out << "word bank version: " << Version(d) << '\n';
        return;
    }
    // An empty device type prints as "-" here and as null in the JSON output.
    const std::string type = connection.DeviceType();
    out << "device type: " << (type.empty() ? "-" : type) << '\n'
        << "device code: " << d.DeviceCode << '\n'
        << "variant: " << Hex16(d.Variant) << '\n'
        << "firmware: " << connection.FirmwareVersionText() << '\n'
        << "protocol: " << (device.IsExtended() ? "extended" : "classic") << '\n';
    // The memory table count appears only on the radio network link.
    if (device.LinkType() == SarvoLink::kRadioNetwork)
        out << "memory tables: " << device.Tables().size() << '\n';
}

void PrintJson(const TDeviceConnection& connection, std::ostream& out)
{
    const TSarvoDevice& device = connection.Device();
    const TDeviceDescriptor& d = device.Descriptor();
    TJsonWriter json(out);
    json.BeginObject();
    // Module links end the object after the device code and optional word-bank version, matching
    // the text output field for field.
    if (IsModuleLink(device)) {
        json.Member("module_device_code", static_cast<int>(d.DeviceCode));
        if (IsWordBank(device))
            json.Member("word_bank_version", Version(d));
        json.EndObject();
        return;
    }
    const std::string type = connection.DeviceType();
    json.Key("device_type");
    if (type.empty())
        json.Null();
    else
        json.String(type);
    json.Member("device_code", static_cast<int>(d.DeviceCode))
        .Member("variant", Hex16(d.Variant))
        .Member("firmware", connection.FirmwareVersionText())
        .Member("protocol", device.IsExtended() ? "extended" : "classic");
    if (device.LinkType() == SarvoLink::kRadioNetwork)
        json.Member("memory_tables", static_cast<long long>(device.Tables().size()));
    json.EndObject();
}

int RunIdentify(TCliContext& context)
{
    bool json = false;
    // An unknown --format fails before any port is opened.
    if (!CliFormat::Parse(context, json))
        return CliExit::kUsage;
    TDeviceSession session(context);
    // The panel configuration link is the default; --link and --sub-mode override it through the
    // session.
    if (const int status = session.Connect(SarvoLink::kPanelConfig); status != CliExit::kOk)
        return status;
    if (json)
        PrintJson(session.Connection(), context.Out);
    else
        PrintText(session.Connection(), context.Out);
    return CliExit::kOk;
}

const TCliCommandRegistrar kIdentify({{"identify"},
                                      "identify [--port P] [--link L] [--sub-mode 0|1|2] [--usb-id VVVV:PPPP] "
                                      "[--format text|json]",
                                      "connect and print the device descriptor",
                                      RunIdentify});
} // namespace
