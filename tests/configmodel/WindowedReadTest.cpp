// Reading the configuration in windows that span several ranges: the plan, what each
// read costs the device, and a read that gives the very bytes a range-by-range read does.
#include <gtest/gtest.h>

#include <memory>

#include "configmodel/MapCatalogue.h"
#include "configmodel/ReadWindowPlanner.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/SimPort.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

using namespace SarvoMap;

namespace {

std::filesystem::path DataDir() { return std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base"; }

// An extended device: a window costs 210 ms, each packet of 252 bytes 20 ms more.
std::uint32_t ExtendedCost(std::int32_t, std::int32_t size) {
  return 210 + 20 * static_cast<std::uint32_t>((size + 251) / 252);
}
// A classic panel: 10 ms per page of 256 bytes the read touches.
std::uint32_t PagedCost(std::int32_t start, std::int32_t size) {
  return 10 * static_cast<std::uint32_t>((start + size - 1) / 256 - start / 256 + 1);
}

std::vector<adr_size_pair> Spans(const std::vector<TReadWindow>& windows) {
  std::vector<adr_size_pair> spans;
  for (const auto& w : windows) spans.push_back(w.Window);
  return spans;
}

// A simulated device of one type holding its realistic starting content.
struct SimulatedDevice {
  TFakeClock Clock;
  std::shared_ptr<TSimDevice> Sim;
  std::unique_ptr<TSimPort> Port;
  std::unique_ptr<TSarvoDevice> Link;

  explicit SimulatedDevice(const TSimDeviceProfile& profile) {
    std::string error;
    auto memory = TSimMemoryBuilder(DataDir()).SeededMemory(profile, error);
    if (!memory) throw std::runtime_error(error);
    Sim = std::make_shared<TSimDevice>(profile, *memory);
    Port = std::make_unique<TSimPort>(Sim);
    Link = std::make_unique<TSarvoDevice>(Clock);
    if (Port->Open() != 1 || !Link->Connect(Port.get(), SarvoLink::kPanelConfig))
      throw std::runtime_error("the simulated " + profile.DeviceType + " does not answer");
  }
};

}  // namespace

TEST(ReadWindowPlanner, SpansGapsCheaperThanAWindowOnly) {
  const std::vector<adr_size_pair> ranges = {{0, 100}, {150, 100}, {400, 10}, {10000, 100}, {10104, 4}};
  // 50 and 150 bytes between ranges cost no packet more, 9590 bytes cost 38 packets:
  // more than a window.
  const auto windows = TReadWindowPlanner::Cheapest(ranges, ExtendedCost);
  EXPECT_EQ(Spans(windows), (std::vector<adr_size_pair>{{0, 410}, {10000, 108}}));
  EXPECT_EQ(windows[0].First, 0u);
  EXPECT_EQ(windows[0].Last, 2u);
  EXPECT_EQ(windows[1].First, 3u);
  EXPECT_EQ(TReadWindowPlanner::TotalCost(windows, ExtendedCost), 250u + 230u);
  EXPECT_EQ(TReadWindowPlanner::TotalCost(TReadWindowPlanner::Exact(ranges), ExtendedCost), 5u * 230u);

  // Pages: two ranges in one page share it; ranges pages apart are read apart, and
  // neighbouring pages cost the same either way, so no byte more is read.
  const std::vector<adr_size_pair> paged = {{10, 4}, {100, 2}, {300, 10}, {2000, 5}};
  EXPECT_EQ(Spans(TReadWindowPlanner::Cheapest(paged, PagedCost)),
            (std::vector<adr_size_pair>{{10, 92}, {300, 10}, {2000, 5}}));

  EXPECT_TRUE(TReadWindowPlanner::Cheapest({}, ExtendedCost).empty());
}

// The cost the planner works with is what the protocol really waits, on each path.
TEST(BlockReadWaits, MatchTheWaitsOfEveryReadPath) {
  const struct {
    const char* Device;
    std::int32_t Start, Size;
  } cases[] = {{"QVM-D-e", 0, 1}, {"QVM-D-e", 100, 252}, {"QVM-D-e", 300, 253}, {"QVM-M-d", 10, 4},
               {"QVM-M-d", 250, 20}, {"QVM-M-d", 0, 4352}, {"QVM-RPU", 1792, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + std::to_string(c.Start) + "+" + std::to_string(c.Size));
    SimulatedDevice device(*TSimProfiles::ForDeviceType(c.Device));
    device.Clock.Reset();
    TSarvoTable block(15, c.Start, c.Size);
    ASSERT_TRUE(device.Link->ReadBlock(block));
    EXPECT_EQ(device.Clock.TotalSleptMs(), device.Link->BlockReadWaitMs(c.Start, c.Size));
  }
}

// For every simulated device, a configuration read in windows holds byte for byte what
// a range-by-range read gives, in the image and in every block, and it never waits
// longer; where the read mask has many ranges it waits much less.
TEST(WindowedRead, GivesTheBytesOfARangeByRangeRead) {
  const TMapCatalogue catalogue(DataDir());
  for (const auto& type : TSimProfiles::DeviceTypes()) {
    SCOPED_TRACE(type);
    const auto profile = *TSimProfiles::ForDeviceType(type);
    SimulatedDevice device(profile);
    const auto descriptor = FromIdentification(device.Link->Descriptor());
    auto exact = catalogue.FindMapFile(descriptor);
    auto windowed = catalogue.FindMapFile(descriptor);
    ASSERT_TRUE(exact && windowed);

    device.Clock.Reset();
    ASSERT_TRUE(exact->BuildImage().ReadFromDevice(*device.Link, true));
    const auto exactWaits = device.Clock.TotalSleptMs();
    device.Clock.Reset();
    ASSERT_TRUE(windowed->BuildImage().ReadFromDevice(*device.Link));
    const auto windowedWaits = device.Clock.TotalSleptMs();

    const auto a = exact->Image().Data();
    const auto b = windowed->Image().Data();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    ASSERT_TRUE(exact->LoadFromImage(exact->Image()));
    ASSERT_TRUE(windowed->LoadFromImage(windowed->Image()));
    for (int i = 0; i < exact->Count(); ++i) {
      const auto x = (*exact)[i].CurrentValue();
      const auto y = (*windowed)[i].CurrentValue();
      EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << (*exact)[i].Name();
    }
    EXPECT_LE(windowedWaits, exactWaits);
    if (exact->Image().Ranges.size() >= 10) EXPECT_LT(windowedWaits * 10, exactWaits * 7);
  }
}

// The bytes between ranges are read but not kept: a block without the read bit keeps
// the value the image was built with.
TEST(WindowedRead, KeepsTheImageBetweenRanges) {
  SimulatedDevice device(*TSimProfiles::ForDeviceType("QVM-D-e"));
  auto map = TMapCatalogue(DataDir()).FindMapFile(FromIdentification(device.Link->Descriptor()));
  ASSERT_TRUE(map);
  auto& image = map->BuildImage();
  std::vector<std::uint8_t> before(image.Data().begin(), image.Data().end());
  ASSERT_TRUE(image.ReadFromDevice(*device.Link));
  const auto flags = image.Flags();
  const auto data = image.Data();
  std::size_t between = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (flags[i] & kAccessRead) continue;
    EXPECT_EQ(data[i], before[i]) << "address " << i;
    ++between;
  }
  EXPECT_GT(between, 0u);
}
