// kelmo log read / info: the panel's event log into an event-log file (".rrpt"), and a
// quick look at such a file.
#include "cli/CliPaths.h"
#include "cli/CliMessages.h"
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "configmodel/MapCatalogue.h"
#include "eventlog/ConfigModeLogReading.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogReader.h"
#include "link/DeviceIdentity.h"
#include "messages/Mui.h"

#include <cstdio>
#include <ostream>

namespace {

// Number of the message whose text PredefinedNames returns.
constexpr int kPredefinedNamesMessage = 275;

// The catalogue's partition names; without a catalogue the partitions keep only the
// names of their own.
std::string PredefinedNames(TCliContext& context)
{
    // The program folder becomes the parent of the CLI data folder with a slash appended, and
    // messages load for "RU". If either step throws, the error goes to the error stream and the
    // message text is still fetched below, so a missing message set never stops the command.
    try {
        Mui::SetProgramFolder(CliDataFolder(context.Args).parent_path().string() + "/");
        Mui::LoadMessages("RU");
    } catch (const std::exception& e) {
        context.Err << "kelmo: " << e.what() << "; the predefined partition names are left out\n";
    }
    return Mui::MessageText(kPredefinedNamesMessage);
}

// Draws the reader's 0..100 positions on the session's progress bar.
void BindProgress(EventLog::TEventLogReader& reader, TTerminalProgress& progress)
{
    // The reader reports positions 0..100, so the bar gets 100 steps. The shared counter lets
    // every copy of the callback see how far the bar has already gone, and each call advances only
    // the difference: positions 10 then 25 give 10 steps and then 15, and a repeated or lower
    // position gives none.
    progress.SetMaximum(100);
    auto gauge = progress.Gauge();
    auto shown = std::make_shared<int>(0);
    reader.SetProgress([gauge, shown](int position) {
        for (; *shown < position; ++*shown)
            gauge.Advance();
    });
}

// Reads through the raw port rather than a configured connection. The caller's reader is replaced
// by one bound to the port, so RunLogRead can save what was read afterwards.
int ReadDirect(TCliContext& context, TDeviceSession& session, EventLog::TEventLogReader& reader)
{
    if (const int opened = session.OpenPort(); opened != CliExit::kOk)
        return opened;
    reader = EventLog::TEventLogReader(session.Port());
    BindProgress(reader, session.Progress());
    if (!reader.Identify())
        return CliFail(context, "the panel does not answer in its event-log reading state: " + reader.LastErrorText());
    // On a failed read the bar is finished before the message is printed; a failed Identify above
    // returns before anything was read.
    if (!reader.ReadLog()) {
        session.Progress().Finish();
        return CliFail(context, "reading the event log failed: " + reader.LastErrorText());
    }
    return CliExit::kOk;
}

// Reads the log out of configuration memory instead. It needs a configuration connection, the
// catalogue from the data folder and the predefined partition names, and it leaves the events in
// the caller's reader.
int ReadConfigMode(TCliContext& context, TDeviceSession& session, EventLog::TEventLogReader& reader)
{
    if (const int connected = session.Connect(SarvoLink::kPanelConfig); connected != CliExit::kOk)
        return connected;
    const SarvoMap::TMapCatalogue catalogue(CliDataFolder(context.Args));
    std::string error;
    const bool read =
        EventLog::TConfigModeLogReading::Read(reader, session.Device(), catalogue, PredefinedNames(context), error);
    // The bar is finished whether or not the reading succeeded, before any message is printed.
    session.Progress().Finish();
    if (!read)
        return CliFail(context, "reading the event log failed: " + error);
    return CliExit::kOk;
}

int RunLogRead(TCliContext& context)
{
    // The output file is checked before any session opens, so a missing -o fails as a usage error
    // without touching the device.
    const auto output = context.Args.Option({"-o", "--output"});
    if (!output || output->empty())
        return CliFail(context, "-o FILE names the event-log file (.rrpt)", CliExit::kUsage);
    TDeviceSession session(context);
    EventLog::TEventLogReader reader;
    const bool configMode = context.Args.Flag("--config-mode");
    const int status = configMode ? ReadConfigMode(context, session, reader) : ReadDirect(context, session, reader);
    if (status != CliExit::kOk)
        return status;
    if (const int stopped = session.StopIfInterrupted(); stopped != CliExit::kOk)
        return stopped; // no file from a reading the user broke off
    session.Progress().Finish();
    if (!reader.SaveToFile(*output))
        return CliFail(context, "cannot save " + *output + ": " + reader.LastErrorText());
    context.Out << "read " << reader.Reading().EventCount() << " events of family " << reader.Family() << " into "
                << *output << '\n';
    return CliExit::kOk;
}

// Formats at most 95 characters into the buffer and truncates anything longer. The variant shows
// as four upper-case hexadecimal digits, so code 12, variant 163 and version 1.2.3 read "device
// code 12, variant 0x00A3, version 1.2.3".
std::string DescriptorText(const TDeviceDescriptor& d)
{
    char text[96];
    std::snprintf(text, sizeof text, "device code %u, variant 0x%04X, version %u.%u.%u", d.DeviceCode, d.Variant,
                  d.Major, d.Minor, d.Build);
    return text;
}

int RunLogInfo(TCliContext& context)
{
    // The positional words are "log", "info" and the file, so fewer than three means the file is
    // missing.
    const auto& words = context.Args.Positional();
    if (words.size() < 3)
        return CliFail(context, "log info FILE.rrpt", CliExit::kUsage);
    std::string error;
    const auto reading = EventLog::TEventLogFile::Load(words[2], &error);
    if (!reading)
        return CliFail(context, error);
    std::ostream& out = context.Out;
    const std::string type = TDeviceIdentity::DeviceType(reading->Descriptor);
    out << "family: " << reading->Family() << '\n'
        << "events: " << reading->EventCount() << '\n'
        << "ring pointer: " << reading->RingPointer << '\n'
        << "descriptor: " << DescriptorText(reading->Descriptor) << '\n'
        << "device type: " << (type.empty() ? "-" : type) << '\n';
    // The oldest and newest lines take the first and last entries of Events in their stored order;
    // an empty file prints only the lines above.
    if (!reading->Events.empty()) {
        const auto& first = reading->Events.front();
        const auto& last = reading->Events.back();
        out << "oldest: #" << first.Number << ' ' << reading->DateText(first) << ' ' << reading->TimeText(first) << ' '
            << reading->CodeText(first) << '\n'
            << "newest: #" << last.Number << ' ' << reading->DateText(last) << ' ' << reading->TimeText(last) << ' '
            << reading->CodeText(last) << '\n';
    }
    return CliExit::kOk;
}

// --config-mode is named in the registrar's trailing list as well as read with Flag in RunLogRead.
const TCliCommandRegistrar kLogRead({{"log", "read"},
                                     "log read [--config-mode] -o FILE.rrpt [--port P] [--usb-id VVVV:PPPP]",
                                     "read the panel's event log (in its event-log reading state, or with "
                                     "--config-mode through its configuration memory) into an event-log file",
                                     RunLogRead},
                                    {"--config-mode"});
const TCliCommandRegistrar kLogInfo({{"log", "info"},
                                     "log info FILE.rrpt",
                                     "print the family, the number of events and the device descriptor of an "
                                     "event-log file",
                                     RunLogInfo,
                                     1});
} // namespace
