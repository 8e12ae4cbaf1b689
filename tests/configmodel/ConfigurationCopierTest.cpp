/*
 * Checks TSarvoMemoryMap::CopyConfiguration between fixture maps of 16 and 48 partitions. Fill16
 * puts a distinct value into every partition-sized record of a 16-partition map. The tests read
 * those values back through the typed 48-partition views after widening, and compare raw bytes
 * after a round trip back to 16. A third test narrows a hand-filled 48-partition map. The last
 * test first sends the source through a binary file and the map catalogue, so the copy starts from
 * a map rebuilt from its descriptor.
 */
#include <gtest/gtest.h>

#include "configmodel/ConfigurationCopier.h"
#include "configmodel/MapCatalogue.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;

namespace {

// A 16-partition configuration with something in every converted record.
void Fill16(TSarvoMemoryMap& map) {
  // The word is stored low byte first, so the widened six-byte mask reads {0x01, 0x80, 0, 0, 0, 0}
  // in the first test.
  map.Block<TWordValue>("partition_fire").Value = 0x8001;
  auto& names = map.Block<TPartitionNames>("partition_name").Value;
  for (std::size_t p = 0; p < 16; ++p) {
    // Name indexes run 1 to 16, so the partition 16 entry holds 16 and is told apart from the zero
    // of an unused entry.
    names.SetNameIndex(p, static_cast<std::uint8_t>(p + 1));
    for (auto& c : names.CustomName(p)) c = static_cast<std::uint8_t>('A' + p);
  }
  map.Block<TCodeMask>("codes_mask").Value.Set(0, true);
  auto& codes = map.Block<TArmDisarmCodes>("arm_codes").Value;
  const std::uint8_t digits[] = {0x81, 0x82, 0x83, 0xFF, 0xFF, 0xFF};
  // Only code 0 gets digits; the remaining codes keep the fixture's values.
  std::copy(std::begin(digits), std::end(digits), codes.Key(0).begin());
  codes.Rights(0)[0] = 0x05;
  codes.Rights(0)[1] = 0x80;
  auto& keys = map.Block<TTouchMemoryKeys>("tm_keys").Value;
  // Key 95 is the last of the 96 keys, so every key record has to be carried over for it to
  // survive widening.
  for (std::size_t b = 0; b < 6; ++b) keys.Key(95)[b] = static_cast<std::uint8_t>(0x10 + b);
  keys.Rights(95)[1] = 0x40;
  auto& delays = map.Block<TPartitionDelays>("partition_delays").Value;
  for (std::size_t p = 0; p < 16; ++p) {
    delays.SetEntryDelay(p, static_cast<std::uint8_t>(p));
    // Exit delays are 100 plus the partition, so partition 16 (index 15) ends up at 115, distinct
    // from every entry delay.
    delays.SetExitDelay(p, static_cast<std::uint8_t>(100 + p));
  }
  auto& inactive = map.Block<TTableAvtoInactive>("inactive_autoarming").Value;
  inactive.SetDays(5);
  inactive.Mask()[1] = 0x81;
  auto& partial = map.Block<TPartialArming>("partial_arming").Value;
  partial.Mask()[0] = 3;
  partial.SetOutputs(0x1F);
  auto& silent = map.Block<TSilentAlarm>("partition_silent_alarm").Value;
  silent.Mask()[1] = 0x80;
  silent.SetOutputs(0x04);
  auto& passage = map.Block<TPassageZone>("passage_zone").Value;
  passage.EnableMask()[1] = 0x80;  // partition 16
  passage.GroupMask(15)[0] = 0x03;
  passage.GroupMask(15)[1] = 0x80;
  auto& assign = map.Block<TRPDIAssignment>("rpd_assign").Value;
  assign.SetU8(0, 16);
  assign.SetU8(1, 3);
  // Set only to show that output settings are not carried over.
  map.Block<TRelay>("relay_1").Value.SetInverse(1);
  map.Block<TByteValue>("sos").Value = 9;
}

// Copies the block's current bytes into a vector so EXPECT_EQ can compare and print them.
std::vector<std::uint8_t> ValueOf(const TSarvoMemoryMap& map, const char* name) {
  const auto v = map[name].CurrentValue();
  return {v.begin(), v.end()};
}

}  // namespace

