/*
 * Tests that clearing the event log writes only the event_count and event_vector blocks, each with
 * its factory value. The clearing must also leave the map's own edits and access bits as they
 * were, and must send nothing once the link is disconnected. The fixture fills device memory with
 * 0xA5, connects through a port and a link on a fake clock, and looks up the map for the
 * descriptor the device reports.
 */
#include <gtest/gtest.h>

#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "eventlog/EventLogClearer.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"

using namespace SarvoMap;

namespace {

std::filesystem::path DataDir() { return std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base"; }

// A simulated 48-partition panel whose memory is filled with a marker byte, so any
// byte written by the clearing shows.
struct ClearingFixture : ::testing::Test {
  void SetUp() override {
    const auto profile = TSimProfiles::ForDeviceType("QVM-M-e-9");
    ASSERT_TRUE(profile);
    device = std::make_shared<TSimDevice>(*profile, std::vector<std::uint8_t>(profile->MemorySize, 0xA5));
    port = std::make_unique<TSimPort>(device);
    link = std::make_unique<TSarvoDevice>(clock);
    ASSERT_EQ(port->Open(), 1);
    ASSERT_TRUE(link->Connect(port.get(), 2));
    map = catalogue.FindMapFile(FromIdentification(link->Descriptor()));
    ASSERT_TRUE(map);
  }

  TFakeClock clock;
  TMapCatalogue catalogue{DataDir()};
  std::shared_ptr<TSimDevice> device;
  std::unique_ptr<TSimPort> port;
  std::unique_ptr<TSarvoDevice> link;
  std::unique_ptr<TSarvoMemoryMap> map;
};

}  // namespace

TEST_F(ClearingFixture, WritesOnlyTheTwoCountersWithTheirFactoryValues) {
  // The map holds edits that must not reach the panel through the clearing.
  (*map)["internal_sound"].StoreValue(std::vector<std::uint8_t>{2, 17});
  const auto accessBefore = (*map)["internal_sound"].Access();
  ASSERT_TRUE(EventLog::TEventLogClearer::Clear(*map, catalogue, *link));

  // Every byte of the two counter blocks is marked, so the loop below can require 0xA5 at every
  // other address.
  std::vector<bool> counterByte(device->Memory().size(), false);
  for (const char* name : {"event_count", "event_vector"}) {
    const auto& block = (*map)[name];
    for (int i = 0; i < block.Size(); ++i) {
      counterByte[block.Address() + i] = true;
      EXPECT_EQ(device->Memory()[block.Address() + i], block.FactoryValue()[i]) << name << " byte " << i;
    }
  }
  for (std::size_t a = 0; a < counterByte.size(); ++a)
    if (!counterByte[a]) ASSERT_EQ(device->Memory()[a], 0xA5) << "address " << a << " was written";
  EXPECT_EQ((*map)["internal_sound"].Access(), accessBefore);
  EXPECT_EQ((*map)["internal_sound"].CurrentValue()[1], 17);
}

TEST_F(ClearingFixture, DoesNothingWithoutAConnectedDevice) {
  link->Disconnect(false);
  // An unchanged received-byte count shows that Clear sent nothing at all before it failed.
  const std::uint64_t before = device->BytesReceived();
  EXPECT_FALSE(EventLog::TEventLogClearer::Clear(*map, catalogue, *link));
  EXPECT_EQ(device->BytesReceived(), before);
}
