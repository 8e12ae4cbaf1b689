#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "configmodel/MapCatalogue.h"
#include "configmodel/MapVersion.h"
#include "ConfigTestSupport.h"

// Round trips over the real memory-map definitions of the data folder.
using namespace SarvoMap;

namespace {

std::filesystem::path DataDir() { return std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base"; }

std::vector<std::string> CataloguedDefinitions() {
  std::vector<std::string> names;
  pugi::xml_document catalogue;
  if (!catalogue.load_file((DataDir() / "maplist.xml").c_str())) return names;
  for (const auto& family : catalogue.document_element().children("family"))
    for (const auto& map : family.children())
      if (map.type() == pugi::node_element) names.push_back(map.attribute("name").value());
  return names;
}

std::vector<std::uint8_t> ValueOf(const TConfigBlockBase& block) {
  return {block.CurrentValue().begin(), block.CurrentValue().end()};
}

// Every block with access gets a value of its own so a misplaced byte shows.
void Scribble(TSarvoMemoryMap& map) {
  for (const auto& block : map.Blocks()) {
    if (TSarvoMemoryMap::IsSystemBlock(block->Name())) continue;
    auto value = block->CurrentValue();
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>(block->Address() + 3 * i);
  }
}

}  // namespace

TEST(DrvBaseDefinitions, EveryCataloguedDefinitionLoadsAndFindsItself) {
  const auto names = CataloguedDefinitions();
  ASSERT_FALSE(names.empty()) << "the catalogue of drv_base lists no definitions: the shipped data is missing";
  const TMapCatalogue catalogue(DataDir());
  for (const auto& name : names) {
    std::unique_ptr<TSarvoMemoryMap> map;
    ASSERT_NO_THROW(map = std::make_unique<TSarvoMemoryMap>(DataDir() / name)) << name;
    TSarvoDescriptor descriptor;
    ASSERT_TRUE(GetDescriptor(*map, descriptor)) << name;
    EXPECT_EQ(TMapCatalogue::MapFileName(descriptor), name);
    EXPECT_EQ(catalogue.FindMapPath(descriptor).filename(), name);
    EXPECT_EQ(map->Image().Header.Descriptor, descriptor) << name;
  }
}

TEST(DrvBaseDefinitions, SaveAndOpenRoundTripInEveryFormat) {
  const auto names = CataloguedDefinitions();
  ASSERT_FALSE(names.empty()) << "the catalogue of drv_base lists no definitions: the shipped data is missing";
  ConfigTest::ScratchDir dir;
  const TMapCatalogue catalogue(DataDir());
  const struct { const char* file; TConfigFileFormat format; } formats[] = {
      {"f.rcfg", TConfigFileFormat::Binary}, {"f.xcfg", TConfigFileFormat::Third}, {"f.tcfg", TConfigFileFormat::Text}};
  for (const auto& name : names) {
    for (const auto& f : formats) {
      TSarvoMemoryMap map(DataDir() / name);
      // Text files are panel files: they find the descriptor in the panel's memory.
      if (f.format == TConfigFileFormat::Text && map.DevType() != TSarvoDescriptor::kPanelType) continue;
      Scribble(map);
      ASSERT_TRUE(map.SaveToFile(dir / f.file, f.format)) << name;
      TSarvoMemoryMapImage image;
      ASSERT_TRUE(image.LoadFromFile(dir / f.file, f.format)) << name << " " << f.file << ": " << image.LastFileError();
      // The text form has no header: the descriptor comes from memory addresses 10 to 18.
      auto opened = catalogue.FindMapFile(image.Header.Descriptor);
      ASSERT_TRUE(opened) << name << " " << f.file;
      EXPECT_EQ(opened->DefinitionPath().filename(), name) << f.file;
      ASSERT_TRUE(opened->LoadFromImage(image)) << name << " " << f.file;
      // A system 1 or 3 text file carries only the first 2733 memory bytes.
      const bool shortText = f.format == TConfigFileFormat::Text && image.Length() == 22000;
      for (int i = 0; i < map.Count(); ++i) {
        const auto& block = map[i];
        if (shortText && block.Address() + block.Size() > 2733) continue;
        if (block.Access() != 0) EXPECT_EQ(ValueOf((*opened)[i]), ValueOf(block)) << name << " " << f.file << " " << block.Name();
      }
    }
  }
}

TEST(DrvBaseDefinitions, WideningThenNarrowingKeepsTheSixteenPartitionSettings) {
  const std::pair<const char*, const char*> pairs[] = {{"305_e_1_7_5.xml", "305_e_1_9_4.xml"},
                                                       {"305_e_3_11_4.xml", "305_e_3_13_3.xml"}};
  for (const auto& [narrowName, wideName] : pairs) {
    ASSERT_TRUE(std::filesystem::exists(DataDir() / narrowName)) << narrowName << " is missing from drv_base";
    ASSERT_TRUE(std::filesystem::exists(DataDir() / wideName)) << wideName << " is missing from drv_base";
    TSarvoMemoryMap original(DataDir() / narrowName);
    Scribble(original);
    // Realistic codes and assignments: digits end at the first empty byte, partitions are 1 to 16.
    if (auto* codes = original.Find("arm_codes")) {
      auto value = codes->CurrentValue();
      for (std::size_t i = 0; i < value.size(); ++i) value[i] = (i % 8) < 6 ? 0x81 + (i % 8) : 0x0F;
    }
    if (auto* assign = original.Find("rpd_assign"))
      for (auto& b : assign->CurrentValue()) b = static_cast<std::uint8_t>(b % 17);

    TSarvoMemoryMap wide(DataDir() / wideName);
    wide.CopyConfiguration(original);
    TSarvoMemoryMap back(DataDir() / narrowName);
    back.CopyConfiguration(wide);
    for (const auto& block : original.Blocks()) {
      const TConfigBlockBase* inWide = wide.Find(block->Name());
      // Blocks the wide map lacks, or has in another form without a rule, are reset on the way.
      if (!inWide || TSarvoMemoryMap::IsSystemBlock(block->Name()) || block->Access() == 0) continue;
      const bool output = block->Name().starts_with("relay") || block->Name().starts_with("ok_");
      // Plain copies in both directions give the value back.
      if (inWide->Size() == block->Size() && !output)
        EXPECT_EQ(ValueOf(back[block->Name()]), ValueOf(*block)) << narrowName << " " << block->Name();
    }
    // The converted records, up to their spare bytes (which the 16-partition records do not use).
    const std::pair<const char*, std::size_t> converted[] = {
        {"partition_name", 144}, {"arm_codes", 256}, {"tm_keys", 768}, {"passage_zone", 34},
        {"partition_delays", 32}, {"partial_arming", 3}, {"partition_silent_alarm", 3},
        {"inactive_autoarming", 4}, {"codes_mask", 4}, {"partition_fire", 2}, {"rpd_assign", 192}};
    for (const auto& [name, used] : converted) {
      if (!original.Find(name)) continue;
      auto before = ValueOf(original[name]);
      auto after = ValueOf(back[name]);
      before.resize(std::min(used, before.size()));
      after.resize(std::min(used, after.size()));
      EXPECT_EQ(after, before) << narrowName << " " << name;
    }
  }
}
