// Carrying a configuration into a map of another firmware, checked byte by byte against
// the rules of the copy for every ordered pair of shipped definitions of one device kind:
// which blocks are left alone, copied, converted between the 16- and 48-partition
// records, or reset, whether each counts, and which are marked Modified. Each rule is
// written out below on its own, so a shifted range, a dropped rule or a missing reset
// shows as the byte it spoils.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "configmodel/SarvoMemoryMap.h"

using namespace SarvoMap;

namespace {

using TBytes = std::vector<std::uint8_t>;

// The shipped definitions sit under the source tree's drv_base folder.
std::filesystem::path DataDir() { return std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base"; }

// Neither marks definitions that are converted in neither direction: copies into or from them use
// only the plain copy and reset rules.
enum class TGeneration { Partitions16, Partitions48, Neither };

struct TDefinition {
  const char* File;
  TGeneration Generation;
};

// 14 panel definitions give 182 ordered pairs; a pair converts only when one side is Partitions16
// and the other Partitions48.
const TDefinition kPanels[] = {
    {"305_e_1_6_3.xml", TGeneration::Partitions16},  {"305_e_1_7_3.xml", TGeneration::Partitions16},
    {"305_e_1_7_5.xml", TGeneration::Partitions16},  {"305_e_1_9_2.xml", TGeneration::Partitions48},
    {"305_e_1_9_4.xml", TGeneration::Partitions48},  {"305_e_3_11_2.xml", TGeneration::Partitions16},
    {"305_e_3_11_4.xml", TGeneration::Partitions16}, {"305_e_3_13_1.xml", TGeneration::Partitions48},
    {"305_e_3_13_3.xml", TGeneration::Partitions48}, {"305_e_5_6_0.xml", TGeneration::Neither},
    {"305_e_7_1_0.xml", TGeneration::Neither},       {"305_d_1_5.xml", TGeneration::Partitions16},
    {"305_d_3_5.xml", TGeneration::Partitions16},    {"305_d_5_2.xml", TGeneration::Neither},
};
// All receivers are Neither, so their 12 pairs check only copying, resetting and counting.
const TDefinition kReceivers[] = {
    {"18_d_1_2.xml", TGeneration::Neither},
    {"18_d_6_0.xml", TGeneration::Neither},
    {"18_d_10_3.xml", TGeneration::Neither},
    {"18_d_10_4.xml", TGeneration::Neither},
};

// The blocks a device keeps for itself, and the output settings: never carried over.
const std::set<std::string> kDeviceOwned = {"descriptor",     "firmware_status", "firmware_version", "conf_state",
                                            "data_crc",       "descriptor_crc",  "event_count",      "event_vector",
                                            "event_start",    "backup_region2",  "backup_region4"};
// Output blocks end at their factory value (for factory-access blocks) whatever other rule
// applied, and this is checked last in Expect.
const std::set<std::string> kOutputs = {"relay_mode_12", "relay_1", "relay_2", "relay_mode_3",
                                        "relay_3",       "ok_mode_12", "ok_1", "ok_2"};

enum class TDirection { Widening, Narrowing };

// Destination byte i from the source value and the destination's value before the copy;
// nothing where the rule leaves the byte open.
using TByteRule = std::function<std::optional<std::uint8_t>(const TBytes& source, const TBytes& before, std::size_t i)>;

// A rule applies to a block only when the direction, both sizes and one of Names all match; all
// the Names share one byte rule.
struct TConversion {
  TDirection Direction;
  std::vector<std::string> Names;
  std::size_t SourceSize;
  std::size_t DestinationSize;
  TByteRule Byte;
};

const std::vector<std::string> kPartitionMasks = {"partition_fire",        "partition_autoarming",
                                                  "partition_24hours",     "partition_double_fire",
                                                  "partition_technol",     "partition_analog_fire"};

// A code digit of 0x00 or 0xFF counts as empty.
bool EmptyDigit(std::uint8_t b) { return b == 0x00 || b == 0xFF; }

const std::vector<TConversion>& Conversions() {
  using D = TDirection;
  // Built once and returned by reference, so ConversionFor can hand out pointers into it.
  static const std::vector<TConversion> rules = {
      // 16 partitions into 48.
      {D::Widening, kPartitionMasks, 2, 6, [](auto& s, auto&, std::size_t i) { return i < 2 ? s[i] : 0; }},
      {D::Widening, {"partition_name"}, 144, 432,
       [](auto& s, auto&, std::size_t i) { return i < 16 ? s[i] : (i >= 48 && i < 176) ? s[i - 32] : 0; }},
      {D::Widening, {"codes_mask"}, 4, 12, [](auto& s, auto&, std::size_t i) { return i < 4 ? s[i] : 0; }},
      {D::Widening, {"arm_codes"}, 256, 1152,
       [](auto& s, auto&, std::size_t i) -> std::optional<std::uint8_t> {
         const std::size_t code = i / 12, k = i % 12;
         // Example: i = 25 gives code 2, k 1, so byte s[17]; each 8-byte record is laid into the
         // first 8 bytes of a 12-byte slot, and the last 4 bytes are zero.
         if (code < 32) return k < 8 ? s[8 * code + k] : 0;
         return k < 6 ? 0xFF : 0;  // codes 33-96 are new: empty, no partitions
       }},
      {D::Widening, {"tm_keys"}, 768, 1152,
       [](auto& s, auto&, std::size_t i) { return i % 12 < 8 ? s[8 * (i / 12) + i % 12] : 0; }},
      {D::Widening, {"partition_delays"}, 32, 96,
       [](auto& s, auto&, std::size_t i) { return i < 16 ? s[i] : (i >= 48 && i < 64) ? s[i - 32] : 0; }},
      {D::Widening, {"inactive_autoarming"}, 4, 8, [](auto& s, auto&, std::size_t i) { return i < 4 ? s[i] : 0; }},
      {D::Widening, {"partial_arming", "partition_silent_alarm"}, 4, 7,
       [](auto& s, auto&, std::size_t i) { return i < 2 ? s[i] : i == 6 ? s[2] : 0; }},
      {D::Widening, {"passage_zone"}, 36, 294,
       [](auto& s, auto&, std::size_t i) -> std::optional<std::uint8_t> {
         if (i < 2) return s[i];
         if (i < 6) return 0;
         // 2 enable bytes and 16 two-byte groups widen to 6 enable bytes and 48 six-byte groups (6
         // + 288 = 294); i = 97 gives partition 15, k 1, so byte s[33].
         const std::size_t partition = (i - 6) / 6, k = (i - 6) % 6;
         return partition < 16 && k < 2 ? s[2 + 2 * partition + k] : 0;
       }},
      // 48 partitions into 16.
      {D::Narrowing, kPartitionMasks, 6, 2, [](auto& s, auto&, std::size_t i) { return s[i]; }},
      {D::Narrowing, {"partition_name"}, 432, 144,
       [](auto& s, auto&, std::size_t i) { return i < 16 ? s[i] : s[i + 32]; }},
      {D::Narrowing, {"codes_mask"}, 12, 4, [](auto& s, auto&, std::size_t i) { return s[i]; }},
      {D::Narrowing, {"arm_codes"}, 1152, 256,
       [](auto& s, auto&, std::size_t i) -> std::optional<std::uint8_t> {
         const std::size_t code = i / 8, k = i % 8;
         // Bytes 6 and 7 are copied straight from the first 8 bytes of the 12-byte slot; bytes
         // 8-11 are dropped.
         if (k >= 6) return s[12 * code + k];
         // Example: digits 81 82 00 84 give 81 82 FF FF, because for k = 3 the scan meets the
         // empty digit at d = 2.
         for (std::size_t d = 0; d <= k; ++d)
           if (EmptyDigit(s[12 * code + d])) return 0xFF;  // the code ends at its first empty digit
         return s[12 * code + k];
       }},
      {D::Narrowing, {"tm_keys"}, 1152, 768, [](auto& s, auto&, std::size_t i) { return s[12 * (i / 8) + i % 8]; }},
      {D::Narrowing, {"partition_delays"}, 96, 32,
       [](auto& s, auto&, std::size_t i) { return i < 16 ? s[i] : s[i + 32]; }},
      {D::Narrowing, {"inactive_autoarming"}, 8, 4, [](auto& s, auto&, std::size_t i) { return s[i]; }},
      {D::Narrowing, {"partial_arming", "partition_silent_alarm"}, 7, 4,
       [](auto& s, auto&, std::size_t i) -> std::optional<std::uint8_t> {
         if (i < 2) return s[i];
         if (i == 2) return s[6];
         // Byte 3 is open, since nothing in the wide record fills it.
         return std::nullopt;
       }},
      {D::Narrowing, {"passage_zone"}, 294, 36,
       [](auto& s, auto&, std::size_t i) -> std::optional<std::uint8_t> {
         if (i < 2) return s[i];
         // Byte i in 2-33 takes byte k = (i - 2) % 2 of the group for partition (i - 2) / 2; i =
         // 33 gives partition 15, k 1, so byte s[97].
         if (i < 34) return s[6 + 6 * ((i - 2) / 2) + (i - 2) % 2];
         return std::nullopt;
       }},
  };
  return rules;
}

// Only 16 into 48 widens and only 48 into 16 narrows; every other pairing, same generation
// included, converts nothing.
std::optional<TDirection> DirectionOf(TGeneration destination, TGeneration source) {
  if (destination == TGeneration::Partitions48 && source == TGeneration::Partitions16) return TDirection::Widening;
  if (destination == TGeneration::Partitions16 && source == TGeneration::Partitions48) return TDirection::Narrowing;
  return std::nullopt;
}

const TConversion* ConversionFor(std::optional<TDirection> direction, const std::string& name, std::size_t sourceSize,
                                 std::size_t destinationSize) {
  if (!direction) return nullptr;
  for (const TConversion& rule : Conversions())
    if (rule.Direction == *direction && rule.SourceSize == sourceSize && rule.DestinationSize == destinationSize &&
        std::find(rule.Names.begin(), rule.Names.end(), name) != rule.Names.end())
      return &rule;
  return nullptr;
}

TBytes ValueOf(const TConfigBlockBase& block) { return {block.CurrentValue().begin(), block.CurrentValue().end()}; }

// The descriptor says which firmware, and so which partition generation, a map is of.
bool KeepsItsValue(const TConfigBlockBase& block) { return block.Name() == "descriptor"; }

// Before the copy every destination byte differs from its factory value, from 0 and from
// 0xFF, so "left alone", "reset" and "cleared" are told apart.
void PrepareDestination(TSarvoMemoryMap& map) {
  for (const auto& block : map.Blocks()) {
    block->Modified = false;
    if (KeepsItsValue(*block)) continue;
    auto value = block->CurrentValue();
    for (std::size_t i = 0; i < value.size(); ++i)
      value[i] = block->FactoryValue()[i] == 0x11 ? 0x22 : 0x11;
  }
}

// Source bytes lie in 0x40-0xBF and differ from the destination's factory value of the
// same block, so a copied byte is told apart from a reset one. Partition numbers and code
// digits get the values their rules look at.
void PrepareSource(TSarvoMemoryMap& source, const TSarvoMemoryMap& destination) {
  for (const auto& block : source.Blocks()) {
    if (KeepsItsValue(*block)) continue;
    auto value = block->CurrentValue();
    const TConfigBlockBase* same = destination.Find(block->Name());
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Example: for "sos" (length 3), i = 0 gives 0x40 + 39 = 0x67 and i = 1 gives 0x6E; the name
      // length keeps equal-sized blocks from getting identical bytes.
      auto b = static_cast<std::uint8_t>(0x40 + (i * 7 + block->Name().size() * 13) % 0x80);
      // A byte that would equal the destination's factory byte is nudged up by one, so a reset
      // never looks like a copy.
      if (same && i < same->FactoryValue().size() && same->FactoryValue()[i] == b) ++b;
      value[i] = b;
    }
  }
  if (auto* assign = source.Find("rpd_assign"))
    for (std::size_t i = 0; i < assign->CurrentValue().size(); ++i) assign->CurrentValue()[i] = i % 60;
  if (auto* codes = source.Find("arm_codes"); codes && codes->Size() == 1152) {
    auto value = codes->CurrentValue();
    for (std::size_t code = 0; code < 32; ++code) {
      // Only a 1152-byte (48-partition) code table is marked. Codes with code % 3 == 0 get a 0xFF
      // digit and those with code % 3 == 1 get a 0x00 digit, at position code % 6; the rest keep
      // every digit. Example: code 4 gets 0x00 at digit 4, so digits 4 and 5 narrow to 0xFF.
      if (code % 3 == 0) value[12 * code + code % 6] = 0xFF;
      if (code % 3 == 1) value[12 * code + code % 6] = 0x00;
    }
  }
}

TBytes ResetToFactory(const TConfigBlockBase& block, TBytes value) {
  // Only blocks with factory access are reset; the others keep the value passed in.
  if (block.Access() & kAccessFactory) value = block.FactoryValue();
  return value;
}

struct TExpectedBlock {
  TBytes Value;
  std::vector<bool> Checked;  // bytes the rules say something about
  // Empty means the flag is not checked for this block.
  std::optional<bool> Modified;
};

struct TExpectation {
  std::vector<TExpectedBlock> Blocks;
  // The value CopyConfiguration should return; Converted holds keys such as "widening
  // passage_zone" for the coverage check.
  int Count = 0;
  std::set<std::string> Converted;
};

// What the rules of the copy make of each destination block.
TExpectation Expect(const TSarvoMemoryMap& destination, TGeneration destinationGeneration,
                    const TSarvoMemoryMap& source, TGeneration sourceGeneration) {
  const auto direction = DirectionOf(destinationGeneration, sourceGeneration);
  TExpectation expectation;
  // Expectations are pushed in destination block order, so CheckCopy can pair entry i with
  // destination[i].
  for (const auto& block : destination.Blocks()) {
    const std::string& name = block->Name();
    const TBytes before = ValueOf(*block);
    // Default: the block is unchanged, every byte is checked, and Modified must stay false.
    TExpectedBlock expected{before, std::vector<bool>(before.size(), true), false};
    const TConfigBlockBase* from = source.Find(name);
    // Device-owned blocks keep their value and are counted.
    if (kDeviceOwned.count(name)) {
      ++expectation.Count;
    } else if (!from) {
      expected.Value = ResetToFactory(*block, before);
      expected.Modified.reset();
    } else if (const TConversion* rule = ConversionFor(direction, name, from->Size(), block->Size())) {
      const TBytes s = ValueOf(*from);
      for (std::size_t i = 0; i < before.size(); ++i) {
        const auto byte = rule->Byte(s, before, i);
        expected.Checked[i] = byte.has_value();
        if (byte) expected.Value[i] = *byte;
      }
      // Widened records follow the Modified convention; narrowed ones leave the flag alone.
      expected.Modified = rule->Direction == TDirection::Widening && expected.Value != before;
      expectation.Converted.insert((rule->Direction == TDirection::Widening ? "widening " : "narrowing ") + name);
    } else if (from->Size() == block->Size()) {
      expected.Value = ValueOf(*from);
      // Narrowing clears partition numbers 17 to 48 in the copy; 0-16 and 49 and above pass
      // through.
      if (direction == TDirection::Narrowing && name == "rpd_assign")
        for (auto& partition : expected.Value)
          if (partition >= 17 && partition <= 48) partition = 0;  // partitions the destination lacks
      expected.Modified.reset();
      ++expectation.Count;
    } else {
      expected.Value = ResetToFactory(*block, before);
      expected.Modified.reset();
    }
    // Applied after every branch, so an output copied at the same size still counts but ends at
    // factory.
    if (kOutputs.count(name)) expected.Value = ResetToFactory(*block, expected.Value);
    expectation.Blocks.push_back(std::move(expected));
  }
  return expectation;
}

std::string FirstDifferences(const TBytes& expected, const std::vector<bool>& checked, const TBytes& actual) {
  std::ostringstream text;
  int shown = 0;
  // Reports at most four mismatches and skips open bytes; an empty result means the block matched.
  for (std::size_t i = 0; i < expected.size() && shown < 4; ++i)
    if (checked[i] && expected[i] != actual[i]) {
      text << " [" << i << "] " << int(actual[i]) << " expected " << int(expected[i]) << ";";
      ++shown;
    }
  return text.str();
}

// Copies `source` into `destination` after preparing both, and checks every block.
void CheckCopy(TSarvoMemoryMap& destination, TGeneration destinationGeneration, TSarvoMemoryMap& source,
               TGeneration sourceGeneration, std::set<std::string>& converted) {
  // Both maps must be prepared before Expect reads the destination's before-values, and Expect
  // must run before the copy overwrites them.
  PrepareDestination(destination);
  PrepareSource(source, destination);
  // Kept to prove that narrowing clears partitions only in the destination, not in the source.
  const TBytes sourceAssignment = source.Find("rpd_assign") ? ValueOf(source["rpd_assign"]) : TBytes{};
  const TExpectation expected = Expect(destination, destinationGeneration, source, sourceGeneration);

  const int carried = destination.CopyConfiguration(source);

  EXPECT_EQ(carried, expected.Count);
  for (int i = 0; i < destination.Count(); ++i) {
    const TConfigBlockBase& block = destination[i];
    const TExpectedBlock& want = expected.Blocks[static_cast<std::size_t>(i)];
    const std::string differences = FirstDifferences(want.Value, want.Checked, ValueOf(block));
    EXPECT_TRUE(differences.empty()) << block.Name() << ":" << differences;
    // Blocks whose flag was left open are not checked.
    if (want.Modified) {
      EXPECT_EQ(block.Modified, *want.Modified) << block.Name();
    }
  }
  if (!sourceAssignment.empty()) {
    EXPECT_EQ(ValueOf(source["rpd_assign"]), sourceAssignment) << "the source map stays as it was";
  }
  converted.insert(expected.Converted.begin(), expected.Converted.end());
}

void CheckPairs(const TDefinition* definitions, std::size_t count, std::set<std::string>& converted) {
  for (std::size_t d = 0; d < count; ++d)
    for (std::size_t s = 0; s < count; ++s) {
      if (d == s) continue;
      const TDefinition& to = definitions[d];
      const TDefinition& from = definitions[s];
      SCOPED_TRACE(std::string(from.File) + " into " + to.File);
      // Each pair loads fresh maps, because CheckCopy overwrites both of them.
      TSarvoMemoryMap destination(DataDir() / to.File);
      TSarvoMemoryMap source(DataDir() / from.File);
      CheckCopy(destination, to.Generation, source, from.Generation, converted);
    }
}

// A small panel definition of firmware 1.`minor`.0 holding the blocks given.
std::unique_ptr<TSarvoMemoryMap> InlinePanel(int minor, const std::string& blocks) {
  // The minor number is padded to two digits, so 7 becomes "07".
  const std::string descriptor = "3101650001" + std::string(minor < 10 ? "0" : "") + std::to_string(minor) + "000000";
  // A 64-byte map whose only fixed block is a read-only 9-byte descriptor at address 0; the
  // caller's blocks follow it.
  const std::string xml = "<map devprefix=\"T\" fwver=\"1." + std::to_string(minor) +
                          ".0\" size=\"64\" devtype=\"305\"><B name=\"descriptor\" access=\"r\"><ClassName>"
                          "TSarvoDescriptor</ClassName><Address>0</Address><Size>9</Size><FactoryValue type=\"binary\">" +
                          descriptor + "</FactoryValue></B>" + blocks + "</map>";
  return TSarvoMemoryMap::FromXmlText(xml, "inline.xml");
}

std::string MaskBlock(const std::string& name, const std::string& className, int size) {
  // A read-write-factory block at address 16 whose factory value is all zero: size 2 gives "0000".
  return "<B name=\"" + name + "\" access=\"rwf\"><ClassName>" + className + "</ClassName><Address>16</Address><Size>" +
         std::to_string(size) + "</Size><FactoryValue type=\"binary\">" + std::string(2 * size, '0') +
         "</FactoryValue></B>";
}

}  // namespace

