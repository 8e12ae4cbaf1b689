#include "cli/DeviceSession.h"

#include "cli/CliPaths.h"

#include <cstdlib>

#include "link/AtmUsbPipe.h"
#include "link/SystemClock.h"
#include "ports/PortSelection.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <unistd.h>

namespace {
struct TLinkName {
    const char* Name;
    int32_t Type;
};
constexpr TLinkName kLinkNames[] = {{"firmware", SarvoLink::kPanelFirmware}, {"module", SarvoLink::kModule},
                                    {"config", SarvoLink::kPanelConfig},     {"short", SarvoLink::kShortDevice},
                                    {"radio", SarvoLink::kRadioNetwork}};
} // namespace

TDeviceSession::TDeviceSession(TCliContext& context)
    : context_(context), progress_(context.Err, ::isatty(STDERR_FILENO) == 1)
{
}

TDeviceSession::~TDeviceSession()
{
    progress_.Finish();
    if (device_.IsConnected())
        device_.Disconnect(false);
    if (port_)
        port_->Close();
}

bool TDeviceSession::ParseLinkType(const std::string& text, int32_t& linkType)
{
    for (const TLinkName& link : kLinkNames) {
        if (text == link.Name || text == std::to_string(link.Type)) {
            linkType = link.Type;
            return true;
        }
    }
    return false;
}

std::string TDeviceSession::LastErrorText(uint8_t lastError)
{
    switch (lastError) {
    case SarvoError::kNone: return "the device did not accept the request";
    case SarvoError::kRefused: return "the device refused the request (error 2)";
    case SarvoError::kChecksum: return "checksum mismatch in the device's reply (error 3)";
    case SarvoError::kNoReply: return "no valid reply from the device (error 4)";
    default: return "device error " + std::to_string(lastError);
    }
}

int TDeviceSession::Fail(const std::string& what)
{
    progress_.Finish();
    context_.Err << "kelmo: " << what << '\n';
    return CliExit::kDeviceError;
}

int TDeviceSession::Connect(int32_t defaultLinkType)
{
    const TCliArguments& args = context_.Args;
    int32_t linkType = defaultLinkType;
    if (auto link = args.Option("--link"); link && !ParseLinkType(*link, linkType)) {
        context_.Err << "kelmo: unknown link type \"" << *link << "\" (0-4, firmware, module, config, short, radio)\n";
        return CliExit::kUsage;
    }
    TPortOptions options;
    options.DataFolder = CliDataFolder(args).string();
    options.Reporter = [this](const std::string& caption, const std::string& text) {
        context_.Err << "kelmo: " << caption << ": " << text << '\n';
    };
    if (auto usbId = args.Option("--usb-id");
        usbId && !TAtmUsbPipe::ParseUsbId(*usbId, options.UsbVendorId, options.UsbProductId)) {
        context_.Err << "kelmo: --usb-id takes VVVV:PPPP in hexadecimal\n";
        return CliExit::kUsage;
    }
    if (auto image = args.Option("--sim-memory")) {
        std::ifstream file(*image, std::ios::binary);
        if (!file) {
            context_.Err << "kelmo: cannot read " << *image << '\n';
            return CliExit::kUsage;
        }
        options.SimulatorMemory.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string error;
    // --port wins; the environment variable KELMO_PORT is the standing setting.
    const char* standing = std::getenv("KELMO_PORT");
    const std::string port = args.Option("--port").value_or(standing && *standing ? standing : "usb");
    port_ = TPortFactory::Create(port, options, error);
    if (!port_) {
        context_.Err << "kelmo: " << error << '\n';
        return CliExit::kUsage;
    }
    port_->Close();
    const int devices = port_->Open();
    if (devices == 0)
        return Fail("no device found");
    if (devices > 1)
        return Fail(std::to_string(devices) + " devices found; attach exactly one");
    if (!port_->IsOpen())
        return Fail("the device cannot be opened");
    device_.SetProgressGauge(progress_.Gauge());

    if (linkType == SarvoLink::kModule) {
        unsigned long long subMode = 0;
        if (!TCliArguments::ParseUnsigned(args.Option("--sub-mode").value_or("0"), 2, subMode)) {
            context_.Err << "kelmo: --sub-mode is 0 (receiver module), 1 (word bank) or 2 (voice module)\n";
            return CliExit::kUsage;
        }
        return ConnectModule(static_cast<uint8_t>(subMode));
    }
    if (linkType == SarvoLink::kShortDevice) {
        device_.BindPort(port_.get());
        device_.OpenModuleBridge(1);
        device_.Clock().Sleep(200);
    }
    if (!device_.Connect(port_.get(), linkType))
        return Fail("the device does not answer: " + LastErrorText(device_.LastError()));
    return CliExit::kOk;
}

int TDeviceSession::ConnectModule(uint8_t subMode)
{
    device_.BindPort(port_.get());
    device_.OpenModuleBridge(0);
    device_.Clock().Sleep(200);
    if (!device_.ConnectShort(port_.get(), subMode))
        return Fail("the module does not answer: " + LastErrorText(device_.LastError()));
    return CliExit::kOk;
}
