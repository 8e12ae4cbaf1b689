#pragma once
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"

#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>

// A simulated device of one type, an open port to it and a device object on a fake clock.
struct TSimBench {
    // Enough for every frame of the longest exchange a test looks at.
    static constexpr size_t kFrameHistory = 100000;

    explicit TSimBench(const std::string& deviceType, bool patterned = true)
    {
        auto profile = TSimProfiles::ForDeviceType(deviceType);
        if (!profile)
            throw std::invalid_argument("no simulated device " + deviceType);
        std::vector<uint8_t> memory(profile->MemorySize);
        if (patterned)
            for (size_t i = 0; i < memory.size(); ++i)
                memory[i] = static_cast<uint8_t>((i * 7 + i / 256) & 0xFF);
        sim = std::make_shared<TSimDevice>(*profile, memory);
        sim->KeepFrameHistory(kFrameHistory);
        port = std::make_unique<TSimPort>(sim);
        port->Open();
        device.SetClock(clock);
    }

    std::vector<uint8_t> Expected(size_t start, size_t size) const
    {
        return {sim->Memory().begin() + static_cast<std::ptrdiff_t>(start),
                sim->Memory().begin() + static_cast<std::ptrdiff_t>(start + size)};
    }

    TFakeClock clock;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TSimPort> port;
    TSarvoDevice device{clock};
};
