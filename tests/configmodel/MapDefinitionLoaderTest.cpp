/*
 * Checks how XML memory-map definitions become TSarvoMemoryMap objects: access letters to masks,
 * root attributes, factory values of each value type, error texts, defaults for missing items and
 * how the text of an item is found. Definitions are built inline by the ConfigTest helpers.
 * ErrorOf reduces a failing load to the message of the TMapDefinitionError it throws. The last
 * tests check the block class registry, and how version numbers and the partition generation come
 * from a map's descriptor or, without one, from its fwver text.
 */
#include <gtest/gtest.h>

#include "configmodel/BlockClassRegistry.h"
#include "configmodel/MapDefinitionError.h"
#include "configmodel/MapDefinitionLoader.h"
#include "configmodel/MapVersion.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;
using ConfigTest::BlockXml;
using ConfigTest::MapFromBlocks;

namespace {

// Loads the blocks into a map of the given size and returns the error text, or "(no error)" when
// loading succeeds. Exceptions of any other type are not caught here, so they fail the test.
std::string ErrorOf(const std::string& blocks, int size = 64) {
  try {
    MapFromBlocks(blocks, size);
  } catch (const TMapDefinitionError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

// A letter counts wherever it stands and in either case. From the table, r is 1, w is 2, b is 4
// and f is 8, so "rwf" is 11. Every other character adds nothing, so "read-write" is still 3.
TEST(MapDefinitionLoader, AccessLettersAnywhereInAnyCase) {
  const struct { const char* text; std::uint32_t mask; } cases[] = {
      {"rwf", 11}, {"RWF", 11}, {"fwr", 11}, {"WR", 3}, {"b", 4}, {"xyz", 0}, {"", 0}, {"read-write", 3}};
  for (const auto& c : cases) EXPECT_EQ(TMapDefinitionLoader::AccessMask(c.text), c.mask) << c.text;
}

// The fixture's memory size of 4096 gives an image of that length and a header size of 4096.
// Blocks keep document order, the descriptor's minor number agrees with fwver 1.9.0, and the class
// TCodeMask96 has a 12-byte record.
TEST(MapDefinitionLoader, FixtureKeepsDocumentOrderAndRootAttributes) {
  auto map = ConfigTest::Map48();
  EXPECT_EQ(map->DevPrefix(), "QVM-M-e");
  EXPECT_EQ(map->FwVer(), "1.9.0");
  EXPECT_EQ(map->MemSize(), 4096);
  EXPECT_EQ(map->DevType(), 305);
  EXPECT_EQ(map->LastIndex(), -1);
  EXPECT_EQ(map->Image().Length(), 4096);
  EXPECT_EQ(map->Image().Header.HeaderSize, 4096u);
  ASSERT_GT(map->Count(), 3);
  EXPECT_EQ((*map)[0].Name(), "descriptor");  // the comment before it is not a block
  EXPECT_EQ((*map)[1].Name(), "user_pw");
  EXPECT_EQ(map->Image().Header.Descriptor.Minor(), 9);
  EXPECT_EQ((*map)["codes_mask"].ClassName(), "TCodeMask96");
  EXPECT_EQ((*map)["codes_mask"].RecordSize(), 12u);
}

// Word and dword factory values are stored low byte first, so 4660 (0x1234) becomes 34 12 and
// 4294967295 becomes four bytes of FF. Binary values are read as pairs of hex digits.
TEST(MapDefinitionLoader, FactoryValuesOfFourTypes) {
  auto map = MapFromBlocks(BlockXml("b", "Byte", 0, 1, "f", "byte", "200") +
                           BlockXml("w", "Word", 1, 2, "f", "word", "4660") +
                           BlockXml("d", "DWord", 3, 4, "f", "dword", "4294967295") +
                           BlockXml("x", "TSarvoPassword", 7, 6, "f", "binary", "0aFf") +
                           BlockXml("z", "TSarvoPassword", 13, 0, "f", "binary", "") +
                           BlockXml("h", "TSarvoPassword", 13, 6, "f", "binary", "01 02"));
  EXPECT_EQ((*map)["b"].FactoryValue(), (std::vector<std::uint8_t>{200}));
  EXPECT_EQ((*map)["w"].FactoryValue(), (std::vector<std::uint8_t>{0x34, 0x12}));
  EXPECT_EQ((*map)["d"].FactoryValue(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  // Fewer hex digits than the size fill only the leading bytes.
  EXPECT_EQ((*map)["x"].FactoryValue(), (std::vector<std::uint8_t>{0x0A, 0xFF, 0, 0, 0, 0}));
  EXPECT_TRUE((*map)["z"].FactoryValue().empty());
  // Conversion stops at the first character that is not a hex digit.
  EXPECT_EQ((*map)["h"].FactoryValue(), (std::vector<std::uint8_t>{0x01, 0, 0, 0, 0, 0}));
  // The current value is the factory value; the rest of the record keeps its initial fill.
  auto& x = map->Block<TSarvoPassword>("x");
  EXPECT_EQ(x.Value.U8(1), 0xFF);
  // With size 0 the factory value is empty, yet the record still exists and shows its initial fill
  // at byte 0.
  EXPECT_EQ(map->Block<TSarvoPassword>("z").Value.U8(0), 0xFF);
}

TEST(MapDefinitionLoader, ExactErrorTexts) {
  EXPECT_EQ(ErrorOf(BlockXml("a", "Byte", 0, 1, "r", "octal", "1")),
            "Error on parsing xml-definition of memory map: inline.xml");
  EXPECT_EQ(ErrorOf(BlockXml("a", "TNoSuchClass", 0, 1, "r", "byte", "1")),
            "Check source: class TNoSuchClass not found!");
}

// These cases only need their key phrase or the block name somewhere in the message. They cover a
// dword that ends past the 64-byte map (62 + 4 = 66), a size above the class's record size and a
// size below the width of a word or dword. They also cover a byte value out of range or not a
// number, a negative address and a block with no FactoryValue element.
TEST(MapDefinitionLoader, RejectsBadDefinitionsNamingTheBlock) {
  const struct { std::string blocks; const char* expected; } cases[] = {
      {BlockXml("past_end", "DWord", 62, 4, "r", "dword", "1"), "past_end"},
      {BlockXml("too_big", "Word", 0, 3, "r", "binary", ""), "exceeds the record size"},
      {BlockXml("narrow", "Word", 0, 1, "r", "word", "1"), "smaller than its word"},
      {BlockXml("narrow_d", "DWord", 0, 2, "r", "dword", "1"), "narrow_d"},
      {BlockXml("range", "Byte", 0, 1, "r", "byte", "256"), "not a byte value"},
      {BlockXml("text", "Byte", 0, 1, "r", "byte", "x1"), "not a byte value"},
      {BlockXml("neg", "Byte", -1, 1, "r", "byte", "1"), "neg"},
      {"<B name=\"nofv\"><ClassName>Byte</ClassName><Size>1</Size></B>", "FactoryValue element is missing"},
  };
  // ErrorOf runs a second time on failure so that the whole message appears in the test output.
  for (const auto& c : cases) EXPECT_NE(ErrorOf(c.blocks).find(c.expected), std::string::npos) << ErrorOf(c.blocks);
}

// A missing devprefix, a size that is not an integer, too large or negative, text that is not XML,
// empty text and a file that does not exist all throw TMapDefinitionError instead of yielding a
// map.
TEST(MapDefinitionLoader, RejectsBadRootsAndDocuments) {
  const char* documents[] = {
      "<map fwver=\"1\" size=\"4\" devtype=\"305\"/>",                     // devprefix missing
      "<map devprefix=\"T\" fwver=\"1\" size=\"big\" devtype=\"305\"/>",     // size not an integer
      "<map devprefix=\"T\" fwver=\"1\" size=\"4294967296\" devtype=\"1\"/>",  // 4 GB: refused, not allocated
      "<map devprefix=\"T\" fwver=\"1\" size=\"-4\" devtype=\"1\"/>",
      "<map devprefix=\"T\"",                                                 // not XML
      "",
  };
  for (const char* xml : documents)
    EXPECT_THROW(TSarvoMemoryMap::FromXmlText(xml, "bad.xml"), TMapDefinitionError) << xml;
  EXPECT_THROW(TSarvoMemoryMap(ConfigTest::FixtureDir() / "absent.xml"), TMapDefinitionError);
}

// An address that is not a number reads as 0. A missing name, access or table number takes an
// empty or zero value.
TEST(MapDefinitionLoader, MissingItemsTakeDefaults) {
  auto map = ConfigTest::MapFromBlocks(
      "<B><ClassName>Byte</ClassName><Address>zz</Address><Size>1</Size><FactoryValue type=\"byte\">9"
      "</FactoryValue></B>");
  const auto& block = (*map)[0];
  EXPECT_EQ(block.Name(), "");
  EXPECT_EQ(block.Address(), 0);
  EXPECT_EQ(block.Access(), 0u);
  EXPECT_EQ(block.TableNum(), 0);
  // No access: the block takes no part in the image.
  map->BuildImage();
  // Access 0 keeps the factory value 9 out of the built image, so byte 0 stays 0.
  EXPECT_EQ(map->Image().Data()[0], 0);
}

// Each item is the text of the first child of its name, however the text is written:
// around comments, in a CDATA section, padded with blanks, or with a later duplicate.
TEST(MapDefinitionLoader, ItemTextsAsTheFirstChildOfTheirNameHoldsThem) {
  // In block a, the name "a" wins over "second" and Size 1 wins over Size 9, and the table number
  // written across line breaks still reads as 12. In block b, the binary value is read with its
  // surrounding line breaks dropped and with hex digits in either case.
  auto map = MapFromBlocks(
      "<B access=\"rw\" name=\"a\" name=\"second\"><ClassName><!-- c -->Byte</ClassName>"
      "<Description><![CDATA[a<b]]></Description><Address> 3 </Address><Size>1</Size><Size>9</Size>"
      "<TableNum>\n  12\n</TableNum><FactoryValue type=\"byte\"><!--x-->7</FactoryValue></B>"
      "<B name=\"b\" access=\"r\"><ClassName>TSarvoPassword</ClassName><Address>4</Address><Size>3</Size>"
      "<Description>   </Description><FactoryValue type=\"binary\">\n  a1B2c3\n</FactoryValue></B>");
  const auto& a = (*map)["a"];
  EXPECT_EQ(a.ClassName(), "Byte");
  EXPECT_EQ(a.Description(), "a<b");
  EXPECT_EQ(a.Address(), 3);
  EXPECT_EQ(a.Size(), 1);
  EXPECT_EQ(a.TableNum(), 12);
  EXPECT_EQ(a.Access(), 3u);
  EXPECT_EQ(a.FactoryValue(), (std::vector<std::uint8_t>{7}));
  const auto& b = (*map)["b"];
  EXPECT_EQ(b.Description(), "");  // blanks alone are no text
  EXPECT_EQ(b.FactoryValue(), (std::vector<std::uint8_t>{0xA1, 0xB2, 0xC3}));
}

// The registry holds 67 names, and TCodeMask96 and TKeyMask create objects of the same dynamic
// type. Names match case-sensitively, and a name that does not match gives record size 0. Each
// created record starts with its class's own fill, as the byte checks show.
TEST(MapDefinitionLoader, RegistryHoldsSixtySevenNamesWithTwoSpellingsOfTheKeyMask) {
  const auto names = TBlockClassRegistry::ClassNames();
  EXPECT_EQ(names.size(), 67u);
  EXPECT_EQ(TBlockClassRegistry::RecordSize("TCodeMask96"), 12u);
  EXPECT_EQ(typeid(*TBlockClassRegistry::Create("TCodeMask96")), typeid(*TBlockClassRegistry::Create("TKeyMask")));
  EXPECT_EQ(TBlockClassRegistry::RecordSize("TEventlogData"), 15984u);
  EXPECT_EQ(TBlockClassRegistry::RecordSize("tkeymask"), 0u);  // case-sensitive
  // Initial fills.
  EXPECT_EQ(TBlockClassRegistry::Create("TArmDisarmCodes48")->ValueBytes()[5], 0xFF);
  EXPECT_EQ(TBlockClassRegistry::Create("TArmDisarmCodes48")->ValueBytes()[6], 0x00);
  EXPECT_EQ(TBlockClassRegistry::Create("TQvCodes")->ValueBytes()[191], 0xFF);
  EXPECT_EQ(TBlockClassRegistry::Create("TTouchMemoryKeys")->ValueBytes()[0], 0x00);
}

// When a map has a descriptor, its version and variant word come from it. The Map48 and Map16
// fixtures each report their partition generation.
TEST(MapVersion, FromDescriptorOrFwVer) {
  auto map = ConfigTest::Map48();
  EXPECT_EQ(VersionMajor(*map), 1);
  EXPECT_EQ(VersionMinor(*map), 9);
  EXPECT_EQ(VersionBuild(*map), 0);
  EXPECT_EQ(VariantWord(*map), 0x0065);
  EXPECT_TRUE(IsPartitions48(*map));
  EXPECT_TRUE(IsPartitions16(*ConfigTest::Map16()));

  // Without a descriptor the numbers come from fwver. Three parts give major, minor and build. Two
  // parts give minor and build with major 0. One part is the minor alone, and text that is not
  // numeric gives zeros.
  const struct { const char* fwver; int major, minor, build; } cases[] = {
      {"2.15", 0, 2, 15}, {"3.12.4", 3, 12, 4}, {"7", 0, 7, 0}, {"x.y.z", 0, 0, 0}};
  for (const auto& c : cases) {
    auto plain = MapFromBlocks("", 4, c.fwver);
    EXPECT_EQ(VersionMajor(*plain), c.major) << c.fwver;
    EXPECT_EQ(VersionMinor(*plain), c.minor) << c.fwver;
    EXPECT_EQ(VersionBuild(*plain), c.build) << c.fwver;
    EXPECT_EQ(VariantWord(*plain), 0);
    // GetDescriptor returns false for a map without a descriptor and leaves the caller's
    // descriptor unchanged; device type 77 is the marker that shows this.
    TSarvoDescriptor untouched;
    untouched.SetDeviceType(77);
    EXPECT_FALSE(GetDescriptor(*plain, untouched));
    EXPECT_EQ(untouched.DeviceType(), 77);
  }
}

// The 48-partition layout begins at 1.8 on system 1 and at 3.12 on system 3, and earlier minors
// are 16-partition. System 5 has neither.
TEST(MapVersion, PartitionGenerations) {
  EXPECT_EQ(PartitionGeneration(1, 8), TPartitionGeneration::Partitions48);
  EXPECT_EQ(PartitionGeneration(1, 7), TPartitionGeneration::Partitions16);
  EXPECT_EQ(PartitionGeneration(3, 12), TPartitionGeneration::Partitions48);
  EXPECT_EQ(PartitionGeneration(3, 11), TPartitionGeneration::Partitions16);
  EXPECT_EQ(PartitionGeneration(5, 1), TPartitionGeneration::None);
}
