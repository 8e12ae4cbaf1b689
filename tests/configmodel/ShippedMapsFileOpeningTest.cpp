// Opening configuration files into the definitions the program ships (drv_base): maps
// that lack blocks of the file, and text files that carry only part of the memory.
#include <gtest/gtest.h>

#include <cctype>

#include "configmodel/ConfigurationFile.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/OpenedFileFixups.h"
#include "configmodel/TransmitterKeyUnbinder.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base";

std::unique_ptr<TSarvoMemoryMap> Shipped(const std::string& file) {
  return std::make_unique<TSarvoMemoryMap>(kDataDir / file);
}

// A recognisable non-zero byte for every address a file carries.
std::uint8_t Pattern(std::size_t address) { return static_cast<std::uint8_t>(address * 7 + 1) | 1; }

void Scribble(TSarvoMemoryMap& map) {
  for (const auto& block : map.Blocks()) {
    if (TSarvoMemoryMap::IsSystemBlock(block->Name())) continue;
    auto value = block->CurrentValue();
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = Pattern(block->Address() + i);
  }
}

std::vector<std::uint8_t> Bytes(const TConfigBlockBase& block) {
  return {block.CurrentValue().begin(), block.CurrentValue().end()};
}

}  // namespace

// Copying between a QV map and the panels it shares only a few blocks with, and the
// fix-ups after opening a file into it, go past every block the map does not have.
TEST(FileIntoMapLackingBlocks, CopyAndFixupsSkipMissingBlocks) {
  const struct { const char* destination; const char* source; } cases[] = {
      {"305_e_5_6_0.xml", "305_e_3_11_4.xml"},  // QV from a 16-partition panel
      {"305_e_3_11_4.xml", "305_e_5_6_0.xml"},  // and back
      {"305_e_5_6_0.xml", "305_e_1_9_4.xml"},   // QV from a 48-partition panel
      {"305_e_1_9_4.xml", "305_e_5_6_0.xml"},
      {"305_e_7_1_0.xml", "305_e_1_7_5.xml"},   // system 7 has hardly any block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + " <- " + c.source);
    auto destination = Shipped(c.destination);
    auto source = Shipped(c.source);
    Scribble(*source);
    Scribble(*destination);
    int carried = 0;
    ASSERT_NO_THROW(carried = destination->CopyConfiguration(*source));
    EXPECT_GT(carried, 0) << "at least the device's own blocks count";
    for (const auto& block : destination->Blocks()) {
      if (source->Contains(block->Name()) || TSarvoMemoryMap::IsSystemBlock(block->Name())) continue;
      if (block->Access() & kAccessFactory) {
        EXPECT_EQ(Bytes(*block), block->FactoryValue()) << block->Name() << " is not in the source";
      }
    }
    EXPECT_NO_THROW(TOpenedFileFixups::Apply(*destination, true));
    EXPECT_NO_THROW(TOpenedFileFixups::Apply(*destination, false));
    EXPECT_NO_THROW(TransmitterKeyUnbinder::Unbind(*destination));
  }
}

// A system 1 map without "sos": the text-file fix-up leaves "sos_type" as it was,
// and a dialer table set with gaps is reset where it exists.
TEST(FileIntoMapLackingBlocks, MissingSosKeepsSosTypeAndTablesWithGapsAreReset) {
  using ConfigTest::BlockXml;
  auto map = ConfigTest::MapFromBlocks(
      BlockXml("descriptor", "TSarvoDescriptor", 0, 9, "r", "binary", "3101654D010705") +
          BlockXml("sos_type", "Byte", 10, 1, "rwf", "byte", "0") +
          BlockXml("table_30_2", "TTelTable30", 11, 36, "rwf", "binary", "00000001") +
          BlockXml("table_35_70", "TTelTable35", 47, 4, "rwf", "binary", "00"),
      64, "1.7.5");
  (*map)["sos_type"].CurrentValue()[0] = 3;
  (*map)["table_30_2"].CurrentValue()[0] = 9;
  (*map)["table_35_70"].CurrentValue()[0] = 9;
  ASSERT_NO_THROW(TOpenedFileFixups::Apply(*map, true));
  EXPECT_EQ((*map)["sos_type"].CurrentValue()[0], 3);
  EXPECT_EQ((*map)["table_30_2"].CurrentValue()[0], 0);
  EXPECT_EQ((*map)["table_35_70"].CurrentValue()[0], 0);
}

