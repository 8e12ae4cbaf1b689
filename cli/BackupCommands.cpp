// kelmo backup create / restore / show: registration backups of panels, receivers and
// the RPP module, as the window's backup wizard makes and restores them.
#include "cli/CliPaths.h"
#include "cli/CliMessages.h"
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "configmodel/BackupFileName.h"
#include "configmodel/RegistrationBackupFile.h"
#include "session/BackupSession.h"

#include <ostream>

namespace {
namespace fs = std::filesystem;

// These are the upper bounds for --address: 1 to 4 for rpu and rpp, 1 to 196 for rtr.
constexpr unsigned kModuleAddresses = 4;
// The connected device's code must equal this one when --mode is panel. Otherwise create refuses
// and asks for rpu or rtr.
constexpr uint16_t kPanelCode = 305;
constexpr unsigned kRepeaterAddresses = 196;

// --mode rpu|rtr for receivers and repeaters; --mode rpp for the module behind the panel.
bool ParseKind(const std::string& mode, TBackupDeviceKind& kind, bool& repeater)
{
    // The repeater flag is set before the mode is checked, so an unknown mode still leaves it
    // false. Both rpu and rtr give the Receiver kind; only rtr sets repeater.
    repeater = mode == "rtr";
    if (mode == "panel")
        kind = TBackupDeviceKind::Panel;
    else if (mode == "rpu" || mode == "rtr")
        kind = TBackupDeviceKind::Receiver;
    else if (mode == "rpp")
        kind = TBackupDeviceKind::RppModule;
    else
        return false;
    return true;
}

// These defaults apply when an option is absent: mode panel, object "1", and no address.
struct TCreateOptions {
    TBackupDeviceKind Kind = TBackupDeviceKind::Panel;
    bool Repeater = false;
    // The object stays a string because the default file name uses it as typed.
    std::string Object = "1";
    unsigned Address = 0;
};

int ParseCreateOptions(TCliContext& context, TCreateOptions& options)
{
    const TCliArguments& args = context.Args;
    if (!ParseKind(args.Option("--mode").value_or("panel"), options.Kind, options.Repeater))
        return CliFail(context, "--mode is panel, rpu, rtr or rpp", CliExit::kUsage);
    options.Object = args.Option("--object").value_or("1");
    if (!SarvoMap::TBackupFileName::IsObjectNumber(options.Object))
        return CliFail(context, "--object takes a number from 0 to 65535", CliExit::kUsage);
    // A panel ends here with Address 0, and giving --address is a usage error.
    if (options.Kind == TBackupDeviceKind::Panel) {
        if (args.Option("--address"))
            return CliFail(context, "a panel has no address in the system; --address is for rpu, rtr and rpp",
                        CliExit::kUsage);
        return CliExit::kOk;
    }
    const unsigned maximum = options.Repeater ? kRepeaterAddresses : kModuleAddresses;
    unsigned long long address = 0;
    // Zero is refused here in addition to the maximum handed to ParseUnsigned, which matches the
    // "1 to maximum" in the message. With rtr, for example, the maximum is 196.
    if (!TCliArguments::ParseUnsigned(args.Option("--address").value_or(""), maximum, address) || address == 0)
        return CliFail(context, "--address takes the device's address in the system, 1 to " + std::to_string(maximum),
                    CliExit::kUsage);
    options.Address = static_cast<unsigned>(address);
    return CliExit::kOk;
}

// -o names the file; a folder (or nothing: the backup folder) takes the default name.
fs::path Target(const TCliArguments& args, const std::string& defaultName)
{
    const auto output = args.Option({"-o", "--output"});
    std::error_code ec;
    // is_directory with an error_code reports false for a missing path, so a name that does not
    // exist yet is taken as the file itself.
    if (output && !fs::is_directory(*output, ec))
        return *output;
    // -o /tmp gives /tmp/<default name>, and no -o gives the backup folder. A failure of
    // create_directories is kept in ec and does not stop the command.
    const fs::path folder = output ? fs::path(*output) : CliBackupFolder();
    fs::create_directories(folder, ec);
    return folder / defaultName;
}

int RunBackupCreate(TCliContext& context)
{
    TCreateOptions options;
    // Options are checked before Attach, so a usage error never touches the device.
    if (const int status = ParseCreateOptions(context, options); status != CliExit::kOk)
        return status;
    TDeviceSession device(context);
    if (const int status = device.Attach(); status != CliExit::kOk)
        return status;
    TBackupSession backup(device.Connection(), CliDataFolder(context.Args));
    const TBackupPrepareResult prepared = backup.Prepare(options.Kind, true);
    if (prepared.State != TBackupPreparation::Ready)
        return device.Report(prepared);
    // The device type is checked only after Prepare reports Ready, and only in panel mode.
    if (options.Kind == TBackupDeviceKind::Panel && device.Connection().Descriptor().DeviceCode != kPanelCode)
        return CliFail(context, "the device is a " + device.Connection().DeviceType() +
                                 ", not a panel: give --mode rpu or rtr and --address");
    // Object has already passed IsObjectNumber in ParseCreateOptions before it is converted here.
    backup.SetObjectNumber(static_cast<uint16_t>(std::stoul(options.Object)));
    backup.SetAddress(static_cast<uint16_t>(options.Address));
    const std::string name =
        backup.DefaultFileName(SarvoMap::TCalendarDate::Now(), options.Object, options.Address, options.Repeater);
    const fs::path target = Target(context.Args, name);
    // Finish runs before the result is read, so the session is closed whether the save succeeded
    // or not.
    const TSessionResult saved = backup.Save(target, context.Args.Flag("--force"));
    backup.Finish();
    // A refusal on an existing file gets a hint about --force. Every other failure goes through
    // the session's usual report.
    if (saved.Refused && !saved.Ok && fs::exists(target))
        return CliFail(context, saved.Cause + "; --force replaces it");
    if (const int status = device.Report(saved); status != CliExit::kOk)
        return status;
    // In rpp mode the connection's own device type is not printed; the text names the RPP module
    // instead.
    context.Out << "registrations of "
                << (options.Kind == TBackupDeviceKind::RppModule ? "the RPP module" : device.Connection().DeviceType())
                << " saved to " << target.string()
                << '\n';
    return CliExit::kOk;
}

int RunBackupRestore(TCliContext& context)
{
    const std::vector<std::string>& words = context.Args.Positional();
    // Positional words include the command path, so words[0] is "backup", words[1] is "restore"
    // and words[2] is FILE.
    if (words.size() < 3)
        return CliFail(context, "backup restore needs a FILE", CliExit::kUsage);
    TBackupDeviceKind kind = TBackupDeviceKind::Panel;
    bool repeater = false;
    // Restore reads only --mode; object and address are not parsed here.
    if (!ParseKind(context.Args.Option("--mode").value_or("panel"), kind, repeater))
        return CliFail(context, "--mode is panel, rpu, rtr or rpp", CliExit::kUsage);
    TDeviceSession device(context);
    if (const int status = device.Attach(); status != CliExit::kOk)
        return status;
    TBackupSession backup(device.Connection(), CliDataFolder(context.Args));
    const TBackupPrepareResult prepared = backup.Prepare(kind, false);
    if (prepared.State != TBackupPreparation::Ready)
        return device.Report(prepared);
    // A failed load stops the command before anything is written to the device.
    if (const int status = device.Report(backup.Load(words[2])); status != CliExit::kOk)
        return status;
    const TSessionResult restored = backup.Restore();
    backup.Finish();
    if (const int status = device.Report(restored); status != CliExit::kOk)
        return status;
    context.Out << "registrations restored from " << fs::path(words[2]).filename().string() << '\n';
    return CliExit::kOk;
}

// Show only reads the file and never attaches a device.
int RunBackupShow(TCliContext& context)
{
    const std::vector<std::string>& words = context.Args.Positional();
    if (words.size() < 3)
        return CliFail(context, "backup show needs a FILE", CliExit::kUsage);
    std::string error;
    const auto summary = SarvoMap::TRegistrationBackupFile::Describe(words[2], error);
    if (!summary)
        return CliFail(context, error);
    const SarvoMap::TBackupHeader& header = summary->Header;
    context.Out << "format: " << (summary->Binary ? "binary" : "text (older)") << '\n'
                << "object: " << header.ObjectNumber << '\n';
    // Only a binary file prints an address and sections; a text file prints its number of values
    // instead.
    if (summary->Binary)
        context.Out << "address: " << header.Address << '\n';
    context.Out << "configuration code: " << header.ConfigurationCode << '\n';
    if (!summary->Binary) {
        context.Out << "values: " << summary->TextLines << '\n';
        return CliExit::kOk;
    }
    context.Out << "sections: " << summary->Sections.size() << '\n';
    for (const auto& section : summary->Sections)
        context.Out << "  start " << section.Start << ", " << section.Length << " bytes\n";
    return CliExit::kOk;
}

// These registrars run during static initialisation. kCreate also passes {"--force"}, which
// RunBackupCreate later reads with Flag("--force").
const TCliCommandRegistrar kCreate({{"backup", "create"},
                                    "backup create [-o FILE|FOLDER] [--mode panel|rpu|rtr|rpp] [--object N] "
                                    "[--address A] [--force] [--port P]",
                                    "save the registrations of the connected device to a backup file (the default "
                                    "name in the backup folder unless -o names a file); an existing file is kept "
                                    "unless --force",
                                    RunBackupCreate},
                                   {"--force"});
const TCliCommandRegistrar kRestore({{"backup", "restore"},
                                     "backup restore FILE [--mode panel|rpu|rtr|rpp] [--port P]",
                                     "write the registrations of a backup file into the connected device",
                                     RunBackupRestore,
                                     1});
const TCliCommandRegistrar kShow({{"backup", "show"},
                                  "backup show FILE",
                                  "show a backup file's header and sections",
                                  RunBackupShow,
                                  1});
} // namespace
