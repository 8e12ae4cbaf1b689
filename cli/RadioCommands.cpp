// kelmo radio ...: the panel's radio network on the radio-network link. `tables` reads
// and decodes tables 16 to 20; the other commands run one operation of the radio pages
// (start, then poll every fifth one-second tick) and end with the window's message.
#include "cli/CliPaths.h"
#include "cli/CliMessages.h"
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "cli/JsonWriter.h"
#include "cli/OutputFormat.h"
#include "messages/Mui.h"
#include "radio/RadioNetwork.h"
#include "radio/RadioOperationRunner.h"
#include "radio/RadioPlanning.h"

#include <iomanip>
#include <ostream>
#include <vector>

namespace {
// Upper bound, in milliseconds, for --tick-ms.
constexpr unsigned long long kMaxTickMs = 1000;


// Asks for the radio-network link, then checks the link the device reports. A session that ended
// up on another link fails as a usage error that names --link radio.
int ConnectRadio(TCliContext& context, TDeviceSession& session)
{
    if (const int status = session.Connect(SarvoLink::kRadioNetwork); status != CliExit::kOk)
        return status;
    if (session.Device().LinkType() != SarvoLink::kRadioNetwork)
        return CliFail(context, "the radio network needs the radio link (--link radio)", CliExit::kUsage);
    return CliExit::kOk;
}

// Reads tables 16 to 20 into the snapshot; a CliExit code.
int ReadNetwork(TCliContext& context, TDeviceSession& session, TRadioNetwork& net)
{
    // The exchange guard lives only around ReadAllTables. Load then fetches the tables by id
    // through the device's FindTable after the guard has ended, and a load error's text becomes
    // the failure message.
    bool read = false;
    {
        TDeviceConnection::TExchange exchange(session.Connection());
        read = session.Device().ReadAllTables();
    }
    if (!read)
        return session.Report(session.Connection().DeviceFailure("reading the radio tables failed"));
    const TRadioLoadResult loaded =
        net.Load([&session](int32_t id) -> const TSarvoTable* { return session.Device().FindTable(id); });
    return loaded.Ok ? CliExit::kOk : CliFail(context, loaded.Error);
}

// --- tables --------------------------------------------------------------------

struct TDeviceLine {
    // The device number, the slot it was found in, and its transmitter entry looked up by that
    // number.
    int Number = 0;
    TSlot Slot;
    TTransmitterEntry Entry;
};

// Every attached slot that carries a device number, in receiver and slot order.
std::vector<TDeviceLine> DeviceLines(const TRadioNetwork& net)
{
    // Slot 0 of each receiver is skipped, since PrintText reads the receiver's own number from it.
    // Only numbers above 4 are kept: a slot holding 0 to 4 yields no line, and one holding 12
    // yields device 12.
    std::vector<TDeviceLine> lines;
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r)
        for (int s = 1; s < TRadioNetwork::kSlots; ++s) {
            const TSlot& slot = net.Slot(r, s);
            if (slot.Number > 4)
                lines.push_back({slot.Number, slot, net.Transmitter(slot.Number)});
        }
    return lines;
}

void PrintText(const TRadioNetwork& net, std::ostream& out)
{
    out << "receivers:\n";
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r) {
        // Number and channel appear only for a registered receiver; the second flag is printed
        // whether or not the receiver is registered.
        out << "  receiver " << r + 1 << ": " << (net.Registered(r) ? "registered" : "not registered");
        if (net.Registered(r))
            out << ", number " << int(net.Slot(r, 0).Number) << ", channel " << net.ReceiverChannel(r);
        if (net.SecondFlag(r))
            out << ", second flag";
        out << '\n';
    }
    out << "registered receivers: " << net.RegisteredCount() << '\n' << "devices:\n";
    // Owners above 4 print as repeaters, the rest as receivers. The channel is shown as two
    // zero-padded hexadecimal digits (10 shows as 0x0a), and then decimal output and space fill
    // are restored so later numbers and widths print normally.
    for (const TDeviceLine& d : DeviceLines(net))
        out << "  " << std::setw(3) << d.Number << ": type " << int(d.Entry.Type) << ", kind " << int(d.Slot.Kind)
            << (d.Slot.Kind == TRadioNetwork::kRepeaterKind ? " (repeater)" : "") << ", owner "
            << (d.Slot.Owner > 4 ? "repeater " : "receiver ") << int(d.Slot.Owner) << ", channel 0x" << std::hex
            << std::setw(2) << std::setfill('0') << int(d.Slot.Channel) << std::dec << std::setfill(' ')
            << (d.Entry.Test ? ", testable" : "") << '\n';
    out << "transmitters: " << net.TransmitterCount() << '\n';
}

