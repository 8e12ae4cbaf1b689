// kelmo-sim: serves one simulated device of the family over an AF_UNIX socket, so any
// program can reach it with --port unix:<socket path>.
#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimFirmwareBuilder.h"
#include "sim/SimProfiles.h"
#include "sim/SimSocketServer.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {
// Stored by the signal handler and read by the server's Run loop.
std::atomic<bool> gStop{false};
// A frame is at most a few hundred bytes; this keeps a history under about 300 MB.
constexpr uint32_t kMaxHistory = 1000000;

// Only sets the flag; Run notices it within one poll timeout, main then prints the history and
// returns, and the server's destructor removes its socket on the way out.
void OnSignal(int)
{
    gStop = true;
}

// Returns 2, the status main uses for every command-line error.
int Usage()
{
    std::cerr << "usage: kelmo-sim --device <device type> --socket <path>\n"
                 "                 [--config <.rcfg, .tcfg, .xcfg or .cfg file> | --memory <image file>]\n"
                 "                 [--data-dir <drv_base folder>]\n"
                 "                 [--radio-polls N] [--radio-status S] [--radio-type T] [--keyfob-byte B]\n"
                 "                 [--fault drop|crc|truncate|refuse] [--fault-from N] [--fault-count N]\n"
                 "                 [--unplug-after N] [--history N]\n"
                 "                 [--eventlog-protocol new|old] [--eventlog-family 1|2|3|5]\n"
                 "                 [--event-count N] [--ring-pointer N]\n"
                 "       kelmo-sim --make-firmware <folder>   (sample firmware files the simulator accepts)\n"
                 "device types:";
    for (const std::string& type : TSimProfiles::DeviceTypes())
        std::cerr << ' ' << type;
    std::cerr << "\nWithout --config or --memory the memory holds the factory configuration of the\n"
                 "device's definition with sample partitions, codes, keys, radio devices and events.\n"
                 "--type is the older name of --device.\n"
                 "The event log is a ring of 999 records of every event of the family; --event-count\n"
                 "and --ring-pointer (0 to 998) rewrite it, --eventlog-family answers the event-log\n"
                 "requests as a panel of another family.\n"
                 "Radio operations finish on the N-th poll (--radio-polls) with status S (1: as the\n"
                 "network allows); devices registered over the air report type T (1 is a repeater);\n"
                 "the key fob's status carries the second byte B. The network is kept in the\n"
                 "registration-backup regions of the memory and taken back from them when written.\n"
                 "--history N keeps the last N frames the device received (none by default).\n"
                 "--socket replaces only a stale socket; a live one or any other file there is refused.\n";
    return 2;
}

// The running executable's folder, read from /proc/self/exe, or the working directory when that
// link cannot be read; drv_base is looked for there unless --data-dir is given.
std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// For a 4096-byte memory, a 5000-byte file yields 4097 bytes read and is reported as holding more
// than 4096 bytes; a 100-byte file is reported as holding 100.
std::optional<std::vector<uint8_t>> ReadRawImage(const std::string& path, const TSimDeviceProfile& profile)
{
    // Reading stops one byte past the memory's size: enough to tell a wrong size.
    std::string error;
    const auto read = kelmo::BoundedFileReader::ReadHead(path, profile.MemorySize + 1ull, &error);
    if (!read) {
        std::cerr << "kelmo-sim: " << error << '\n';
        return std::nullopt;
    }
    const std::vector<uint8_t>& memory = *read;
    if (memory.size() != profile.MemorySize) {
        const bool larger = memory.size() > profile.MemorySize;
        std::cerr << "kelmo-sim: " << path << " holds " << (larger ? "more than " : "")
                  << (larger ? profile.MemorySize : memory.size()) << " bytes, " << profile.DeviceType << " needs "
                  << profile.MemorySize << '\n';
        return std::nullopt;
    }
    return memory;
}

