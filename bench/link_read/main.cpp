// Reads 22000 bytes of configuration memory from the simulated extended panel with
// the protocol's real waits, and compares the elapsed time with the waits the protocol
// mandates for that transfer: the difference is what the program itself costs.
#include "link/SarvoDevice.h"
#include "link/SystemClock.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The real clock, adding up every wait the protocol asks for.
class TCountingClock : public TClock {
public:
    void Sleep(uint32_t ms) override
    {
        mandatedMs_ += ms;
        TSystemClock::Instance().Sleep(ms);
    }
    uint64_t NowMs() override { return TSystemClock::Instance().NowMs(); }
    uint64_t MandatedMs() const { return mandatedMs_; }
    void Reset() { mandatedMs_ = 0; }

private:
    uint64_t mandatedMs_ = 0;
};
} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    constexpr uint32_t kBytes = TSimProfiles::kExtendedPanelMemory;
    const auto profile = TSimProfiles::ForDeviceType("QVM-D-e");
    std::vector<uint8_t> memory(profile->MemorySize);
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<uint8_t>(i * 7);
    auto sim = std::make_shared<TSimDevice>(*profile, memory);
    TSimPort port(sim);
    port.Open();
    TCountingClock clock;
    TSarvoDevice device(clock);
    if (!device.Connect(&port, SarvoLink::kPanelConfig)) {
        std::fprintf(stderr, "bench_link_read: the simulated panel does not answer\n");
        return 1;
    }
    std::printf("reading %u bytes of configuration memory from the simulated %s, %d rounds\n",
                kBytes, profile->DeviceType.c_str(), rounds);
    std::printf("%6s %12s %14s %8s %14s\n", "round", "elapsed ms", "mandated ms", "ratio", "own cost ms");
    double best = 0;
    for (int round = 1; round <= rounds; ++round) {
        TSarvoTable block(15, 0, static_cast<int32_t>(kBytes));
        clock.Reset();
        const auto begin = std::chrono::steady_clock::now();
        const bool ok = device.ReadBlock(block);
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (!ok || !std::equal(block.Bytes().begin(), block.Bytes().end(), memory.begin())) {
            std::fprintf(stderr, "bench_link_read: the read failed (last error %d)\n", device.LastError());
            return 1;
        }
        const double mandated = static_cast<double>(clock.MandatedMs());
        std::printf("%6d %12.1f %14.0f %8.3f %14.1f\n", round, elapsed, mandated, elapsed / mandated,
                    elapsed - mandated);
        if (round == 1 || elapsed / mandated < best)
            best = elapsed / mandated;
    }
    // The fastest round: the others only add what the machine was busy with meanwhile.
    std::printf("ratio %.2f\n", best);
    return 0;
}