void PrintJson(const TRadioNetwork& net, std::ostream& out)
{
    // Carries the same fields as the text form, with the channel as a plain decimal number. The
    // document is closed by the writer's destructor when `json` goes out of scope at the end of
    // this function.
    TJsonWriter json(out);
    json.BeginObject().Key("receivers").BeginArray();
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r) {
        json.BeginObject().Member("receiver", r + 1).Member("registered", net.Registered(r));
        if (net.Registered(r))
            json.Member("number", int(net.Slot(r, 0).Number)).Member("channel", net.ReceiverChannel(r));
        json.Member("second_flag", net.SecondFlag(r)).EndObject();
    }
    json.EndArray().Member("registered_receivers", net.RegisteredCount()).Key("devices").BeginArray();
    for (const TDeviceLine& d : DeviceLines(net))
        json.BeginObject()
            .Member("number", d.Number)
            .Member("type", int(d.Entry.Type))
            .Member("kind", int(d.Slot.Kind))
            .Member("repeater", d.Slot.Kind == TRadioNetwork::kRepeaterKind)
            .Member("owner", int(d.Slot.Owner))
            .Member("owner_is_repeater", d.Slot.Owner > 4)
            .Member("channel", int(d.Slot.Channel))
            .Member("testable", d.Entry.Test)
            .EndObject();
    json.EndArray().Member("transmitters", net.TransmitterCount()).EndObject();
}

int RunRadioTables(TCliContext& context)
{
    // --format is checked before connecting, so a bad value fails without touching the device.
    bool json = false;
    if (!CliFormat::Parse(context, json))
        return CliExit::kUsage;
    TDeviceSession session(context);
    if (const int status = ConnectRadio(context, session); status != CliExit::kOk)
        return status;
    TRadioNetwork net;
    if (const int status = ReadNetwork(context, session, net); status != CliExit::kOk)
        return status;
    if (json)
        PrintJson(net, context.Out);
    else
        PrintText(net, context.Out);
    return CliExit::kOk;
}

// --- operations ------------------------------------------------------------------