// The memory the device starts with: a raw image, the configuration of a file, or the
// seeded factory configuration (zero-filled memory when no definition is at hand).
std::optional<std::vector<uint8_t>> StartMemory(const TSimDeviceProfile& profile, const std::string& memoryFile,
                                                const std::string& configFile, const std::string& dataDir)
{
    // --memory wins, then --config; the seeded factory memory is the fallback.
    if (!memoryFile.empty())
        return ReadRawImage(memoryFile, profile);
    const TSimMemoryBuilder builder(dataDir.empty() ? ProgramFolder() / "drv_base" : std::filesystem::path(dataDir));
    std::string error;
    if (!configFile.empty()) {
        auto memory = builder.MemoryFromFile(profile, configFile, error);
        if (!memory)
            std::cerr << "kelmo-sim: " << error << '\n';
        return memory;
    }
    auto memory = builder.SeededMemory(profile, error);
    // A failed seed does not end the run: an empty vector is returned instead of nullopt, so main
    // goes on.
    if (!memory) {
        std::cerr << "kelmo-sim: " << error << "; starting with zero-filled memory\n";
        return std::vector<uint8_t>{};
    }
    return memory;
}

// Writes each sample atomically and prints its path; the first failed write stops with status 1.
// An error from create_directories is not checked here.
int MakeFirmware(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, bytes] : TSimFirmwareBuilder::Samples()) {
        std::string error;
        if (!kelmo::AtomicFile::Write(folder / name, bytes, &error)) {
            std::cerr << "kelmo-sim: " << error << '\n';
            return 1;
        }
        std::cout << (folder / name).string() << '\n';
    }
    return 0;
}

// The frames kept with --history, oldest first, one hexadecimal line each, for tracing a
// client's exchange after the fact.
void PrintFrameHistory(const TSimDevice& device)
{
    if (device.ReceivedFrames().empty())
        return;
    std::cout << "kelmo-sim: the last " << device.ReceivedFrames().size() << " of " << device.FramesReceived()
              << " frames received:\n";
    // Each byte becomes two lowercase hex digits, space-separated: {0x0A, 0xFF} prints "0a ff".
    static const char kHex[] = "0123456789abcdef";
    for (const std::vector<uint8_t>& frame : device.ReceivedFrames()) {
        std::string line;
        for (const uint8_t byte : frame) {
            line += line.empty() ? "" : " ";
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
        }
        std::cout << line << '\n';
    }
    std::cout.flush();
}

// strtoul with base 0 accepts decimal, 0x hexadecimal or leading-0 octal, and the whole text must
// be consumed: "0x10" gives 16, "010" gives 8, while "12abc" and "" are refused. Values above 32
// bits are refused.
bool ParseNumber(const std::string& text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || parsed > 0xFFFFFFFFul)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}
} // namespace