TEST(ConfigurationCopyRules, EveryPairOfShippedDefinitionsFollowsTheRulesByteByByte) {
  std::set<std::string> converted;
  CheckPairs(kPanels, std::size(kPanels), converted);
  CheckPairs(kReceivers, std::size(kReceivers), converted);
  // No shipped 16-partition definition has a double-fire mask; a small one does.
  {
    SCOPED_TRACE("partition_double_fire");
    // The generations are passed to CheckCopy explicitly: minor 7 is treated as Partitions16 and
    // minor 9 as Partitions48.
    auto narrow = InlinePanel(7, MaskBlock("partition_double_fire", "Word", 2));
    auto wide = InlinePanel(9, MaskBlock("partition_double_fire", "TPartitions48", 6));
    CheckCopy(*wide, TGeneration::Partitions48, *narrow, TGeneration::Partitions16, converted);
    // Rebuilt because the first check prepared and overwrote both maps.
    narrow = InlinePanel(7, MaskBlock("partition_double_fire", "Word", 2));
    wide = InlinePanel(9, MaskBlock("partition_double_fire", "TPartitions48", 6));
    CheckCopy(*narrow, TGeneration::Partitions16, *wide, TGeneration::Partitions48, converted);
  }
  // Every conversion rule met a pair of shipped definitions that exercises it.
  for (const TConversion& rule : Conversions())
    for (const std::string& name : rule.Names) {
      // Keys have the same form as in Expect, so a rule no pair reached shows up here.
      const std::string key = (rule.Direction == TDirection::Widening ? "widening " : "narrowing ") + name;
      EXPECT_TRUE(converted.count(key)) << key << " was never applied";
    }
}
