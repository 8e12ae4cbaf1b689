/*
 * Manages the device connection for one CLI command. It builds a port from --port, then
 * KELMO_PORT, then "usb", applying --usb-id and --sim-memory, and wires up removal messages, the
 * progress gauge and the interrupt stop request. Connect then attaches on the link chosen by
 * --link, while OpenPort only opens the port. Report and StopIfInterrupted turn session results
 * and signals into exit codes, closing the progress display first. connection_ is set only by
 * MakeConnection, so Connect or OpenPort must succeed before Connection() is used.
 */
#include "cli/DeviceSession.h"

#include "cli/CliPaths.h"
#include "common/BoundedFileReader.h"
#include "link/LinkType.h"
#include "ports/PortSelection.h"
#include "session/SessionResult.h"

#include <cstdlib>
#include <ostream>
#include <unistd.h>

namespace {
struct TLinkName {
    const char* Name;
    int32_t Type;
};
// Each link can be named either by its word or by the decimal value of its type.
constexpr TLinkName kLinkNames[] = {{"firmware", SarvoLink::kPanelFirmware}, {"module", SarvoLink::kModule},
                                    {"config", SarvoLink::kPanelConfig},     {"short", SarvoLink::kShortDevice},
                                    {"radio", SarvoLink::kRadioNetwork}};
// Far above the memory of any simulated device; the port checks the exact size.
constexpr std::uintmax_t kMaxSimulatorMemory = 1u << 20;
} // namespace

TDeviceSession::TDeviceSession(TCliContext& context)
    : context_(context), progress_(context.Err, ::isatty(STDERR_FILENO) == 1)
{
}

TDeviceSession::~TDeviceSession()
{
    // Finishing here closes the progress line even when a command returns early.
    progress_.Finish();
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

int TDeviceSession::Usage(const std::string& text)
{
    context_.Err << "kelmo: " << text << '\n';
    return CliExit::kUsage;
}

int TDeviceSession::StopIfInterrupted()
{
    if (!TInterruptGuard::Requested())
        return CliExit::kOk;
    progress_.Finish();
    // Any signal other than SIGTERM is reported as SIGINT.
    context_.Err << "kelmo: interrupted by " << (TInterruptGuard::Signal() == SIGTERM ? "SIGTERM" : "SIGINT")
                 << "; the transfer was stopped between packets and the device released\n";
    return CliExit::kInterrupted;
}

int TDeviceSession::Report(const TSessionResult& result)
{
    // The progress line is closed before any message, so the output does not interleave with it.
    progress_.Finish();
    // The interrupt check comes before the result check, so an interrupted transfer exits with 130
    // even when its result also failed.
    if (const int status = StopIfInterrupted(); status != CliExit::kOk)
        return status;
    if (result.Ok)
        return CliExit::kOk;
    context_.Err << "kelmo: " << result.Cause << '\n';
    return CliExit::kDeviceError;
}

int TDeviceSession::MakeConnection()
{
    const TCliArguments& args = context_.Args;
    TPortOptions options;
    options.DataFolder = CliDataFolder(args).string();
    options.Reporter = [this](const std::string& caption, const std::string& text) {
        context_.Err << "kelmo: " << caption << ": " << text << '\n';
    };
    if (auto usbId = args.Option("--usb-id"); usbId && !options.SetUsbIds(*usbId))
        return Usage("--usb-id takes VVVV:PPPP in hexadecimal");
    if (auto image = args.Option("--sim-memory")) {
        std::string error;
        auto memory = kelmo::BoundedFileReader::Read(*image, kMaxSimulatorMemory, &error);
        if (!memory)
            return Usage(error);
        options.SimulatorMemory = std::move(*memory);
    }
    // --port wins; the environment variable KELMO_PORT is the standing setting.
    const char* standing = std::getenv("KELMO_PORT");
    // An empty KELMO_PORT is ignored. With neither --port nor the variable set, the port name is
    // "usb".
    const std::string portName = args.Option("--port").value_or(standing && *standing ? standing : "usb");
    std::string error;
    std::unique_ptr<TPort> port = TPortSelection::Create(portName, options, error);
    if (!port)
        return Usage(error);
    // Each call replaces any earlier connection_.
    connection_ = std::make_unique<TDeviceConnection>(std::move(port));
    connection_->SetRemovalHandler([this]() { context_.Err << "kelmo: the device was removed\n"; });
    connection_->Device().SetProgressGauge(progress_.Gauge());
    // The device polls this check, which lets a signal stop a transfer between packets.
    connection_->Device().SetStopRequest([]() { return TInterruptGuard::Requested(); });
    return CliExit::kOk;
}

int TDeviceSession::Connect(int32_t defaultLinkType, uint8_t defaultSubMode)
{
    int32_t linkType = defaultLinkType;
    if (auto link = context_.Args.Option("--link"); link && !ParseLinkType(*link, linkType))
        return Usage("unknown link type \"" + *link + "\" (0-4, firmware, module, config, short, radio)");
    unsigned long long subMode = defaultSubMode;
    // The sub-mode is parsed only for the module link, limited to 0 through 2, and defaults to
    // defaultSubMode as text (0 gives "0"). Base 0 parsing also accepts "0x1".
    if (linkType == SarvoLink::kModule &&
        !TCliArguments::ParseUnsigned(context_.Args.Option("--sub-mode").value_or(std::to_string(defaultSubMode)), 2,
                                      subMode))
        return Usage("--sub-mode is 0 (receiver module), 1 (word bank) or 2 (voice module)");
    if (const int status = MakeConnection(); status != CliExit::kOk)
        return status;
    if (linkType == SarvoLink::kModule)
        return Report(connection_->ConnectModule(static_cast<uint8_t>(subMode)));
    return Report(connection_->Connect(linkType));
}

// Opens the port without connecting on any link, and reports the result through Report.
int TDeviceSession::OpenPort()
{
    if (const int status = MakeConnection(); status != CliExit::kOk)
        return status;
    return Report(connection_->OpenPort());
}