// A number argument: the operand after the command's words or an option's value.
bool ParseNumber(TCliContext& context, const std::string& text, const char* what, unsigned long long maximum,
                 int& value)
{
    // Every caller passes 255 as the maximum, so the parsed value always fits the int.
    unsigned long long parsed = 0;
    if (!TCliArguments::ParseUnsigned(text, maximum, parsed)) {
        context.Err << "kelmo: " << what << " takes a number up to " << maximum << ", not \"" << text << "\"\n";
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool Operand(TCliContext& context, const char* synopsis, int& value)
{
    // The words are the two command words and the operand, so the operand is word 2. When it is
    // missing, the synopsis is printed.
    const auto& words = context.Args.Positional();
    if (words.size() < 3) {
        context.Err << "kelmo: usage: kelmo " << synopsis << '\n';
        return false;
    }
    return ParseNumber(context, words[2], "the operand", 255, value);
}

bool OptionNumber(TCliContext& context, const char* option, bool required, int& value)
{
    // An absent optional option returns true and leaves `value` as the caller set it, so a missing
    // --repeater keeps 0. An absent required option prints a message and returns false.
    const auto text = context.Args.Option(option);
    if (!text) {
        if (required)
            context.Err << "kelmo: " << option << " is needed\n";
        return !required;
    }
    return ParseNumber(context, *text, option, 255, value);
}

// Starts the planned operation and waits for it with a progress bar; the outcome in the
// window's words. Exit code 0 only when the panel reports success.
int RunPlanned(TCliContext& context, TDeviceSession& session, const TPlannedRadioRequest& planned, int tickMs)
{
    // Planning yields either a request or a reason. Refusal parts are composed into the window's
    // message; otherwise the plain error text is used.
    if (!planned.Request) {
        if (!planned.Refusal.empty())
            return CliFail(context, ComposeRadioMessage(planned.Refusal));
        return CliFail(context, planned.Error);
    }
    const TRadioOperationRequest& request = *planned.Request;
    // The operation's terms supply MaxTicks for the gauge, and RadioMessageOperand gives the
    // number shown in both the wait message and the outcome message.
    const TRadioOperationTerms& terms = RadioOperationTerms(request.Operation);
    const int operand = RadioMessageOperand(request);
    // The wait message goes to the error stream before the run starts, so standard output carries
    // only the final outcome text.
    context.Err << ComposeRadioMessage({RadioWaitMessage(request.Operation, operand)}) << '\n';

    TRadioOperationRunner runner(session.Device(), session.Device().Clock());
    runner.SetTickMs(static_cast<uint32_t>(tickMs));
    // The gauge's maximum is one more than the operation's MaxTicks, and each progress call
    // advances it one step whatever its arguments. The lambda holds the gauge by reference, and
    // the gauge lives until this function returns.
    const TProgressGauge gauge = session.Progress().Gauge();
    gauge.Maximum(terms.MaxTicks + 1);
    runner.SetProgress([&gauge](int, int) { gauge.Advance(); });
    TRadioRunOutcome outcome;
    {
        // The exchange guard spans only the run; the bar is finished after the guard ends.
        TDeviceConnection::TExchange exchange(session.Connection());
        outcome = runner.Run(request);
    }
    session.Progress().Finish();
    // The outcome becomes message parts using the same operand as the wait message. A non-success
    // outcome exits through CliFail with that text.
    const TRadioOutcomeMessage message = RadioOutcomeMessage(request.Operation, outcome.Outcome(), operand);
    const std::string text = ComposeRadioMessage(message.Parts);
    if (!message.Success)
        return CliFail(context, text);
    context.Out << text << '\n';
    return CliExit::kOk;
}

// Connects, reads the network, plans with it and runs the plan.
int RunOperation(TCliContext& context, const std::function<TPlannedRadioRequest(const TRadioNetwork&)>& plan)
{
    // Starts from the runner's own tick length; --tick-ms may set anything from 0 to 1000 ms.
    unsigned long long tickMs = TRadioOperationRunner::kTickMs;
    if (const auto text = context.Args.Option("--tick-ms");
        text && !TCliArguments::ParseUnsigned(*text, kMaxTickMs, tickMs))
        return CliFail(context, "--tick-ms takes 0 to 1000", CliExit::kUsage);
    // The catalogue is loaded before any session opens, and a failure there exits with
    // kDeviceError.
    if (!LoadCliCatalogue(context))
        return CliExit::kDeviceError;
    TDeviceSession session(context);
    if (const int status = ConnectRadio(context, session); status != CliExit::kOk)
        return status;
    TRadioNetwork net;
    if (const int status = ReadNetwork(context, session, net); status != CliExit::kOk)
        return status;
    // The plan is called once, on the network just read. The tick length is narrowed to int only
    // after the 1000 ms limit above.
    return RunPlanned(context, session, plan(net), static_cast<int>(tickMs));
}

constexpr const char* kRegisterReceiver = "radio register-receiver N [--port P] [--tick-ms MS]";
constexpr const char* kRegisterTransmitter =
    "radio register-transmitter NUMBER --receiver R [--repeater P] [--port P] [--tick-ms MS]";
constexpr const char* kDelete = "radio delete NUMBER [--port P] [--tick-ms MS]";
constexpr const char* kDeleteAll = "radio delete-all --receiver R [--port P] [--tick-ms MS]";
constexpr const char* kDeleteReceiver = "radio delete-receiver N [--port P] [--tick-ms MS]";
constexpr const char* kTest = "radio test NUMBER [--port P] [--tick-ms MS]";
constexpr const char* kRegisterKeyFob = "radio register-keyfob [--port P] [--tick-ms MS]";

int RunRegisterReceiver(TCliContext& context)
{
    int number = 0;
    if (!Operand(context, kRegisterReceiver, number))
        return CliExit::kUsage;
    // The lambda captures `number` by reference, and RunOperation calls it before this function
    // returns.
    return RunOperation(context, [&](const TRadioNetwork& net) { return ReceiverRegistrationRequest(net, number); });
}

int RunRegisterTransmitter(TCliContext& context)
{
    int number = 0, receiver = 0, repeater = 0;
    // The device number is the operand, --receiver is required and --repeater is optional; without
    // --repeater the request gets 0.
    if (!Operand(context, kRegisterTransmitter, number) || !OptionNumber(context, "--receiver", true, receiver) ||
        !OptionNumber(context, "--repeater", false, repeater))
        return CliExit::kUsage;
    return RunOperation(context, [&](const TRadioNetwork& net) {
        return TransmitterRegistrationRequest(net, receiver, repeater, number);
    });
}

int RunDelete(TCliContext& context)
{
    int number = 0;
    if (!Operand(context, kDelete, number))
        return CliExit::kUsage;
    return RunOperation(context, [&](const TRadioNetwork& net) { return TransmitterDeletionRequest(net, number); });
}

int RunDeleteAll(TCliContext& context)
{
    int receiver = 0;
    // delete-all takes the receiver only as an option, never as an operand.
    if (!OptionNumber(context, "--receiver", true, receiver))
        return CliExit::kUsage;
    return RunOperation(context,
                        [&](const TRadioNetwork& net) { return DeleteAllTransmittersRequest(net, receiver); });
}

int RunDeleteReceiver(TCliContext& context)
{
    int number = 0;
    if (!Operand(context, kDeleteReceiver, number))
        return CliExit::kUsage;
    return RunOperation(context, [&](const TRadioNetwork& net) { return ReceiverDeletionRequest(net, number); });
}

int RunTest(TCliContext& context)
{
    int number = 0;
    if (!Operand(context, kTest, number))
        return CliExit::kUsage;
    return RunOperation(context, [&](const TRadioNetwork& net) { return TransmitterTestRequest(net, number); });
}

int RunRegisterKeyFob(TCliContext& context)
{
    // Key-fob registration needs no number; the plan uses only the network.
    return RunOperation(context, [](const TRadioNetwork& net) { return KeyFobRegistrationRequest(net); });
}

// The trailing 1 appears on each command here that takes one word after its two command words.
// tables, delete-all and register-keyfob take no such word and leave it out.
const TCliCommandRegistrar kTables({{"radio", "tables"},
                                    "radio tables [--port P] [--format text|json]",
                                    "read and decode the radio-network tables 16 to 20",
                                    RunRadioTables});
const TCliCommandRegistrar kRegisterReceiverCommand({{"radio", "register-receiver"}, kRegisterReceiver,
                                                     "register receiver N (1-4) on the lowest free channel",
                                                     RunRegisterReceiver, 1});
const TCliCommandRegistrar kRegisterTransmitterCommand(
    {{"radio", "register-transmitter"}, kRegisterTransmitter,
     "register device NUMBER (5-196) on receiver R, directly or through its repeater P", RunRegisterTransmitter, 1});
const TCliCommandRegistrar kDeleteCommand({{"radio", "delete"}, kDelete,
                                           "delete the device NUMBER from its receiver", RunDelete, 1});
const TCliCommandRegistrar kDeleteAllCommand({{"radio", "delete-all"}, kDeleteAll,
                                              "delete every device of receiver R", RunDeleteAll});
const TCliCommandRegistrar kDeleteReceiverCommand({{"radio", "delete-receiver"}, kDeleteReceiver,
                                                   "delete receiver N with its devices", RunDeleteReceiver, 1});
const TCliCommandRegistrar kTestCommand({{"radio", "test"}, kTest,
                                         "test the device NUMBER (trigger it; the wait lasts up to 270 one-second "
                                         "ticks, --tick-ms shortens them for simulators)",
                                         RunTest, 1});
const TCliCommandRegistrar kRegisterKeyFobCommand({{"radio", "register-keyfob"}, kRegisterKeyFob,
                                                   "register the key fob whose button is pressed next as a "
                                                   "touch-memory key",
                                                   RunRegisterKeyFob});
} // namespace