// A QV text file (memory address 2 holds 5) opens into the QV definition end to end.
TEST(FileIntoMapLackingBlocks, QvTextFileOpens) {
  ConfigTest::ScratchDir dir;
  auto map = Shipped("305_e_5_6_0.xml");
  Scribble(*map);
  ASSERT_TRUE(map->SaveToFile(dir / "qv.tcfg", TConfigFileFormat::Text));
  std::string error;
  auto opened = TConfigurationFile::Open(TMapCatalogue(kDataDir), dir / "qv.tcfg", TConfigFileFormat::Text, error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(Bytes((*opened)["codes"]), Bytes((*map)["codes"]));
}

// Older text files of system 1 and 3 panels hold memory addresses 0 to 2732 only.
// Whatever lies above keeps its factory value after opening instead of turning into
// zeros: the dialer tables of system 3, the bell table, the phone volume, the passage
// zones and the upper part of "rpd_tm_num".
TEST(PartialTextFile, BytesTheFileDoesNotCarryKeepTheirFactoryValues) {
  constexpr std::size_t kCarried = 2733;
  ConfigTest::ScratchDir dir;
  const TMapCatalogue catalogue(kDataDir);
  for (const char* file : {"305_e_1_6_3.xml", "305_e_1_7_5.xml", "305_e_3_11_2.xml", "305_e_3_11_4.xml"}) {
    SCOPED_TRACE(file);
    auto saved = Shipped(file);
    Scribble(*saved);
    ASSERT_TRUE(saved->SaveToFile(dir / "full.tcfg", TConfigFileFormat::Text));
    const std::string full = ConfigTest::ReadFile(dir / "full.tcfg");
    std::size_t end = 0;
    for (std::size_t line = 0; line < kCarried; ++line) end = full.find('\n', end) + 1;
    ConfigTest::WriteFile(dir / "p.tcfg", full.substr(0, end));
    std::string error;
    auto opened = TConfigurationFile::Open(catalogue, dir / "p.tcfg", TConfigFileFormat::Text, error);
    ASSERT_TRUE(opened) << error;
    ASSERT_EQ(opened->DefinitionPath().filename(), file);
    int above = 0;
    for (const auto& block : opened->Blocks()) {
      if (block->Access() == 0) continue;
      const auto& savedBlock = (*saved)[block->Name()];
      const auto value = Bytes(*block);
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::size_t address = block->Address() + i;
        const std::uint8_t expected =
            address < kCarried ? savedBlock.CurrentValue()[i] : block->FactoryValue()[i];
        if (value[i] != expected) {
          ADD_FAILURE() << block->Name() << " byte " << i << " (address " << address << "): "
                        << int(value[i]) << ", expected " << int(expected);
          break;
        }
      }
      if (block->Address() + block->Size() > static_cast<std::int32_t>(kCarried)) ++above;
    }
    EXPECT_GT(above, 0) << "the definition has blocks above the carried part";
  }
}

// Every definition the program ships, saved in every format a file can be written in
// and opened again, gives back every byte its blocks hold. A text file cannot name a
// device whose memory does not hold its own descriptor (the radio receivers): saving
// one refuses instead of writing a file that would not open.
TEST(SavedFileOpensAgain, EveryByteOfEveryDefinitionInEveryFormat) {
  const TMapCatalogue catalogue(kDataDir);
  ConfigTest::ScratchDir dir;
  const char* extensions[] = {".rcfg", ".tcfg", ".cfg1", ".xcfg"};
  for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
    const std::string file = entry.path().filename().string();
    if (!std::isdigit(static_cast<unsigned char>(file.front())) || entry.path().extension() != ".xml") continue;
    auto saved = Shipped(file);
    Scribble(*saved);
    const bool textCarriesDevice = saved->DevType() != 18;
    for (const char* extension : extensions) {
      SCOPED_TRACE(file + " as " + extension);
      const auto path = dir / ("saved" + std::string(extension));
      const auto format = TConfigurationFile::FormatForExtension(path);
      if (format == TConfigFileFormat::Text && !textCarriesDevice) {
        EXPECT_FALSE(saved->SaveToFile(path, format));
        EXPECT_NE(saved->Image().LastFileError().find("binary format"), std::string::npos)
            << saved->Image().LastFileError();
        continue;
      }
      ASSERT_TRUE(saved->SaveToFile(path, format)) << saved->Image().LastFileError();
      std::string error;
      auto opened = TConfigurationFile::Open(catalogue, path, format, error);
      ASSERT_TRUE(opened) << error;
      ASSERT_EQ(opened->DefinitionPath().filename(), file);
      for (const auto& block : saved->Blocks()) {
        if (block->Access() == 0) continue;
        EXPECT_EQ(Bytes((*opened)[block->Name()]), Bytes(*block)) << block->Name();
      }
    }
  }
}
