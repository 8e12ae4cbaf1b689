// kelmo memory read / write: moves configuration memory between the device and a file.
#include "cli/CommandRegistry.h"
#include "cli/DeviceSession.h"
#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"
#include "session/SessionResult.h"

#include <ostream>

namespace {
// Table ids given to the transfer block for a memory read and for a memory write.
constexpr int32_t kReadBlockId = 15;
constexpr int32_t kWriteBlockId = 16;
// 1 << 24 = 16777216 bytes: the largest --size, and the bound handed to the input-file reader.
constexpr unsigned long long kMaxTransfer = 1u << 24;
// Bytes carried by one packet on the extended path.
constexpr int kPacketData = 252;

bool ParseStart(TCliContext& context, unsigned long long& start)
{
    const auto text = context.Args.Option("--start");
    // Addresses go up to 0x7FFFFFFF, so they fit the int32_t the block takes. A missing or
    // unparsable --start is a usage error.
    if (!text || !TCliArguments::ParseUnsigned(*text, 0x7FFFFFFF, start)) {
        context.Err << "kelmo: --start needs an address (decimal or 0x hexadecimal)\n";
        return false;
    }
    return true;
}

// The extended path has no page count of its own to show: one step per 252-byte packet.
void PresetGauge(TDeviceSession& session, int32_t size)
{
    // Rounds up: 1000 bytes give (1000 + 251) / 252 = 4 steps, the fourth covering the last 244
    // bytes. On other paths the maximum is left as it is.
    if (session.Device().IsExtended())
        session.Progress().SetMaximum((size + kPacketData - 1) / kPacketData);
}

int RunMemoryRead(TCliContext& context)
{
    unsigned long long start = 0, size = 0;
    const auto output = context.Args.Option({"-o", "--output"});
    const auto sizeText = context.Args.Option("--size");
    if (!ParseStart(context, start))
        return CliExit::kUsage;
    // A zero size is refused along with the rest, so the block always holds at least one byte.
    if (!sizeText || !TCliArguments::ParseUnsigned(*sizeText, kMaxTransfer, size) || size == 0) {
        context.Err << "kelmo: --size needs a byte count from 1 to " << kMaxTransfer << '\n';
        return CliExit::kUsage;
    }
    if (!output || output->empty()) {
        context.Err << "kelmo: -o FILE names the output file\n";
        return CliExit::kUsage;
    }
    TDeviceSession session(context);
    if (const int status = session.Connect(SarvoLink::kPanelConfig); status != CliExit::kOk)
        return status;
    // Both casts keep their values, since the limits above are 0x7FFFFFFF and 2^24.
    TSarvoTable block(kReadBlockId, static_cast<int32_t>(start), static_cast<int32_t>(size));
    PresetGauge(session, block.Size());
    // Report turns the connection's result into the exit code; the file is written only after a
    // read that Report passes as kOk.
    if (const int status = session.Report(session.Connection().ReadMemory(block)); status != CliExit::kOk)
        return status;
    // Configuration memory holds the panel's codes and keys: a new file is private.
    std::string error;
    if (!kelmo::AtomicFile::Write(*output, block.Bytes(), &error, kelmo::NewFileAccess::Private)) {
        context.Err << "kelmo: " << error << '\n';
        return CliExit::kDeviceError;
    }
    context.Out << "read " << block.Size() << " bytes from " << start << " into " << *output << '\n';
    return CliExit::kOk;
}

int RunMemoryWrite(TCliContext& context)
{
    unsigned long long start = 0;
    const auto input = context.Args.Option({"-i", "--input"});
    if (!ParseStart(context, start))
        return CliExit::kUsage;
    if (!input || input->empty()) {
        context.Err << "kelmo: -i FILE names the input file\n";
        return CliExit::kUsage;
    }
    std::string error;
    // kMaxTransfer is the bound handed to the reader. A read failure is reported as a usage error,
    // not a device error.
    const auto read = kelmo::BoundedFileReader::Read(*input, kMaxTransfer, &error);
    if (!read) {
        context.Err << "kelmo: " << error << '\n';
        return CliExit::kUsage;
    }
    const std::vector<uint8_t>& bytes = *read;
    // An empty file is refused because the block needs 1 to kMaxTransfer bytes.
    if (bytes.empty()) {
        context.Err << "kelmo: " << *input << " must hold 1 to " << kMaxTransfer << " bytes\n";
        return CliExit::kUsage;
    }
    TDeviceSession session(context);
    if (const int status = session.Connect(SarvoLink::kPanelConfig); status != CliExit::kOk)
        return status;
    TSarvoTable block(kWriteBlockId, static_cast<int32_t>(start), static_cast<int32_t>(bytes.size()));
    // The file's bytes replace the block's buffer; the block's size was set from the same count
    // just above.
    block.Bytes() = bytes;
    PresetGauge(session, block.Size());
    if (const int status = session.Report(session.Connection().WriteMemory(block)); status != CliExit::kOk)
        return status;
    context.Out << "wrote " << bytes.size() << " bytes from " << *input << " at " << start << '\n';
    return CliExit::kOk;
}

const TCliCommandRegistrar kRead({{"memory", "read"},
                                  "memory read --start A --size N -o FILE [--port P] [--link L]",
                                  "read configuration memory into a file",
                                  RunMemoryRead});
const TCliCommandRegistrar kWrite({{"memory", "write"},
                                   "memory write --start A -i FILE [--port P] [--link L]",
                                   "write a file into configuration memory",
                                   RunMemoryWrite});
} // namespace
