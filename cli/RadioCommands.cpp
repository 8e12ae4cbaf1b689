// kelmo radio tables: reads the panel's radio-network tables 16 to 20 and decodes them.
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "cli/JsonWriter.h"
#include "cli/OutputFormat.h"

#include <iomanip>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {
constexpr int kReceivers = 4;
constexpr int kSlots = 49;

// Byte of a table, or 0 when the device does not list the table.
uint8_t At(TSarvoDevice& device, int32_t tableId, int32_t index)
{
    const TSarvoTable* table = device.FindTable(tableId);
    return table != nullptr ? (*table)[index] : 0;
}

struct TReceiverSlot {
    int Receiver = 0;
    bool Registered = false;
    int Number = 0;
    int Channel = 0;
    bool SecondFlag = false;
};

struct TRadioDevice {
    int Number = 0;
    int Type = 0;
    int Kind = 0;
    int Owner = 0;
    int Channel = 0;
    bool Testable = false;
};

// What tables 16 to 20 say, decoded once for either output form.
struct TRadioTables {
    std::vector<TReceiverSlot> Receivers;
    int RegisteredReceivers = 0;
    std::vector<TRadioDevice> Devices;
    int Transmitters = 0;
};

void DecodeReceivers(TSarvoDevice& device, TRadioTables& tables)
{
    const uint8_t flags = At(device, 16, 196);
    const uint8_t flags2 = At(device, 16, 197);
    const bool derived = flags == 0 && flags2 == 0;
    int count = 0;
    for (int r = 0; r < kReceivers; ++r) {
        const int slot0 = r * kSlots;
        TReceiverSlot slot;
        slot.Receiver = r + 1;
        slot.Registered = derived ? At(device, 16, slot0) == 1 : ((flags >> r) & 1) != 0;
        count += slot.Registered ? 1 : 0;
        slot.Number = At(device, 17, slot0);
        slot.Channel = At(device, 19, slot0) & 0x0F;
        slot.SecondFlag = !derived && ((flags2 >> (4 + r)) & 1) != 0;
        tables.Receivers.push_back(slot);
    }
    tables.RegisteredReceivers = derived ? count : (flags2 & 0x0F);
}

void DecodeDevices(TSarvoDevice& device, TRadioTables& tables)
{
    for (int n = 5; n <= 196; ++n)
        tables.Transmitters += (At(device, 20, n - 5) & 0x0F) != 0 ? 1 : 0;
    for (int r = 0; r < kReceivers; ++r) {
        for (int s = 1; s < kSlots; ++s) {
            const int index = r * kSlots + s;
            const int number = At(device, 17, index);
            if (number <= 4)
                continue;
            const uint8_t entry = number <= 196 ? At(device, 20, number - 5) : 0;
            tables.Devices.push_back({number, entry & 0x0F, At(device, 16, index), At(device, 18, index),
                                      At(device, 19, index), (entry & 0x80) != 0});
        }
    }
}

void PrintText(const TRadioTables& tables, std::ostream& out)
{
    out << "receivers:\n";
    for (const TReceiverSlot& slot : tables.Receivers) {
        out << "  receiver " << slot.Receiver << ": " << (slot.Registered ? "registered" : "not registered");
        if (slot.Registered)
            out << ", number " << slot.Number << ", channel " << slot.Channel;
        if (slot.SecondFlag)
            out << ", second flag";
        out << '\n';
    }
    out << "registered receivers: " << tables.RegisteredReceivers << '\n' << "devices:\n";
    for (const TRadioDevice& d : tables.Devices)
        out << "  " << std::setw(3) << d.Number << ": type " << d.Type << ", kind " << d.Kind
            << (d.Kind == 2 ? " (repeater)" : "") << ", owner " << (d.Owner > 4 ? "repeater " : "receiver ")
            << d.Owner << ", channel 0x" << std::hex << std::setw(2) << std::setfill('0') << d.Channel << std::dec
            << std::setfill(' ') << (d.Testable ? ", testable" : "") << '\n';
    out << "transmitters: " << tables.Transmitters << '\n';
}

void PrintJson(const TRadioTables& tables, std::ostream& out)
{
    TJsonWriter json(out);
    json.BeginObject().Key("receivers").BeginArray();
    for (const TReceiverSlot& slot : tables.Receivers) {
        json.BeginObject().Member("receiver", slot.Receiver).Member("registered", slot.Registered);
        if (slot.Registered)
            json.Member("number", slot.Number).Member("channel", slot.Channel);
        json.Member("second_flag", slot.SecondFlag).EndObject();
    }
    json.EndArray().Member("registered_receivers", tables.RegisteredReceivers).Key("devices").BeginArray();
    for (const TRadioDevice& d : tables.Devices)
        json.BeginObject()
            .Member("number", d.Number)
            .Member("type", d.Type)
            .Member("kind", d.Kind)
            .Member("repeater", d.Kind == 2)
            .Member("owner", d.Owner)
            .Member("owner_is_repeater", d.Owner > 4)
            .Member("channel", d.Channel)
            .Member("testable", d.Testable)
            .EndObject();
    json.EndArray().Member("transmitters", tables.Transmitters).EndObject();
}

int RunRadioTables(TCliContext& context)
{
    bool json = false;
    if (!CliFormat::Parse(context, json))
        return CliExit::kUsage;
    TDeviceSession session(context);
    if (const int status = session.Connect(SarvoLink::kRadioNetwork); status != CliExit::kOk)
        return status;
    TSarvoDevice& device = session.Device();
    if (device.LinkType() != SarvoLink::kRadioNetwork) {
        context.Err << "kelmo: the radio tables need the radio link (--link radio)\n";
        return CliExit::kUsage;
    }
    bool read = false;
    {
        TDeviceConnection::TExchange exchange(session.Connection());
        read = device.ReadAllTables();
    }
    if (!read)
        return session.Report(session.Connection().DeviceFailure("reading the radio tables failed"));
    TRadioTables tables;
    try {
        DecodeReceivers(device, tables);
        DecodeDevices(device, tables);
    } catch (const std::out_of_range& error) { // a listed table shorter than its layout
        context.Err << "kelmo: " << error.what() << '\n';
        return CliExit::kDeviceError;
    }
    if (json)
        PrintJson(tables, context.Out);
    else
        PrintText(tables, context.Out);
    return CliExit::kOk;
}

const TCliCommandRegistrar kTables({{"radio", "tables"},
                                    "radio tables [--port P] [--format text|json]",
                                    "read and decode the radio-network tables 16 to 20",
                                    RunRadioTables});
} // namespace
