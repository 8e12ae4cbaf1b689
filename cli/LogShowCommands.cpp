// kelmo log show / export: the decoded events of an event-log file (".rrpt") on the
// terminal, as CSV or JSON, or as an HTML or spreadsheet report.
#include "cli/CliPaths.h"
#include "cli/CliMessages.h"
#include "cli/CommandRegistry.h"
#include "cli/EventRowFormat.h"
#include "eventlog/DecodeInput.h"
#include "eventlog/EventDateTime.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventList.h"
#include "eventlog/HtmlReport.h"
#include "eventlog/XlsxReport.h"
#include "messages/Mui.h"

#include <chrono>
#include <optional>
#include <ostream>

namespace {


// The list rows of the file named after the command's words, or none after a message
// with `status` set.
std::optional<std::vector<EventLog::TEventRow>> DecodedRows(TCliContext& context, const char* synopsis, int& status)
{
    // Words are checked first, then the file is loaded, then the catalogue. `status` stays at
    // kDeviceError through both of the later failures and becomes kOk only once both succeed, so a
    // usage error and a load or catalogue error reach the caller with different codes.
    const auto& words = context.Args.Positional();
    if (words.size() < 3) {
        status = CliFail(context, synopsis, CliExit::kUsage);
        return std::nullopt;
    }
    std::string error;
    const auto reading = EventLog::TEventLogFile::Load(words[2], &error);
    status = CliExit::kDeviceError;
    if (!reading) {
        // CliFail's own return value is dropped here; `status` already holds kDeviceError.
        CliFail(context, error);
        return std::nullopt;
    }
    // A catalogue failure also returns with kDeviceError, and nothing is printed here for it.
    if (!LoadCliCatalogue(context))
        return std::nullopt;
    status = CliExit::kOk;
    // Rows are filled from the loaded reading, with the current year passed in. The warnings below
    // go to the error stream and never change the exit code.
    auto fill = EventLog::TEventList::Fill(EventLog::TDecodeInput::FromReading(*reading),
                                           EventLog::TEventDateTime::CurrentYear());
    if (fill.WarningMessage != 0)
        context.Err << "kelmo: warning: " << Mui::MessageText(fill.WarningMessage) << '\n';
    // Each malformed event number gets its own warning line.
    for (const int number : fill.MalformedEvents)
        context.Err << "kelmo: warning: event " << number
                    << " refers to a zone the reading does not hold; its texts are left empty\n";
    return std::move(fill.Rows);
}

int RunLogShow(TCliContext& context)
{
    // --format is checked before the file is read, so a bad value fails as a usage error without
    // decoding anything. When it is absent, the table form is used.
    TEventRowFormat::TKind kind = TEventRowFormat::TKind::Table;
    const auto format = context.Args.Option("--format");
    if (format && !TEventRowFormat::Parse(*format, kind))
        return CliFail(context, "--format takes table, csv or json, not " + *format, CliExit::kUsage);
    int status = CliExit::kOk;
    const auto rows = DecodedRows(context, "log show FILE.rrpt [--format table|csv|json]", status);
    if (!rows)
        return status;
    TEventRowFormat::Write(context.Out, *rows, kind);
    return CliExit::kOk;
}

int ExportHtml(TCliContext& context, const std::vector<EventLog::TEventRow>& rows, const std::string& target)
{
    // The stamp comes from the current time and the style-sheet path from the CLI data folder.
    // Build makes the report from the rows and the stamp, and Write stores it together with that
    // sheet.
    const std::string stamp = EventLog::THtmlReport::Stamp(std::chrono::system_clock::now());
    const auto styleSheet = CliDataFolder(context.Args) / EventLog::THtmlReport::kStyleSheet;
    std::string error;
    if (!EventLog::THtmlReport::Write(target, EventLog::THtmlReport::Build(rows, stamp), styleSheet, error))
        return CliFail(context, "cannot write " + target + ": " + error);
    context.Out << "wrote " << rows.size() << " events to " << target << '\n';
    return CliExit::kOk;
}

int ExportXlsx(TCliContext& context, const std::vector<EventLog::TEventRow>& rows, const std::string& target)
{
    std::string error;
    if (!EventLog::TXlsxReport::Write(target, rows, error))
        return CliFail(context, error);
    context.Out << "wrote " << rows.size() << " events to " << target << '\n';
    return CliExit::kOk;
}

int RunLogExport(TCliContext& context)
{
    const auto html = context.Args.Option("--html");
    const auto xlsx = context.Args.Option("--xlsx");
    // An option with an empty value counts as absent, and at least one of the two must name a
    // file.
    if ((!html || html->empty()) && (!xlsx || xlsx->empty()))
        return CliFail(context, "log export FILE.rrpt --html OUT.htm | --xlsx OUT.xlsx", CliExit::kUsage);
    int status = CliExit::kOk;
    const auto rows = DecodedRows(context, "log export FILE.rrpt --html OUT.htm | --xlsx OUT.xlsx", status);
    if (!rows)
        return status;
    // With both options given, the rows are decoded only once. HTML is written first, and a
    // failure there stops the command before the spreadsheet is tried.
    if (html && !html->empty() && (status = ExportHtml(context, *rows, *html)) != CliExit::kOk)
        return status;
    if (xlsx && !xlsx->empty())
        return ExportXlsx(context, *rows, *xlsx);
    return CliExit::kOk;
}

const TCliCommandRegistrar kLogShow({{"log", "show"},
                                     "log show FILE.rrpt [--format table|csv|json]",
                                     "print the decoded events of an event-log file: number, code, date, time, "
                                     "event, range, detail and source",
                                     RunLogShow,
                                     1});
const TCliCommandRegistrar kLogExport({{"log", "export"},
                                       "log export FILE.rrpt --html OUT.htm | --xlsx OUT.xlsx",
                                       "write the decoded events of an event-log file as an HTML report (with "
                                       "report.css beside it) or a spreadsheet",
                                       RunLogExport,
                                       1});
} // namespace
