/*
 * Checks TMapDefinitionReader, the own reader of definition text, against the pugixml path of
 * TMapDefinitionLoader::ReadWithPugixml. Every shipped and fixture definition must be taken by the
 * own reader and give the same root values and blocks as pugixml. Loading it from the file must
 * also give the same map as loading through pugixml. Unusual but well-formed texts may be declined
 * by the own reader, and malformed texts must be declined by both, with the loader's message
 * starting with a fixed prefix. ExpectReadAlike holds the rule every case shares: whatever the own
 * reader returns must equal pugixml's reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "configmodel/MapDefinitionError.h"
#include "configmodel/MapDefinitionLoader.h"
#include "configmodel/MapDefinitionReader.h"
#include "configmodel/SarvoMemoryMap.h"
#include "ConfigTestSupport.h"

namespace SarvoMap {

// Lets gtest print a TDefinitionBlock field by field when two blocks differ. It sits in SarvoMap
// so that argument-dependent lookup finds it.
void PrintTo(const TDefinitionBlock& b, std::ostream* out) {
  *out << "{name=" << b.Name << " access=" << b.Access << " class=" << b.ClassName << " address=" << b.Address
       << " size=" << b.Size << " table=" << b.TableNum << " factory(" << b.HasFactoryValue << "," << b.FactoryType
       << ")=" << b.FactoryValue << " description=" << b.Description << "}";
}

}  // namespace SarvoMap

using namespace SarvoMap;

namespace {

// Reads the whole file as raw bytes, without line-ending translation. A file that cannot be opened
// gives an empty string.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every memory-map definition; the folders hold other XML files as well.
std::vector<std::filesystem::path> AllDefinitions() {
  // Searches the drv_base data folder and the fixture folder for .xml files whose text contains
  // "<memorymap". Directory order is unspecified, and no test depends on it.
  std::vector<std::filesystem::path> files;
  for (const auto& folder : {std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base", ConfigTest::FixtureDir()})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".xml" && FileText(entry.path()).find("<memorymap") != std::string::npos)
        files.push_back(entry.path());
  return files;
}

// The same definition with a carriage return ahead of the root element: pugixml
// reads it alike, the own reader leaves it to pugixml.
std::string ForPugixml(const std::string& xml) {
  // Every text passed here comes from AllDefinitions and so contains "<memorymap". Without it,
  // find returns npos and substr(npos) throws std::out_of_range.
  const std::size_t root = xml.find("<memorymap");
  return xml.substr(0, root) + "\r\n" + xml.substr(root);
}

// Compares root attributes first, then each block in index order, including its current value
// bytes. The block counts are asserted equal beforehand so that indexing stays inside both maps.
void ExpectSameBlocks(const TSarvoMemoryMap& expected, const TSarvoMemoryMap& actual, const std::string& what) {
  EXPECT_EQ(expected.DevPrefix(), actual.DevPrefix()) << what;
  EXPECT_EQ(expected.FwVer(), actual.FwVer()) << what;
  EXPECT_EQ(expected.MemSize(), actual.MemSize()) << what;
  EXPECT_EQ(expected.DevType(), actual.DevType()) << what;
  ASSERT_EQ(expected.Count(), actual.Count()) << what;
  for (int i = 0; i < expected.Count(); ++i) {
    const auto& e = expected[i];
    const auto& a = actual[i];
    const std::string where = what + " block " + std::to_string(i) + " " + e.Name();
    EXPECT_EQ(e.Name(), a.Name()) << where;
    EXPECT_EQ(e.ClassName(), a.ClassName()) << where;
    EXPECT_EQ(e.Address(), a.Address()) << where;
    EXPECT_EQ(e.Size(), a.Size()) << where;
    EXPECT_EQ(e.Access(), a.Access()) << where;
    EXPECT_EQ(e.TableNum(), a.TableNum()) << where;
    EXPECT_EQ(e.Description(), a.Description()) << where;
    EXPECT_EQ(e.FactoryValue(), a.FactoryValue()) << where;
    const auto eBytes = e.ValueBytes();
    const auto aBytes = a.ValueBytes();
    EXPECT_TRUE(std::equal(eBytes.begin(), eBytes.end(), aBytes.begin(), aBytes.end())) << where;
  }
}

// What the own reader takes, pugixml must take and read the same; what pugixml
// refuses, the own reader must leave to it.
void ExpectReadAlike(const std::string& xml) {
  // The own reader's result tests false when it declines a text, and only a result it does return
  // is compared with pugixml's.
  const auto own = TMapDefinitionReader::Read(xml);
  pugi::xml_document document;
  // If pugixml refuses the text, the loader throws TMapDefinitionError, and the own reader must
  // have declined it too. If pugixml accepts it, a declined own result passes without comparison.
  try {
    const TMapDefinitionText theirs = TMapDefinitionLoader::ReadWithPugixml(document, xml, "case.xml");
    if (own) {
      EXPECT_EQ(*own, theirs) << xml;
    }
  } catch (const TMapDefinitionError& e) {
    EXPECT_FALSE(own) << "the own reader took what pugixml refuses (" << e.what() << "): " << xml;
  }
}

std::string Definition(const std::string& blocks) { return ConfigTest::DefinitionXml(blocks); }

// One ordinary readable block from which many of the cases are built.
const std::string kBlock = ConfigTest::BlockXml("a", "Byte", 0, 1, "rw", "byte", "7");

}  // namespace

// Each definition is checked twice. First the own reader's text is compared with pugixml's, field
// by field. Then the map loaded from the file is compared with one loaded through pugixml, which
// the extra carriage return from ForPugixml forces.
TEST(MapDefinitionReader, EveryShippedAndFixtureDefinitionReadsAsPugixmlReadsIt) {
  const auto files = AllDefinitions();
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    const std::string xml = FileText(path);
    const auto own = TMapDefinitionReader::Read(xml);
    ASSERT_TRUE(own) << path << " is left to pugixml, which is slower";
    pugi::xml_document document;
    const TMapDefinitionText theirs = TMapDefinitionLoader::ReadWithPugixml(document, xml, path.string());
    EXPECT_EQ(own->DevPrefix, theirs.DevPrefix) << path;
    EXPECT_EQ(own->FwVer, theirs.FwVer) << path;
    EXPECT_EQ(own->Size, theirs.Size) << path;
    EXPECT_EQ(own->DevType, theirs.DevType) << path;
    ASSERT_EQ(own->Blocks.size(), theirs.Blocks.size()) << path;
    for (std::size_t i = 0; i < own->Blocks.size(); ++i) EXPECT_EQ(own->Blocks[i], theirs.Blocks[i]) << path;

    const TSarvoMemoryMap fromFile(path);
    const auto byPugixml = TSarvoMemoryMap::FromXmlText(ForPugixml(xml), path.string());
    // This shows the second map really came through pugixml, so the comparison below is between
    // the two readers.
    ASSERT_FALSE(TMapDefinitionReader::Read(ForPugixml(xml)));
    ExpectSameBlocks(*byPugixml, fromFile, path.string());
  }
}

// The first group must be taken by the own reader. It holds a declaration, comments, single
// quotes, blanks around attributes and tag names, empty and repeated items, unknown elements and a
// root with no blocks. The second group need only agree with pugixml. It holds entities, CDATA, a
// tab and markup inside attribute values, duplicate attributes, mixed content, a processing
// instruction, two roots, trailing text, a DOCTYPE, leading bytes before the root and names with
// bytes above 0x7F.
TEST(MapDefinitionReader, UnusualButWellFormedTextsReadAsPugixmlReadsThem) {
  const std::string plain[] = {
      Definition(kBlock),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->" + Definition(kBlock) + "\n<!-- end -->\n",
      "<?xml version=\"1.0\"?>" + Definition("<B name='a' access = \"rw\" ><!-- x --><ClassName >Byte</ClassName >"
                                           "<Address>0</Address><Size>1</Size><FactoryValue type='byte'>7"
                                           "</FactoryValue><Description>  </Description></B>"),
      Definition("<B name=\"a\"><Description/><ClassName>Byte</ClassName><Address> 0 </Address><Size>1</Size>"
                 "<FactoryValue type=\"byte\">7</FactoryValue><Address>5</Address><Other x=\"1\">y</Other></B>"),
      Definition("<B name=\"a\"><Description>\v</Description></B>"),
      "<map devprefix=\"T\"/>",
  };
  for (const auto& xml : plain) {
    EXPECT_TRUE(TMapDefinitionReader::Read(xml)) << xml;
    ExpectReadAlike(xml);
  }
  const std::string unusual[] = {
      "<?xml version='1.0' encoding='latin1'?>" + Definition(kBlock),
      Definition("<B name=\"a\"><Description>A &amp; B</Description></B>"),
      Definition("<B name=\"a\"><Description><![CDATA[x]]></Description></B>"),
      Definition("<B name=\"a&#65;\"/>"),
      Definition("<B name=\"a\tb\"/>"),
      Definition("<B name=\"a<b\"/>"),
      Definition("<B name=\"a\" name=\"b\"/>"),
      Definition("<B name=\"a\"><Size><x/>1</Size></B>"),
      Definition("<B name=\"a\">text<Size>1</Size></B>"),
      Definition("<B name=\"a\"><Size>1<!--c-->2</Size></B>"),
      Definition("<B/><?pi x?>"),
      Definition(kBlock) + Definition(kBlock),
      Definition(kBlock) + "trailing text",
      "<!DOCTYPE map>" + Definition(kBlock),
      "\xEF\xBB\xBF" + Definition(kBlock),
      Definition("<B name=\"\xC3\xA9\"/><\xC3\xA9/>"),
  };
  for (const auto& xml : unusual) ExpectReadAlike(xml);
}

TEST(MapDefinitionReader, MalformedTextsAreRefusedWithPugixmlsMessage) {
  // The last case gets an explicit length of 60 so that its zero byte and the closing tag stay
  // inside the string.
  const std::string cases[] = {
      "",
      "   ",
      "<?xml version=\"1.0\"?>",
      "<map devprefix=\"T\" fwver=\"1\" size=\"64\" devtype=\"305\">",
      Definition("<B name=\"a\"><Size>1</Sise></B>"),
      Definition("<B name=\"a\"><Size>1</Size></C>"),
      Definition("<B name=\"a></B>"),
      Definition("<B name></B>"),
      Definition("<B name=\"a\"access=\"r\"></B>"),
      Definition("<B name=\"a\"><!-- open </B>"),
      Definition("<B name=\"a\"><Size>1</Size ") ,
      Definition("<1B/>"),
      Definition("<B / >"),
      std::string("<map devprefix=\"T\" fwver=\"1\" size=\"64\" devtype=\"305\">\0</map>", 60),
  };
  // Every case must be declined by the own reader and make the loader throw, and pugixml must
  // refuse it as well.
  for (const auto& xml : cases) {
    EXPECT_FALSE(TMapDefinitionReader::Read(xml)) << xml;
    try {
      TSarvoMemoryMap::FromXmlText(xml, "bad.xml");
      ADD_FAILURE() << "accepted: " << xml;
    } catch (const TMapDefinitionError& e) {
      // rfind starting at position 0 can only match at the start, so this checks that the message
      // begins with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("Cannot read memory map definition bad.xml: ", 0), 0u) << e.what();
    }
    ExpectReadAlike(xml);
  }
}
