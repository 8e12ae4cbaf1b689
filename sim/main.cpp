// kelmo-sim: serves one simulated device of the family over an AF_UNIX socket, so any
// program can reach it with --port unix:<socket path>.
#include "sim/SimProfiles.h"
#include "sim/SimSocketServer.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {
std::atomic<bool> gStop{false};

void OnSignal(int)
{
    gStop = true;
}

int Usage()
{
    std::cerr << "usage: kelmo-sim --type <device type> --socket <path> [--memory <image file>]\n"
                 "                 [--radio-polls N] [--radio-status S]\n"
                 "                 [--fault drop|crc|truncate|refuse] [--fault-from N] [--fault-count N]\n"
                 "                 [--unplug-after N]\n"
                 "device types:";
    for (const std::string& type : TSimProfiles::DeviceTypes())
        std::cerr << ' ' << type;
    std::cerr << '\n';
    return 2;
}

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

int main(int argc, char** argv)
{
    std::string type, socketPath, memoryFile;
    TSimFaultPlan fault;
    uint32_t polls = 0, status = 1;
    bool pollsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        uint32_t number = 0;
        if (option == "--type") {
            type = value;
        } else if (option == "--socket") {
            socketPath = value;
        } else if (option == "--memory") {
            memoryFile = value;
        } else if (option == "--radio-polls" && ParseNumber(value, number)) {
            polls = number;
            pollsGiven = true;
        } else if (option == "--radio-status" && ParseNumber(value, number) && number <= 255) {
            status = number;
        } else if (option == "--fault" && TSimFaultPlan::ParseKind(value, fault.Kind)) {
        } else if (option == "--fault-from" && ParseNumber(value, number)) {
            fault.FromReply = number;
        } else if (option == "--fault-count" && ParseNumber(value, number)) {
            fault.ReplyCount = number;
        } else if (option == "--unplug-after" && ParseNumber(value, number)) {
            fault.Kind = TSimFaultKind::Unplug;
            fault.AfterPackets = number;
        } else {
            return Usage();
        }
    }
    auto profile = TSimProfiles::ForDeviceType(type);
    if (!profile || socketPath.empty())
        return Usage();
    if (pollsGiven)
        profile->Radio.PollsUntilDone = polls;
    profile->Radio.FinalStatus = static_cast<uint8_t>(status);

    std::vector<uint8_t> memory;
    if (!memoryFile.empty()) {
        std::ifstream in(memoryFile, std::ios::binary);
        memory.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::cerr << "kelmo-sim: cannot read " << memoryFile << '\n';
            return 1;
        }
        if (memory.size() != profile->MemorySize) {
            std::cerr << "kelmo-sim: " << memoryFile << " holds " << memory.size() << " bytes, " << type
                      << " needs " << profile->MemorySize << '\n';
            return 1;
        }
    }
    auto device = std::make_shared<TSimDevice>(*profile, memory);
    device->SetFaultPlan(fault);
    TSimSocketServer server(device, socketPath);
    std::string error;
    if (!server.Listen(error)) {
        std::cerr << "kelmo-sim: " << error << '\n';
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "kelmo-sim: serving " << type << " on " << socketPath << std::endl;
    server.Run(gStop);
    return 0;
}