TEST(ConfigurationCopier, SixteenIntoFortyEightConvertsPartitionRecords) {
  auto source = ConfigTest::Map16();
  Fill16(*source);
  auto destination = ConfigTest::Map48();
  // The argument order is destination first, then source.
  EXPECT_EQ(TConfigurationCopier::DirectionOf(*destination, *source), TConfigurationCopier::TDirection::Widening);
  destination->CopyConfiguration(*source);

  EXPECT_EQ(ValueOf(*destination, "partition_fire"), (std::vector<std::uint8_t>{0x01, 0x80, 0, 0, 0, 0}));
  const auto& names = destination->Block<TPartitionNames48>("partition_name").Value;
  EXPECT_EQ(names.NameIndex(15), 16);
  // Partition 17 (index 16) does not exist in the source, so its entry stays zero.
  EXPECT_EQ(names.NameIndex(16), 0);
  EXPECT_EQ(names.CustomName(15)[7], 'A' + 15);
  EXPECT_EQ(names.CustomName(16)[0], 0);
  const auto& codes = destination->Block<TArmDisarmCodes48>("arm_codes").Value;
  EXPECT_EQ(codes.Key(0)[2], 0x83);
  EXPECT_EQ(codes.Rights(0)[1], 0x80);
  // The rights byte beyond what a 16-partition code record holds comes out zero.
  EXPECT_EQ(codes.Rights(0)[2], 0);
  // Code 41 lies beyond the 32 codes of the 16-partition record, so it is a new code with an empty
  // (0xFF) key.
  EXPECT_EQ(codes.Key(40)[0], 0xFF);
  // 0x10 plus 5 gives 0x15, the last byte Fill16 wrote into key 95.
  EXPECT_EQ(destination->Block<TTouchMemoryKeys48>("tm_keys").Value.Key(95)[5], 0x15);

  // Partition 16's passage-zone group lands in partition 16's entry; 17-48 stay empty.
  const auto& passage = destination->Block<TPassageZone48>("passage_zone").Value;
  EXPECT_EQ(passage.EnableMask()[1], 0x80);
  EXPECT_EQ(passage.GroupMask(15)[0], 0x03);
  EXPECT_EQ(passage.GroupMask(15)[1], 0x80);
  for (std::size_t p = 16; p < 48; ++p)
    for (auto b : passage.GroupMask(p)) EXPECT_EQ(b, 0) << p;
  // The outputs byte moves from byte 2 of the short record to byte 6 of the long one.
  EXPECT_EQ(destination->Block<TPartialArming48>("partial_arming").Value.Outputs(), 0x1F);
  EXPECT_EQ(destination->Block<TPartitionDelays48>("partition_delays").Value.ExitDelay(15), 115);
  EXPECT_TRUE((*destination)["passage_zone"].Modified);  // widened records follow the Modified convention

  // Outputs never carry over; blocks the source lacks go back to factory.
  EXPECT_EQ(destination->Block<TRelay48>("relay_1").Value.Inverse(), 0);
  // only48 has no block in the source, so it holds the fixture's factory value, 5.
  EXPECT_EQ(ValueOf(*destination, "only48"), (std::vector<std::uint8_t>{5}));
  // A block of the same size in both maps is copied byte for byte.
  EXPECT_EQ(ValueOf(*destination, "sos"), (std::vector<std::uint8_t>{9}));
}

TEST(ConfigurationCopier, WideningThenNarrowingGivesBackTheSixteenPartitionValues) {
  auto original = ConfigTest::Map16();
  Fill16(*original);
  auto wide = ConfigTest::Map48();
  wide->CopyConfiguration(*original);
  auto narrow = ConfigTest::Map16();
  narrow->CopyConfiguration(*wide);
  for (const auto& block : original->Blocks()) {
    // Outputs are reset rather than carried over, so they cannot be expected to round-trip;
    // relay_1 is skipped along with them.
    if (TConfigurationCopier::IsOutputBlock(block->Name()) || block->Name() == "relay_1") continue;
    EXPECT_EQ(ValueOf(*narrow, block->Name().c_str()), ValueOf(*original, block->Name().c_str())) << block->Name();
  }
}

