/*
 * Checks how TMapCatalogue turns a device descriptor into a definition file name and chooses a
 * file from the fixture catalogue. It takes the exact listed file when there is one and otherwise
 * the last file of the same family; an unknown family or device type gives nothing. One helper
 * builds test descriptors from a type, a variant letter and three version numbers, and another
 * reduces a lookup to its file name. Further tests cover a folder without a catalogue, the latest
 * file of a system, the compatibility lists and whether a map fits a device descriptor.
 */
#include <gtest/gtest.h>

#include "configmodel/DeviceGeneration.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/MapVersion.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;

namespace {

// The letter goes into the variant word as its byte value, so 'e' gives 0x65. Each version part is
// narrowed to eight bits.
TSarvoDescriptor Descriptor(int type, char letter, int major, int minor, int build) {
  TSarvoDescriptor d;
  d.SetDeviceType(static_cast<std::uint16_t>(type));
  d.SetVariantWord(static_cast<std::uint8_t>(letter));
  d.SetVersion(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor), static_cast<std::uint8_t>(build));
  return d;
}

// Only the file name of the chosen path is compared, so the expectations do not depend on where
// the fixture folder lies. An empty path gives an empty string.
std::string ChosenName(const TMapCatalogue& catalogue, const TSarvoDescriptor& d) {
  return catalogue.FindMapPath(d).filename().string();
}

}  // namespace

// The expectations show the rule: 'e' names keep the build number, 'd' names drop it, and device
// type 26 has no file name at all.
TEST(MapCatalogue, FileNameRule) {
  EXPECT_EQ(TMapCatalogue::MapFileName(Descriptor(305, 'e', 1, 12, 3)), "305_e_1_12_3.xml");
  EXPECT_EQ(TMapCatalogue::MapFileName(Descriptor(305, 'd', 1, 12, 3)), "305_d_1_12.xml");
  EXPECT_EQ(TMapCatalogue::MapFileName(Descriptor(305, 'e', 1, 9, 0)), "305_e_1_9_0.xml");
  EXPECT_EQ(TMapCatalogue::MapFileName(Descriptor(18, 'd', 10, 4, 1)), "18_d_10_4.xml");
  EXPECT_EQ(TMapCatalogue::MapFileName(Descriptor(26, 'e', 1, 0, 0)), "");
}

TEST(MapCatalogue, FindsExactFileOrFallsBackToTheFamilysLast) {
  const TMapCatalogue catalogue(ConfigTest::FixtureDir());
  EXPECT_EQ(ChosenName(catalogue, Descriptor(305, 'e', 1, 7, 0)), "305_e_1_7_0.xml");
  // Version 1.8.2 has no file of its own, so the lookup falls back to 1.9.0, the last file of the
  // 305 'e' family with major 1 in the fixture catalogue.
  EXPECT_EQ(ChosenName(catalogue, Descriptor(305, 'e', 1, 8, 2)), "305_e_1_9_0.xml");  // not listed
  // Type 18 'd' still reaches its family's last file when asked for major 99. Type 305 with major
  // 5 finds no family at all.
  EXPECT_EQ(ChosenName(catalogue, Descriptor(18, 'd', 99, 1, 0)), "18_d_10_4.xml");
  EXPECT_TRUE(catalogue.FindMapPath(Descriptor(305, 'e', 5, 1, 0)).empty());  // no family
  EXPECT_TRUE(catalogue.FindMapPath(Descriptor(26, 'e', 1, 0, 0)).empty());
  // A catalogue name that points outside the data folder is no entry.
  EXPECT_TRUE(catalogue.FindMapPath(Descriptor(305, 'e', 3, 1, 0)).empty());

  // FindMapFile opens the chosen definition as a map. FindMapFileOf then finds the same definition
  // again from that opened map alone.
  auto map = catalogue.FindMapFile(Descriptor(305, 'e', 1, 7, 0));
  ASSERT_TRUE(map);
  EXPECT_EQ(VersionMinor(*map), 7);
  auto again = catalogue.FindMapFileOf(*map);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->FwVer(), "1.7.0");
}

// In a folder with no catalogue every lookup comes back empty: no map and an empty latest name.
// OpenMapFile returns nothing for a file that does not exist and does not throw.
TEST(MapCatalogue, MissingCatalogueOrFileGivesNoMap) {
  ConfigTest::ScratchDir dir;
  const TMapCatalogue empty(dir.Path());
  EXPECT_FALSE(empty.FindMapFile(Descriptor(305, 'e', 1, 7, 0)));
  EXPECT_EQ(empty.FindLatestMapFile(305, 1), "");
  EXPECT_FALSE(TMapCatalogue::OpenMapFile(dir / "nothing.xml"));
}

// The second argument picks the system. Type 18 asked with 0 still gets its file, while system 5
// of type 305 gets an empty name.
TEST(MapCatalogue, LatestOfASystem) {
  const TMapCatalogue catalogue(ConfigTest::FixtureDir());
  EXPECT_EQ(catalogue.FindLatestMapFile(305, 1), "305_e_1_9_0.xml");
  EXPECT_EQ(catalogue.FindLatestMapFile(18, 0), "18_d_10_4.xml");
  EXPECT_EQ(catalogue.FindLatestMapFile(305, 5), "");
}

TEST(MapCatalogue, Compatibility) {
  const TMapCatalogue catalogue(ConfigTest::FixtureDir());
  const auto v170 = Descriptor(305, 'e', 1, 7, 0);
  EXPECT_TRUE(catalogue.IsCompatibleMap(v170, v170));  // listed under itself
  EXPECT_TRUE(catalogue.IsCompatibleMap(v170, Descriptor(305, 'e', 1, 7, 1)));
  EXPECT_FALSE(catalogue.IsCompatibleMap(v170, Descriptor(305, 'e', 1, 9, 0)));
  const auto v190 = Descriptor(305, 'e', 1, 9, 0);
  EXPECT_FALSE(catalogue.IsCompatibleMap(v190, v190));  // identical but not listed
  EXPECT_FALSE(catalogue.IsCompatibleMap(v170, Descriptor(18, 'd', 10, 4, 0)));
  EXPECT_FALSE(catalogue.IsCompatibleMap(Descriptor(18, 'd', 10, 4, 0), Descriptor(18, 'd', 10, 4, 0)));
}

// A map built from one bare block has no descriptor, so it fits no device. The 1.9.0 fixture fits
// a 1.9.0 device but not a 1.7.0 one. The variant field packs 'e' in its low byte and 'M' in its
// high byte.
TEST(MapFitsDevice, MapWithoutDescriptorFitsNoDevice) {
  auto bare = ConfigTest::MapFromBlocks(ConfigTest::BlockXml("b", "Byte", 0, 1, "rw", "byte", "0"));
  EXPECT_FALSE(MapFitsDevice(*bare, TDeviceDescriptor{305, 'e' | ('M' << 8), 1, 9, 0}));
  auto fixture = ConfigTest::Map48();  // 1.9.0, smaller than a real panel's memory
  EXPECT_TRUE(MapFitsDevice(*fixture, TDeviceDescriptor{305, 'e' | ('M' << 8), 1, 9, 0}));
  EXPECT_FALSE(MapFitsDevice(*fixture, TDeviceDescriptor{305, 'e' | ('M' << 8), 1, 7, 0}));
}
