// kelmo radio tables: reads the panel's radio-network tables 16 to 20 and decodes them.
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"

#include <iomanip>
#include <ostream>

namespace {
constexpr int kReceivers = 4;
constexpr int kSlots = 49;

// Byte of a table, or 0 when the device does not list the table.
uint8_t At(TSarvoDevice& device, int32_t tableId, int32_t index)
{
    const TSarvoTable* table = device.FindTable(tableId);
    return table != nullptr ? (*table)[index] : 0;
}

void PrintReceivers(TSarvoDevice& device, std::ostream& out)
{
    const uint8_t flags = At(device, 16, 196);
    const uint8_t flags2 = At(device, 16, 197);
    const bool derived = flags == 0 && flags2 == 0;
    int count = 0;
    out << "receivers:\n";
    for (int r = 0; r < kReceivers; ++r) {
        const int slot0 = r * kSlots;
        const bool registered = derived ? At(device, 16, slot0) == 1 : ((flags >> r) & 1) != 0;
        count += registered ? 1 : 0;
        out << "  receiver " << r + 1 << ": " << (registered ? "registered" : "not registered");
        if (registered)
            out << ", number " << int(At(device, 17, slot0)) << ", channel " << (At(device, 19, slot0) & 0x0F);
        if (!derived && ((flags2 >> (4 + r)) & 1) != 0)
            out << ", second flag";
        out << '\n';
    }
    out << "registered receivers: " << (derived ? count : (flags2 & 0x0F)) << '\n';
}

void PrintDevices(TSarvoDevice& device, std::ostream& out)
{
    out << "devices:\n";
    int transmitters = 0;
    for (int n = 5; n <= 196; ++n)
        transmitters += (At(device, 20, n - 5) & 0x0F) != 0 ? 1 : 0;
    for (int r = 0; r < kReceivers; ++r) {
        for (int s = 1; s < kSlots; ++s) {
            const int index = r * kSlots + s;
            const int number = At(device, 17, index);
            if (number <= 4)
                continue;
            const uint8_t entry = number <= 196 ? At(device, 20, number - 5) : 0;
            const int owner = At(device, 18, index);
            out << "  " << std::setw(3) << number << ": type " << (entry & 0x0F) << ", kind "
                << int(At(device, 16, index)) << (At(device, 16, index) == 2 ? " (repeater)" : "")
                << ", owner " << (owner > 4 ? "repeater " : "receiver ") << owner << ", channel 0x" << std::hex
                << std::setw(2) << std::setfill('0') << int(At(device, 19, index)) << std::dec << std::setfill(' ')
                << ((entry & 0x80) != 0 ? ", testable" : "") << '\n';
        }
    }
    out << "transmitters: " << transmitters << '\n';
}

int RunRadioTables(TCliContext& context)
{
    TDeviceSession session(context);
    if (const int status = session.Connect(SarvoLink::kRadioNetwork); status != CliExit::kOk)
        return status;
    TSarvoDevice& device = session.Device();
    if (device.LinkType() != SarvoLink::kRadioNetwork) {
        context.Err << "kelmo: the radio tables need the radio link (--link radio)\n";
        return CliExit::kUsage;
    }
    if (!device.ReadAllTables()) {
        context.Err << "kelmo: reading the radio tables failed: "
                    << TDeviceSession::LastErrorText(device.LastError()) << '\n';
        return CliExit::kDeviceError;
    }
    try {
        PrintReceivers(device, context.Out);
        PrintDevices(device, context.Out);
    } catch (const std::out_of_range& error) { // a listed table shorter than its layout
        context.Err << "kelmo: " << error.what() << '\n';
        return CliExit::kDeviceError;
    }
    return CliExit::kOk;
}

const TCliCommandRegistrar kTables({{"radio", "tables"},
                                    "radio tables [--port P]",
                                    "read and decode the radio-network tables 16 to 20",
                                    RunRadioTables});
} // namespace
