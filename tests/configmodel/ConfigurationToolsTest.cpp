/*
 * Covers three tools working on fixture maps. TConfigurationFile opens a saved file into the
 * definition the catalogue finds by its descriptor, and refuses files it cannot place.
 * TConfigurationDiff lists blocks that differ or exist on one side only. TConfigurationReport
 * prints one line per block.
 */
#include <gtest/gtest.h>

#include "configmodel/ConfigurationDiff.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/ConfigurationReport.h"
#include "configmodel/MapCatalogue.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;

TEST(ConfigurationFile, OpensIntoTheDefinitionOfTheFilesDescriptor) {
  ConfigTest::ScratchDir dir;
  const TMapCatalogue catalogue(ConfigTest::FixtureDir());
  auto map = ConfigTest::Map48();
  (*map)["user_pw"].CurrentValue()[0] = 0x85;
  (*map)["partition_state_memory"].CurrentValue()[0] = 0;
  ASSERT_TRUE(map->SaveToFile(dir / "a.rcfg", TConfigFileFormat::Binary));
  std::string error;
  auto opened = TConfigurationFile::Open(catalogue, dir / "a.rcfg", TConfigFileFormat::Binary, error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ((*opened)["user_pw"].CurrentValue()[0], 0x85);
  // A file that carries the whole memory gives back every setting, this one too.
  EXPECT_EQ((*opened)["partition_state_memory"].CurrentValue()[0], 0);

  // A file whose version the catalogue maps to a definition of another version is refused.
  std::string bytes = ConfigTest::ReadFile(dir / "a.rcfg");
  // Per the test's own comment, the catalogue falls back to another version's definition here, and
  // Open must reject the file rather than load it into that definition.
  bytes[5] = 8;  // minor 8: not listed, falls back to 1.9
  ConfigTest::WriteFile(dir / "b.rcfg", bytes);
  EXPECT_FALSE(TConfigurationFile::Open(catalogue, dir / "b.rcfg", TConfigFileFormat::Binary, error));
  // The caller learns the reason only through the error string.
  EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
  bytes[0] = 0x2A;  // device type 298: no definition
  ConfigTest::WriteFile(dir / "c.rcfg", bytes);
  EXPECT_FALSE(TConfigurationFile::Open(catalogue, dir / "c.rcfg", TConfigFileFormat::Binary, error));
  EXPECT_NE(error.find("no memory map definition"), std::string::npos) << error;

  // The extension match ignores case: ".TCFG" maps to Text.
  EXPECT_EQ(TConfigurationFile::FormatForExtension("x.TCFG"), TConfigFileFormat::Text);
  EXPECT_EQ(TConfigurationFile::FormatForExtension("x.cfg1"), TConfigFileFormat::Text);
  EXPECT_EQ(TConfigurationFile::FormatForExtension("x.xcfg"), TConfigFileFormat::Third);
  EXPECT_EQ(TConfigurationFile::FormatForExtension("x.rcfg"), TConfigFileFormat::Binary);
}

TEST(ConfigurationDiff, ListsChangedAndOneSidedBlocks) {
  auto left = ConfigTest::Map16();
  auto right = ConfigTest::Map48();
  auto same = ConfigTest::Map16();
  // Two maps of the same definition with equal values give an empty diff.
  EXPECT_TRUE(TConfigurationDiff::Compare(*left, *same).empty());
  (*same)["sos"].CurrentValue()[0] = 4;
  const auto one = TConfigurationDiff::Compare(*left, *same);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Name, "sos");
  // Right holds the right-hand map's bytes for the changed block.
  EXPECT_EQ(*one[0].Right, std::vector<std::uint8_t>{4});

  const auto across = TConfigurationDiff::Compare(*left, *right);
  const auto only48 = std::find_if(across.begin(), across.end(), [](const auto& d) { return d.Name == "only48"; });
  ASSERT_NE(only48, across.end());
  // A block found only in the right map has an empty Left.
  EXPECT_FALSE(only48->Left);
}

TEST(ConfigurationReport, OneLinePerBlock) {
  auto map = ConfigTest::Map16();
  EXPECT_EQ(TConfigurationReport::Describe(*map, "user_pw"), "user_pw TSarvoPassword 19 6 rwf 818283FFFFFF\n");
  // An access value of 0 is shown as "-".
  EXPECT_EQ(TConfigurationReport::AccessLetters(0), "-");
  const std::string all = TConfigurationReport::Describe(*map);
  // The full report ends each block's line with a newline, so the newline count equals the block
  // count.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), map->Count());
  EXPECT_THROW(TConfigurationReport::Describe(*map, "missing"), TBlockNotFound);
}
