// Reads the whole configuration of every simulated panel type with the protocol's real
// waits and compares the elapsed time with (a) the waits a range-by-range read of the
// read mask mandates and (b) the waits of the cheapest plan of read windows. (b) near 1
// means the read takes the cheapest plan and the program itself adds little; (a) shows
// what reading in windows saves. The last line is the worst (b).
// Each panel is read in several rounds and keeps its fastest read: the machine is
// shared, and a busy scheduler wakes a sleeping reader late.
// Usage: bench_config_read [data folder] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "configmodel/MapCatalogue.h"
#include "configmodel/ReadWindowPlanner.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/SarvoDevice.h"
#include "link/SystemClock.h"
#include "ports/SimPort.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

namespace {

// The real clock, adding up every wait the protocol asks for.
class TCountingClock : public TClock {
 public:
  void Sleep(uint32_t ms) override {
    mandatedMs_ += ms;
    TSystemClock::Instance().Sleep(ms);
  }
  uint64_t NowMs() override { return TSystemClock::Instance().NowMs(); }
  uint64_t MandatedMs() const { return mandatedMs_; }
  void Reset() { mandatedMs_ = 0; }

 private:
  uint64_t mandatedMs_ = 0;
};

struct TResult {
  std::size_t Ranges = 0, Windows = 0;
  double ElapsedMs = 0, ExactMs = 0, CheapestMs = 0, CountedMs = 0;
};

bool IsPanel(const TSimDeviceProfile& profile) { return profile.Family != TSimFamily::Receiver; }

bool ReadOnce(const TSimDeviceProfile& profile, const std::filesystem::path& dataDir, TResult& result) {
  std::string error;
  const auto memory = TSimMemoryBuilder(dataDir).SeededMemory(profile, error);
  if (!memory) {
    std::fprintf(stderr, "bench_config_read: %s\n", error.c_str());
    return false;
  }
  auto sim = std::make_shared<TSimDevice>(profile, *memory);
  TSimPort port(sim);
  TCountingClock clock;
  TSarvoDevice device(clock);
  if (port.Open() != 1 || !device.Connect(&port, SarvoLink::kPanelConfig)) {
    std::fprintf(stderr, "bench_config_read: the simulated %s does not answer\n", profile.DeviceType.c_str());
    return false;
  }
  auto map = SarvoMap::TMapCatalogue(dataDir).FindMapFile(SarvoMap::FromIdentification(device.Descriptor()));
  if (!map) {
    std::fprintf(stderr, "bench_config_read: no definition for the simulated %s\n", profile.DeviceType.c_str());
    return false;
  }
  auto& image = map->BuildImage();
  image.ComputeRanges(SarvoMap::kAccessRead);
  const auto cost = [&device](int32_t start, int32_t size) { return device.BlockReadWaitMs(start, size); };
  const auto exact = SarvoMap::TReadWindowPlanner::Exact(image.Ranges);
  const auto cheapest = SarvoMap::TReadWindowPlanner::Cheapest(image.Ranges, cost);
  result.Ranges = exact.size();
  result.Windows = cheapest.size();
  result.ExactMs = static_cast<double>(SarvoMap::TReadWindowPlanner::TotalCost(exact, cost));
  result.CheapestMs = static_cast<double>(SarvoMap::TReadWindowPlanner::TotalCost(cheapest, cost));

  clock.Reset();
  const auto begin = std::chrono::steady_clock::now();
  const bool ok = image.ReadFromDevice(device) && map->LoadFromImage(image);
  result.ElapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  result.CountedMs = static_cast<double>(clock.MandatedMs());
  if (!ok) std::fprintf(stderr, "bench_config_read: reading the simulated %s failed\n", profile.DeviceType.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dataDir = argc > 1 ? argv[1] : KELMO_DATA_DIR;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::vector<std::string> panels;
  for (const auto& type : TSimProfiles::DeviceTypes())
    if (const auto profile = TSimProfiles::ForDeviceType(type); profile && IsPanel(*profile)) panels.push_back(type);
  std::vector<TResult> fastest(panels.size());
  for (int round = 0; round < rounds; ++round)
    for (std::size_t i = 0; i < panels.size(); ++i) {
      TResult r;
      if (!ReadOnce(*TSimProfiles::ForDeviceType(panels[i]), dataDir, r)) return 1;
      if (r.CountedMs != r.CheapestMs)
        std::fprintf(stderr, "bench_config_read: %s waited %.0f ms, the cheapest plan %.0f ms\n",
                     panels[i].c_str(), r.CountedMs, r.CheapestMs);
      if (round == 0 || r.ElapsedMs < fastest[i].ElapsedMs) fastest[i] = r;
    }
  std::printf("%-12s %6s %7s %11s %13s %14s %6s %6s\n", "panel", "ranges", "windows", "elapsed ms",
              "range wait ms", "window wait ms", "(a)", "(b)");
  double worst = 0;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const TResult& r = fastest[i];
    const double a = r.ElapsedMs / r.ExactMs;
    const double b = r.ElapsedMs / r.CheapestMs;
    worst = std::max(worst, b);
    std::printf("%-12s %6zu %7zu %11.1f %13.0f %14.0f %6.2f %6.2f\n", panels[i].c_str(), r.Ranges, r.Windows,
                r.ElapsedMs, r.ExactMs, r.CheapestMs, a, b);
  }
  std::printf("ratio %.2f\n", worst);
  return 0;
}
