// kelmo firmware list / check / write: firmware files at hand, what a file is and how
// it would travel, and writing it to the connected device.
#include "cli/CliPaths.h"
#include "cli/CliMessages.h"
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "link/FirmwareFile.h"
#include "link/FirmwareImage.h"
#include "link/FirmwarePlan.h"
#include "link/LinkType.h"
#include "messages/Mui.h"
#include "configmodel/BackupFileName.h"
#include "session/FirmwareConfigurationStep.h"
#include "session/FirmwareSafetyCopy.h"
#include "session/FirmwareUpdate.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <ostream>

namespace {
namespace fs = std::filesystem;

// Compared with the third byte of a classic image's head to pick the voice-module link.
constexpr uint8_t kVoiceModuleKind = 26;
constexpr uint8_t kWordBankSubMode = 1;
constexpr uint8_t kVoiceModuleSubMode = 2;

// --dir wins; otherwise the "base" folder beside the program.
fs::path FirmwareFolder(const TCliArguments& args)
{
    const auto dir = args.Option("--dir");
    return dir ? fs::path(*dir) : CliProgramFolder() / "base";
}

// True for an explicit --port or a non-empty KELMO_PORT. The default usb port does not count, so a
// plain "firmware list" never touches a device.
bool PortGiven(const TCliArguments& args)
{
    const char* standing = std::getenv("KELMO_PORT");
    return args.Option("--port").has_value() || (standing != nullptr && *standing != '\0');
}

// .tsk images and .bin word banks are merged and sorted by path, so both kinds interleave
// alphabetically.
std::vector<fs::path> FirmwareFiles(const fs::path& folder)
{
    std::vector<fs::path> files = TFirmwareFile::List(folder, "*.tsk");
    for (const fs::path& bank : TFirmwareFile::List(folder, "*.bin"))
        files.push_back(bank);
    std::sort(files.begin(), files.end());
    return files;
}

// Module links are described by sub-mode: 0 is the receiver module, 1 a word bank shown with its
// Major.Minor.Build, any other value the voice module. Other links show the device type, or
// "device <code>" when it is empty, followed by the firmware version text.
std::string ConnectedText(TDeviceSession& session)
{
    TDeviceConnection& connection = session.Connection();
    const TSarvoDevice& device = connection.Device();
    if (device.LinkType() == SarvoLink::kModule) {
        const TDeviceDescriptor& d = device.Descriptor();
        switch (device.ModuleSubMode()) {
        case 0: return "receiver module (code " + std::to_string(d.DeviceCode) + ")";
        case kWordBankSubMode:
            return "voice module word bank " + std::to_string(d.Major) + "." + std::to_string(d.Minor) + "." +
                   std::to_string(d.Build);
        default: return "voice module (code " + std::to_string(d.DeviceCode) + ")";
        }
    }
    const std::string type = connection.DeviceType();
    return (type.empty() ? "device " + std::to_string(device.Descriptor().DeviceCode) : type) + " " +
           connection.FirmwareVersionText();
}

// Word banks go to the voice module's word-bank link, voice-module images to its
// firmware link; everything else to the panel firmware link unless --link says otherwise.
void DefaultLinkFor(const TFirmwareFile::THead& head, int32_t& link, uint8_t& subMode)
{
    link = SarvoLink::kPanelFirmware;
    subMode = 0;
    if (head.Kind == TFirmwareFile::TKind::WordBank) {
        link = SarvoLink::kModule;
        subMode = kWordBankSubMode;
    } else if (head.Kind == TFirmwareFile::TKind::Classic && head.Bytes[2] == kVoiceModuleKind) {
        link = SarvoLink::kModule;
        subMode = kVoiceModuleSubMode;
    }
}

// --- list ------------------------------------------------------------------------

int RunFirmwareList(TCliContext& context)
{
    const fs::path folder = FirmwareFolder(context.Args);
    std::error_code ec;
    // The error_code overload turns an unreadable path into a plain "no firmware folder" failure
    // instead of an exception.
    if (!fs::is_directory(folder, ec))
        return CliFail(context, "no firmware folder " + folder.string());
    std::unique_ptr<TDeviceSession> session;
    if (PortGiven(context.Args)) {
        session = std::make_unique<TDeviceSession>(context);
        // The list connects on the panel firmware link, so the FITS column compares files against
        // the panel's descriptor unless --link picks another link.
        if (const int status = session->Connect(SarvoLink::kPanelFirmware); status != CliExit::kOk)
            return status;
        context.Out << "connected: " << ConnectedText(*session) << '\n';
    }
    const std::vector<fs::path> files = FirmwareFiles(folder);
    if (files.empty()) {
        context.Out << "no firmware files in " << folder.string() << '\n';
        return CliExit::kOk;
    }
    // Column widths 28, 16, 14 and 11 are left-aligned and SIZE is right-aligned in 10; the FITS
    // header appears only when a device is connected.
    context.Out << std::left << std::setw(28) << "FILE" << std::setw(16) << "KIND" << std::setw(14) << "FOR"
                << std::setw(11) << "VERSION" << std::right << std::setw(10) << "SIZE" << (session ? "  FITS" : "")
                << '\n';
    for (const fs::path& file : files) {
        const TFirmwareFile::THead head = TFirmwareFile::ReadHead(file);
        context.Out << std::left << std::setw(28) << file.filename().string() << std::setw(16)
                    << TFirmwareFile::KindName(head.Kind) << std::setw(14) << TFirmwareUpdate::TargetName(head)
                    << std::setw(11) << TFirmwareFile::VersionText(file) << std::right << std::setw(10)
                    << fs::file_size(file, ec);
        if (session)
            context.Out << "  "
                        << (TFirmwareFile::IsCompatible(TFirmwareUpdate::ConnectedDevice(session->Connection()), head)
                                ? "yes"
                                : "no");
        context.Out << '\n';
    }
    return CliExit::kOk;
}

// --- check -----------------------------------------------------------------------

struct TRouteLine {
    // Label printed before the plan for this link.
    const char* Link;
    int32_t LinkType;
    uint8_t SubMode;
    // Passed to TFirmwarePlan::For; only extended images set it.
    bool Extended;
};

// Lists every link a loaded image could travel on. An unreadable image gets no route, so check
// prints no link lines and ends with kDeviceError.
std::vector<TRouteLine> RoutesFor(const TFirmwareImage& image)
{
    switch (image.Kind()) {
    case TFirmwareFile::TKind::Extended: return {{"panel firmware link", SarvoLink::kPanelFirmware, 0, true}};
    case TFirmwareFile::TKind::WordBank: return {{"word-bank link", SarvoLink::kModule, kWordBankSubMode, false}};
    case TFirmwareFile::TKind::Classic:
        if (image.Head().Bytes[2] == kVoiceModuleKind)
            return {{"voice-module link", SarvoLink::kModule, kVoiceModuleSubMode, false}};
        // A classic image with this third head byte gets two routes, the receiver firmware link
        // and the receiver-module link, and check prints a plan for each.
        if (image.Head().Bytes[2] == 18)
            return {{"receiver firmware link", SarvoLink::kPanelFirmware, 0, false},
                    {"receiver-module link", SarvoLink::kModule, 0, false}};
        return {{"panel firmware link", SarvoLink::kPanelFirmware, 0, false}};
    case TFirmwareFile::TKind::Unreadable: break;
    }
    return {};
}

int RunFirmwareCheck(TCliContext& context)
{
    const std::vector<std::string>& words = context.Args.Positional();
    // Positional words are "firmware", "check", FILE, so fewer than three means no file was given.
    if (words.size() < 3)
        return CliFail(context, "firmware check needs a FILE", CliExit::kUsage);
    TSessionResult loaded;
    const auto image = TFirmwareUpdate::Load(words[2], loaded);
    if (!image)
        return CliFail(context, loaded.Cause);
    context.Out << "file: " << fs::path(words[2]).filename().string() << '\n'
                << "kind: " << TFirmwareFile::KindName(image->Kind()) << '\n'
                << "for: " << TFirmwareUpdate::TargetName(image->Head()) << '\n'
                << "version: " << TFirmwareFile::VersionText(words[2]) << '\n'
                << "size: " << image->Size() << " bytes\n";
    bool sendable = false;
    for (const TRouteLine& route : RoutesFor(*image)) {
        // Each route is planned on its own; a refusal on one link does not stop the others from
        // being shown.
        const TFirmwarePlan plan = TFirmwarePlan::For(image->Size(), route.LinkType, route.SubMode, route.Extended);
        context.Out << route.Link << ": ";
        if (!plan.Ok()) {
            context.Out << "cannot be sent: " << plan.Refusal << '\n';
            continue;
        }
        sendable = true;
        // For example, "12 x 256 bytes (route), last one padded with 40 zero bytes" when the size
        // does not fill the final packet.
        context.Out << plan.Packets << " x " << plan.PacketSize << " bytes (" << TFirmwarePlan::RouteName(plan.Route);
        if (plan.Padding > 0)
            context.Out << ", last one padded with " << plan.Padding << " zero bytes";
        context.Out << ")\n";
    }
    // Succeeds when at least one link could carry the file.
    return sendable ? CliExit::kOk : CliExit::kDeviceError;
}

// --- write -----------------------------------------------------------------------

// Asks on the terminal; with --yes the answer is `unattended` and nothing is asked.
bool Ask(TCliContext& context, const std::string& question, bool unattended)
{
    // With --yes nothing is read from the terminal, so each caller's unattended value decides the
    // answer.
    if (context.Args.Flag("--yes"))
        return unattended;
    context.Err << question << " [y/N] " << std::flush;
    std::string answer;
    // End of input or a read error counts as "no".
    if (!std::getline(std::cin, answer))
        return false;
    // Only y, Y or yes agree; an empty line keeps the [y/N] default.
    return answer == "y" || answer == "Y" || answer == "yes";
}

// After a panel's update: the registrations are carried into the new firmware's layout,
// and its factory configuration is written when asked for (--factory-config).
// Tells where the panel's state was kept and offers to write it back.
int OfferSafetyCopies(TCliContext& context, TDeviceSession& session, const TFirmwareSafetyCopies& copies)
{
    // Without saved copies (for example after --no-safety-copy) there is nothing to offer and the
    // failure stands.
    if (copies.Empty())
        return CliExit::kDeviceError;
    context.Err << "kelmo: the panel's settings and registrations from before the update are in\n";
    for (const fs::path& file : {copies.Configuration, copies.Registrations})
        if (!file.empty())
            context.Err << "  " << file.string() << '\n';
    // unattended is true, so with --yes the copies are written back without asking.
    if (!Ask(context, "Write them into the panel now?", true))
        return CliExit::kDeviceError;
    const TSessionResult restored =
        TFirmwareSafetyCopy::Restore(session.Connection(), CliDataFolder(context.Args), copies);
    // A failed restore reports its own cause and exit code in place of the update's.
    if (!restored.Ok)
        return CliFail(context, restored.Cause);
    context.Out << "settings and registrations from before the update written back\n";
    return CliExit::kDeviceError; // the update's own configuration still failed
}

// Before a panel's firmware is replaced its settings and registrations go to the backup
// folder; without them the update goes ahead only with --no-safety-copy.
int SaveSafetyCopies(TCliContext& context, TDeviceSession& session, TFirmwareSafetyCopies& copies)
{
    if (context.Args.Flag("--no-safety-copy"))
        return CliExit::kOk;
    const auto dir = context.Args.Option("--backup-dir");
    // --backup-dir overrides the default backup folder.
    const fs::path folder = dir ? fs::path(*dir) : CliBackupFolder();
    const TSessionResult saved = TFirmwareSafetyCopy::Save(session.Connection(), CliDataFolder(context.Args), folder,
                                                           SarvoMap::TCalendarDate::Now(), copies);
    // A failed save stops the update before anything is written to the device.
    if (!saved.Ok)
        return CliFail(context, "firmware write refused: " + saved.Cause + " (--no-safety-copy writes without them)");
    // Either path may be empty when Save leaves it unset; only the files that exist are listed.
    for (const fs::path& file : {copies.Configuration, copies.Registrations})
        if (!file.empty())
            context.Out << "saved before the update: " << file.string() << '\n';
    return CliExit::kOk;
}

int ConfigureAfterUpdate(TCliContext& context, TDeviceSession& session, const TDeviceDescriptor& before,
                         const TFirmwareImage& image, const std::optional<bool>& boardError,
                         const TFirmwareSafetyCopies& copies)
{
    TFirmwareConfigurationAnswers answers;
    answers.BoardError = boardError;
    answers.PanelLanguage = static_cast<uint8_t>(Mui::PanelLanguageCode());
    // Asked interactively; with --yes the answer is whether --factory-config was given.
    answers.WriteConfiguration =
        Ask(context, "The firmware has been written. Write the factory settings of the new firmware to the device?",
            context.Args.Flag("--factory-config"));
    const SarvoMap::TMapCatalogue catalogue(CliDataFolder(context.Args));
    const TSessionResult result =
        TFirmwareConfigurationStep::Run(session.Connection(), catalogue, before, image.DescriptorBytes(), answers);
    if (!result.Ok) {
        // The exit code of this failure message is dropped; the status comes from
        // OfferSafetyCopies.
        CliFail(context, "the firmware was written, but " + result.Cause);
        const int status = OfferSafetyCopies(context, session, copies);
        // The device is disconnected on both paths, after any restore, since the restore needs the
        // connection.
        session.Connection().Disconnect();
        return status;
    }
    session.Connection().Disconnect();
    // boardError tests whether the board question was asked, not its answer, so a "no" to the
    // board check still prints this line.
    if (answers.WriteConfiguration || boardError)
        context.Out << "configuration for the new firmware written\n";
    return CliExit::kOk;
}

int RunFirmwareWrite(TCliContext& context)
{
    const std::vector<std::string>& words = context.Args.Positional();
    if (words.size() < 3)
        return CliFail(context, "firmware write needs a FILE", CliExit::kUsage);
    TSessionResult loaded;
    // The file is loaded and checked before any port is opened, so a bad file fails without
    // touching the device.
    const auto image = TFirmwareUpdate::Load(words[2], loaded);
    if (!image)
        return CliFail(context, loaded.Cause);
    int32_t link = SarvoLink::kPanelFirmware;
    uint8_t subMode = 0;
    DefaultLinkFor(image->Head(), link, subMode);
    TDeviceSession session(context);
    // DefaultLinkFor's choice is only the default; --link and --sub-mode given to the session take
    // precedence.
    if (const int status = session.Connect(link, subMode); status != CliExit::kOk)
        return status;
    context.Out << "file:   " << TFirmwareUpdate::Describe(*image) << " (" << image->Size() << " bytes)\n"
                << "device: " << ConnectedText(session) << '\n';
    // A non-empty refusal text stops the write before any question is asked.
    if (const std::string refusal = TFirmwareUpdate::Refusal(session.Connection(), *image); !refusal.empty())
        return CliFail(context, "firmware write refused: " + refusal);
    // A different major version is only noted; the write still goes ahead.
    if (TFirmwareFile::IsOtherVersion(TFirmwareUpdate::ConnectedDevice(session.Connection()), image->Head()))
        context.Out << "note: the file is for another major version of this device\n";
    // The descriptor is captured now because the device restarts into the new firmware, and the
    // configuration step needs the state from before it.
    const TDeviceDescriptor before = session.Connection().Descriptor();
    // Only the panel firmware link, and only devices TFirmwareConfigurationStep accepts, get the
    // safety copies and configuration after the write.
    const bool configure = session.Device().LinkType() == SarvoLink::kPanelFirmware &&
                           TFirmwareConfigurationStep::Applies(before);
    std::optional<bool> boardError;
    // The board-check question comes before the write confirmation, so the answer is known before
    // anything changes.
    if (configure && TFirmwareConfigurationStep::BoardErrorQuestionApplies(before, image->Descriptor()))
        boardError = Ask(context, "This firmware checks the board for errors. Enable the board check?",
                         context.Args.Flag("--board-check"));
    // Declining here, or end of input, writes nothing and fails with "nothing written".
    if (!Ask(context, "Write the firmware? The device restarts into it.", true))
        return CliFail(context, "nothing written");
    TFirmwareSafetyCopies copies;
    if (configure)
        if (const int status = SaveSafetyCopies(context, session, copies); status != CliExit::kOk)
            return status;
    // The plan is computed before writing so its packet count and size can be printed once the
    // device has restarted.
    const TFirmwarePlan plan = session.Device().FirmwarePlanFor(image->Size());
    // Report turns the write result into an exit code; after SIGINT or SIGTERM it is kInterrupted
    // and the configuration step is never reached.
    if (const int status = session.Report(TFirmwareUpdate::Write(session.Connection(), *image)); status != CliExit::kOk)
        return status;
    context.Out << "firmware written (" << plan.Packets << " x " << plan.PacketSize
                << " bytes); the device restarts into it\n";
    return configure ? ConfigureAfterUpdate(context, session, before, *image, boardError, copies) : CliExit::kOk;
}

// Static registrars add each subcommand to the command registry when the program starts.
const TCliCommandRegistrar kList({{"firmware", "list"},
                                  "firmware list [--dir D] [--port P] [--link L] [--sub-mode 0|1|2]",
                                  "list the firmware files in D with kind, device and version; with a port, "
                                  "whether each fits the connected device",
                                  RunFirmwareList});
const TCliCommandRegistrar kCheck({{"firmware", "check"},
                                   "firmware check FILE",
                                   "check a firmware file and show how it travels on each link",
                                   RunFirmwareCheck,
                                   1});
// The trailing list names the four options this command reads with Flag.
const TCliCommandRegistrar kWrite({{"firmware", "write"},
                                   "firmware write FILE [--yes [--factory-config] [--board-check]] [--port P] "
                                   "[--link L] [--sub-mode 0|1|2] [--backup-dir D | --no-safety-copy]",
                                   "write a firmware file to the connected device (asks first unless --yes); word banks "
                                   "and voice-module images take the module link by themselves, the receiver module "
                                   "needs --link module --sub-mode 0; a panel is then configured for the new firmware "
                                   "(with --yes the factory configuration only with --factory-config); a panel's "
                                   "settings and registrations are saved to the backup folder (or D) first",
                                   RunFirmwareWrite,
                                   1},
                                  {"--yes", "--factory-config", "--board-check", "--no-safety-copy"});
} // namespace
