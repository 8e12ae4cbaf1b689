// kelmo identify: connects and prints what the device says about itself.
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "link/DeviceIdentity.h"

#include <cstdio>
#include <ostream>

namespace {
std::string Hex16(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

int RunIdentify(TCliContext& context)
{
    TDeviceSession session(context);
    if (const int status = session.Connect(SarvoLink::kPanelConfig); status != CliExit::kOk)
        return status;
    const TSarvoDevice& device = session.Device();
    const TDeviceDescriptor& d = device.Descriptor();
    const std::string type = TDeviceIdentity::DeviceType(d);
    std::ostream& out = context.Out;
    if (device.LinkType() == SarvoLink::kModule || device.LinkType() == SarvoLink::kShortDevice) {
        out << "module device code: " << d.DeviceCode << '\n';
        if (device.LinkType() == SarvoLink::kModule && device.ModuleSubMode() == 1)
            out << "word bank version: " << int(d.Major) << '.' << int(d.Minor) << '.' << int(d.Build) << '\n';
        return CliExit::kOk;
    }
    out << "device type: " << (type.empty() ? "-" : type) << '\n'
        << "device code: " << d.DeviceCode << '\n'
        << "variant: " << Hex16(d.Variant) << '\n'
        << "firmware: " << TDeviceIdentity::FirmwareVersionText(d) << '\n'
        << "protocol: " << (device.IsExtended() ? "extended" : "classic") << '\n';
    if (device.LinkType() == SarvoLink::kRadioNetwork)
        out << "memory tables: " << device.Tables().size() << '\n';
    return CliExit::kOk;
}

const TCliCommandRegistrar kIdentify({{"identify"},
                                      "identify [--port P] [--link L] [--sub-mode 0|1|2] [--usb-id VVVV:PPPP]",
                                      "connect and print the device descriptor",
                                      RunIdentify});
} // namespace
