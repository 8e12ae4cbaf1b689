/*
 * Checks, for each simulated device type, that a configuration written through the link reads back
 * unchanged. Connect builds a simulated device with zeroed memory, a port over it and a link
 * driven by a fake clock. The test looks up the map for the descriptor the device reports and
 * fills every block that has both read and write access with an address-derived pattern. It writes
 * the image, reads into a second map from the catalogue, and compares those blocks by index. A
 * failed lookup, write or read records a failure and moves on to the next type, and the last check
 * requires that at least one type got through.
 */
#include <gtest/gtest.h>

#include <memory>

#include "configmodel/MapCatalogue.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"
#include "ConfigTestSupport.h"

// Factory configuration -> write to the simulated device -> read back into a fresh
// map: every readable and writable block comes back as it was written.
using namespace SarvoMap;

namespace {

// Map definitions are looked up under drv_base inside the directory named by the KELMO_SOURCE_DIR
// macro.
std::filesystem::path DataDir() { return std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base"; }

// Members are destroyed in reverse order, so Link goes first, then Port, then Device, while the
// link may still hold the raw port pointer given to Connect.
struct Connection {
  TFakeClock Clock;
  std::shared_ptr<TSimDevice> Device;
  std::unique_ptr<TSimPort> Port;
  std::unique_ptr<TSarvoDevice> Link;
};

bool Connect(Connection& c, const TSimDeviceProfile& profile) {
  // The device starts with one zero byte per byte of profile memory, so blocks the test does not
  // write read back as zeros.
  c.Device = std::make_shared<TSimDevice>(profile, std::vector<std::uint8_t>(profile.MemorySize, 0));
  c.Port = std::make_unique<TSimPort>(c.Device);
  c.Link = std::make_unique<TSarvoDevice>(c.Clock);
  // Connecting succeeds only if the port opens with result 1 and the link then connects over that
  // port.
  return c.Port->Open() == 1 && c.Link->Connect(c.Port.get(), 2);
}

}  // namespace

TEST(SimulatorRoundTrip, EveryDeviceTypeGetsBackWhatWasWritten) {
  const TMapCatalogue catalogue(DataDir());
  int tested = 0;
  for (const auto& type : TSimProfiles::DeviceTypes()) {
    const auto profile = TSimProfiles::ForDeviceType(type);
    ASSERT_TRUE(profile);
    Connection connection;
    ASSERT_TRUE(Connect(connection, *profile)) << type;
    const auto descriptor = FromIdentification(connection.Link->Descriptor());
    auto written = catalogue.FindMapFile(descriptor);
    // A device type without a map definition fails on its own, and the loop carries on with the
    // remaining types.
    if (!written) {
      ADD_FAILURE() << type << ": no definition for " << TMapCatalogue::MapFileName(descriptor);
      continue;
    }
    // Byte i of a block at address A gets A + 5i + 1 truncated to a byte, so a block at 0x40 holds
    // 0x41, 0x46, 0x4B and so on. Blocks lacking either access bit keep their loaded values and
    // are skipped in the comparison.
    for (const auto& block : written->Blocks())
      if ((block->Access() & (kAccessRead | kAccessWrite)) == (kAccessRead | kAccessWrite))
        for (std::size_t i = 0; i < block->CurrentValue().size(); ++i)
          block->CurrentValue()[i] = static_cast<std::uint8_t>(block->Address() + 5 * i + 1);
    if (!written->BuildImage().WriteToDevice(*connection.Link)) {
      ADD_FAILURE() << type << " (" << TMapCatalogue::MapFileName(descriptor) << " -> "
                    << written->DefinitionPath().filename() << ", " << written->MemSize()
                    << " bytes): write failed, error " << int(connection.Link->LastError()) << "; device memory "
                    << profile->MemorySize;
      continue;
    }

    // A second lookup gives a separate map, so the comparison is against what the device returned
    // and not against the values just written.
    auto read = catalogue.FindMapFile(descriptor);
    if (!read->BuildImage().ReadFromDevice(*connection.Link)) {
      // On a failed read the last range of the built image is reported, next to the memory size of
      // the device.
      const auto& last = read->Image().Ranges.back();
      ADD_FAILURE() << type << " (" << TMapCatalogue::MapFileName(descriptor) << " -> "
                    << read->DefinitionPath().filename() << "): read failed, error "
                    << int(connection.Link->LastError()) << "; last range " << last.Start << "+" << last.Size
                    << ", device memory " << profile->MemorySize;
      continue;
    }
    // The read fills only the image, and loading it into the blocks must succeed before block
    // values can be compared.
    ASSERT_TRUE(read->LoadFromImage(read->Image())) << type;
    // Blocks are paired by index, which relies on both maps coming from the same definition in the
    // same order.
    for (int i = 0; i < written->Count(); ++i) {
      const auto& block = (*written)[i];
      if ((block.Access() & (kAccessRead | kAccessWrite)) != (kAccessRead | kAccessWrite)) continue;
      const auto expected = block.CurrentValue();
      const auto actual = (*read)[i].CurrentValue();
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin(), actual.end()))
          << type << " " << block.Name();
    }
    ++tested;
  }
  // This catches a run in which every device type was skipped.
  EXPECT_GT(tested, 0);
}