TEST(ConfigurationCopier, NarrowingDropsPartitionsAboveSixteen) {
  auto wide = ConfigTest::Map48();
  auto& assign = wide->Block<TRPDIAssignment>("rpd_assign").Value;
  // Partition numbers 17 to 48 exist only in the wide map and are cleared by narrowing; 49 and 16
  // are kept as they are.
  assign.SetU8(0, 17);
  assign.SetU8(1, 48);
  assign.SetU8(2, 49);
  assign.SetU8(3, 16);
  auto& codes = wide->Block<TArmDisarmCodes48>("arm_codes").Value;
  const std::uint8_t digits[] = {0x81, 0x82, 0x00, 0x84, 0xFF, 0xFF};
  std::copy(std::begin(digits), std::end(digits), codes.Key(0).begin());
  // This rights byte lies beyond the 8 bytes a 16-partition code record keeps, so it is dropped.
  codes.Rights(0)[2] = 0xFF;
  auto narrow = ConfigTest::Map16();
  const int count = narrow->CopyConfiguration(*wide);

  EXPECT_EQ(ValueOf(*narrow, "rpd_assign")[0], 0);
  EXPECT_EQ(ValueOf(*narrow, "rpd_assign")[1], 0);
  EXPECT_EQ(ValueOf(*narrow, "rpd_assign")[2], 49);
  EXPECT_EQ(ValueOf(*narrow, "rpd_assign")[3], 16);
  EXPECT_EQ(wide->Block<TRPDIAssignment>("rpd_assign").Value.U8(0), 17);  // source untouched
  const auto& narrowed = narrow->Block<TArmDisarmCodes>("arm_codes").Value;
  EXPECT_EQ(narrowed.Key(0)[1], 0x82);
  // Digit 2 is 0x00, an empty digit, so it and every later digit read 0xFF after narrowing.
  EXPECT_EQ(narrowed.Key(0)[2], 0xFF);  // the code ends at the first empty byte
  EXPECT_EQ(narrowed.Key(0)[3], 0xFF);
  // Narrowed records leave the Modified flag alone.
  EXPECT_FALSE((*narrow)["arm_codes"].Modified);

  // Counted: system blocks and same-size copies; not counted: converted records.
  int expected = 0;
  // Rebuilds the expected count from the destination's blocks: system blocks, plus blocks found in
  // the source at the same size.
  for (const auto& block : narrow->Blocks()) {
    const std::string& name = block->Name();
    if (TSarvoMemoryMap::IsSystemBlock(name)) ++expected;
    else if (const auto* from = wide->Find(name); from && from->Size() == block->Size()) ++expected;
  }
  EXPECT_EQ(count, expected);
}

TEST(ConfigurationCopier, OpeningASixteenPartitionFileIntoAFortyEightPartitionMap) {
  ConfigTest::ScratchDir dir;
  auto source = ConfigTest::Map16();
  Fill16(*source);
  // The file goes through a binary save and load, so the copy starts from a map the catalogue
  // finds by the file's descriptor.
  ASSERT_TRUE(source->SaveToFile(dir / "old.rcfg", TConfigFileFormat::Binary));

  TSarvoMemoryMapImage image;
  ASSERT_TRUE(image.LoadFromFile(dir / "old.rcfg", TConfigFileFormat::Binary));
  auto fileMap = TMapCatalogue(ConfigTest::FixtureDir()).FindMapFile(image.Header.Descriptor);
  ASSERT_TRUE(fileMap);
  ASSERT_TRUE(fileMap->LoadFromImage(image));
  auto current = ConfigTest::Map48();
  const int count = current->CopyConfiguration(*fileMap);
  // Only a positive count is required, because the exact count depends on the definition the
  // catalogue picks.
  EXPECT_GT(count, 0);
  EXPECT_EQ(current->Block<TPassageZone48>("passage_zone").Value.GroupMask(15)[1], 0x80);
  EXPECT_EQ(current->Block<TPartitionNames48>("partition_name").Value.CustomName(0)[0], 'A');
  EXPECT_EQ(current->Block<TArmDisarmCodes48>("arm_codes").Value.Key(0)[0], 0x81);
  EXPECT_EQ(current->Block<TTouchMemoryKeys48>("tm_keys").Value.Key(95)[0], 0x10);
}