// Options come in option/value pairs, and their values are applied to the device profile. The
// memory and device are built next, then the server listens and serves until SIGINT or SIGTERM.
int main(int argc, char** argv)
{
    std::string type, socketPath, memoryFile, configFile, dataDir, firmwareFolder;
    TSimFaultPlan fault;
    uint32_t polls = 0, status = 1;
    std::optional<uint32_t> radioType, keyFobByte;
    std::string eventLogProtocol;
    uint32_t eventLogFamily = 0;
    std::optional<uint32_t> eventCount, ringPointer;
    uint32_t history = 0;
    bool pollsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so an option left without one at the end is a usage error.
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        uint32_t number = 0;
        if (option == "--device" || option == "--type") {
            type = value;
        } else if (option == "--config") {
            configFile = value;
        } else if (option == "--data-dir") {
            dataDir = value;
        } else if (option == "--socket") {
            socketPath = value;
        } else if (option == "--make-firmware") {
            firmwareFolder = value;
        } else if (option == "--memory") {
            memoryFile = value;
        } else if (option == "--radio-polls" && ParseNumber(value, number)) {
            polls = number;
            pollsGiven = true;
        } else if (option == "--radio-status" && ParseNumber(value, number) && number <= 255) {
            status = number;
        } else if (option == "--radio-type" && ParseNumber(value, number) && number >= 1 && number <= 15) {
            radioType = number;
        } else if (option == "--keyfob-byte" && ParseNumber(value, number) && number <= 255) {
            keyFobByte = number;
        } else if (option == "--fault" && TSimFaultPlan::ParseKind(value, fault.Kind)) {
        } else if (option == "--fault-from" && ParseNumber(value, number)) {
            fault.FromReply = number;
        } else if (option == "--fault-count" && ParseNumber(value, number)) {
            fault.ReplyCount = number;
        } else if (option == "--eventlog-protocol" && (value == "new" || value == "old")) {
            eventLogProtocol = value;
        } else if (option == "--eventlog-family" && ParseNumber(value, number) &&
                   (number == 1 || number == 2 || number == 3 || number == 5)) {
            eventLogFamily = number;
        } else if (option == "--event-count" && ParseNumber(value, number) && number <= 999) {
            eventCount = number;
        } else if (option == "--ring-pointer" && ParseNumber(value, number) && number < 999) {
            ringPointer = number;
        } else if (option == "--history" && ParseNumber(value, number) && number <= kMaxHistory) {
            history = number;
        } else if (option == "--unplug-after" && ParseNumber(value, number)) {
            // Overrides any --fault given before it; a --fault given after replaces Unplug again.
            fault.Kind = TSimFaultKind::Unplug;
            fault.AfterPackets = number;
        } else {
            return Usage();
        }
    }
    // --make-firmware ignores every other option and needs neither a device type nor a socket.
    if (!firmwareFolder.empty())
        return MakeFirmware(firmwareFolder);
    auto profile = TSimProfiles::ForDeviceType(type);
    if (!profile || socketPath.empty())
        return Usage();
    // 0 is a valid override, so pollsGiven tells it apart from an absent option; FinalStatus, by
    // contrast, is always set, to 1 by default.
    if (pollsGiven)
        profile->Radio.PollsUntilDone = polls;
    profile->Radio.FinalStatus = static_cast<uint8_t>(status);
    if (radioType)
        profile->Radio.RegisteredType = static_cast<uint8_t>(*radioType);
    if (keyFobByte)
        profile->Radio.KeyFobSecondByte = static_cast<uint8_t>(*keyFobByte);
    // The protocol is switched only on profiles that have an event log; one with None keeps it.
    if (!eventLogProtocol.empty() && profile->EventLog.Protocol != TSimEventLogProtocol::None)
        profile->EventLog.Protocol = eventLogProtocol == "old" ? TSimEventLogProtocol::Old : TSimEventLogProtocol::New;
    if (eventLogFamily != 0)
        profile->EventLog.Family = static_cast<uint8_t>(eventLogFamily);
    if (eventCount)
        profile->EventLog.EventCount = static_cast<uint16_t>(*eventCount);
    if (ringPointer)
        profile->EventLog.RingPointer = static_cast<uint16_t>(*ringPointer);

    if (!memoryFile.empty() && !configFile.empty()) {
        std::cerr << "kelmo-sim: --memory and --config both give the memory; use one of them\n";
        return 2;
    }
    // The memory is built before Listen, so a bad file ends the run without touching the socket
    // path.
    const auto memory = StartMemory(*profile, memoryFile, configFile, dataDir);
    if (!memory)
        return 1;
    // A builder on the same folder as StartMemory's supplies the profile's memory layouts for the
    // device.
    const TSimMemoryBuilder builder(dataDir.empty() ? ProgramFolder() / "drv_base" : std::filesystem::path(dataDir));
    auto device = std::make_shared<TSimDevice>(builder.WithMemoryLayouts(*profile), *memory);
    device->SetFaultPlan(fault);
    device->KeepFrameHistory(history);
    TSimSocketServer server(device, socketPath);
    std::string error;
    if (!server.Listen(error)) {
        std::cerr << "kelmo-sim: " << error << '\n';
        return 1;
    }
    // Installed only once the socket exists; from here a signal ends Run instead of the process.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // endl flushes, so the line is out before Run blocks.
    std::cout << "kelmo-sim: serving " << type << " on " << socketPath << std::endl;
    server.Run(gStop);
    // Reached only after Run returns, that is after a signal was received.
    PrintFrameHistory(*device);
    return 0;
}
