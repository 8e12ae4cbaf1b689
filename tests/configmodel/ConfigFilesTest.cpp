/*
 * Checks saving and reopening of configuration files. The tests round-trip two fixture maps
 * through the Binary, Text and Third formats and pin down the exact bytes each format writes. They
 * also feed malformed files to LoadFromFile and expect a refusal, a given error substring and an
 * untouched image. Further tests call the parsers directly on byte spans, read legacy .cfg files,
 * check that a save replaces the old file whole, and apply the fixups an opened map gets. Open
 * follows the full path: image, then the catalogue's map for its descriptor, then values.
 */
#include <gtest/gtest.h>

#include "configmodel/ConfigFileReader.h"
#include "configmodel/ConfigFileError.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/OpenedFileFixups.h"
#include "ConfigTestSupport.h"

using namespace SarvoMap;

namespace {

// Puts a recognisable value into every block that a file carries.
void Scribble(TSarvoMemoryMap& map) {
  // System blocks keep their loaded values. Other bytes become (i * 7 + address) cut to a byte, so
  // a block at address 19 gets 19, 26, 33 and so on, and neighbouring blocks differ.
  for (const auto& block : map.Blocks()) {
    if (TSarvoMemoryMap::IsSystemBlock(block->Name())) continue;
    auto value = block->CurrentValue();
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>(i * 7 + block->Address());
  }
}

// One vector per block, in the order Blocks() yields; the round-trip test indexes it with the same
// i it uses for (*map)[i].
std::vector<std::vector<std::uint8_t>> Values(const TSarvoMemoryMap& map) {
  std::vector<std::vector<std::uint8_t>> values;
  for (const auto& block : map.Blocks())
    values.emplace_back(block->CurrentValue().begin(), block->CurrentValue().end());
  return values;
}

// Every value gets its own CR LF line, so {1, 2} becomes "1\r\n2\r\n".
std::string DecimalLines(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + "\r\n";
  return text;
}

// Opens a file the way the main window does: image, catalogue, map, values.
std::unique_ptr<TSarvoMemoryMap> Open(const std::filesystem::path& path, TConfigFileFormat format) {
  TSarvoMemoryMapImage image;
  // Null on any of three failures: the image does not load, the catalogue in the fixture folder
  // has no map for the descriptor read, or that map rejects the image.
  if (!image.LoadFromFile(path, format)) return nullptr;
  auto map = TMapCatalogue(ConfigTest::FixtureDir()).FindMapFile(image.Header.Descriptor);
  if (!map || !map->LoadFromImage(image)) return nullptr;
  return map;
}

}  // namespace

TEST(ConfigFiles, RoundTripInEverySaveFormat) {
  ConfigTest::ScratchDir dir;
  const struct { const char* file; TConfigFileFormat save; TConfigFileFormat open; } cases[] = {
      {"a.rcfg", TConfigFileFormat::Binary, TConfigFileFormat::Binary},
      {"a.tcfg", TConfigFileFormat::Text, TConfigFileFormat::Text},
      {"a.xcfg", TConfigFileFormat::Third, TConfigFileFormat::Third},
  };
  for (const char* fixture : {"305_e_1_7_0.xml", "305_e_1_9_0.xml"}) {
    for (const auto& c : cases) {
      auto map = ConfigTest::LoadFixture(fixture);
      Scribble(*map);
      // On failure the message comes from the map's image, where the error text is kept.
      ASSERT_TRUE(map->SaveToFile(dir / c.file, c.save)) << map->Image().LastFileError();
      auto opened = Open(dir / c.file, c.open);
      ASSERT_TRUE(opened) << fixture << " " << c.file;
      // Blocks without access are not in files; everything else comes back.
      for (int i = 0; i < map->Count(); ++i) {
        const auto& block = (*map)[i];
        // System blocks with nonzero access are still compared; they were not scribbled, so they
        // must come back with their loaded values.
        if (block.Access() == 0) continue;
        EXPECT_EQ(Values(*opened)[i], Values(*map)[i]) << fixture << " " << c.file << " " << block.Name();
      }
    }
  }
}

TEST(ConfigFiles, BinaryLayoutIsHeaderThenMemory) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  ASSERT_TRUE(map->SaveToFile(dir / "b.rcfg", TConfigFileFormat::Binary));
  const std::string bytes = ConfigTest::ReadFile(dir / "b.rcfg");
  // 13 header bytes, then 4096 bytes of memory, and nothing after.
  ASSERT_EQ(bytes.size(), 13u + 4096u);
  EXPECT_EQ(bytes.substr(0, 13), std::string("\x31\x01\x65\x00\x01\x07\x00\x00\x00\x00\x10\x00\x00", 13));
  // Memory starts after the 13-byte header, so address 19 sits at offset 32. 0x81 is the first
  // byte of the user_pw value 818283FFFFFF that the XML test expects.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[13 + 19]), 0x81);  // user_pw at address 19
}

TEST(ConfigFiles, TextLinesAreDecimalWithCrLf) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  ASSERT_TRUE(map->SaveToFile(dir / "t.tcfg", TConfigFileFormat::Text));
  const std::string text = ConfigTest::ReadFile(dir / "t.tcfg");
  // The first four bytes are zero; each is written as "0" plus CR LF, which takes exactly 12
  // characters.
  EXPECT_EQ(text.substr(0, 12), "0\r\n0\r\n0\r\n0\r\n");
  // These are the user_pw bytes 0x81, 0x82, 0x83 and 0xFF in decimal, one line each in memory
  // order.
  EXPECT_NE(text.find("\r\n129\r\n130\r\n131\r\n255\r\n"), std::string::npos);
}

TEST(ConfigFiles, XmlFileIsReadable) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  ASSERT_TRUE(map->SaveToFile(dir / "x.xcfg", TConfigFileFormat::Third));
  const std::string xml = ConfigTest::ReadFile(dir / "x.xcfg");
  // Values are written as two upper-case hex digits per byte; on a mismatch the first 800
  // characters are printed.
  EXPECT_NE(xml.find("<Block name=\"user_pw\" class=\"TSarvoPassword\" address=\"19\" size=\"6\" access=\"11\">"
                     "818283FFFFFF</Block>"),
            std::string::npos)
      << xml.substr(0, 800);
  // Saving the image alone in XML cannot name the blocks: it fails instead of writing nothing.
  EXPECT_FALSE(map->Image().SaveToFile(dir / "y.xcfg", TConfigFileFormat::Third));
  // The failed save must not leave even an empty file at the path.
  EXPECT_FALSE(std::filesystem::exists(dir / "y.xcfg"));
}

TEST(ConfigFiles, BadFilesAreRejectedAndLeaveTheImageAlone) {
  ConfigTest::ScratchDir dir;
  // The two headers differ only in their last four bytes, and with the same three trailing bytes
  // the huge and short cases expect different errors.
  const std::string header4G("\x31\x01\x65\x00\x01\x07\x00\x00\x00\xFF\xFF\xFF\xFF", 13);
  const std::string headerLong("\x31\x01\x65\x00\x01\x07\x00\x00\x00\x10\x00\x00\x00", 13);
  // Each case gives the content, the format to read it with and a substring the error must hold;
  // the format comes from this field, not from the file's extension.
  const struct { const char* name; std::string content; TConfigFileFormat format; const char* why; } cases[] = {
      {"huge.rcfg", header4G + "abc", TConfigFileFormat::Binary, "more than any"},
      {"short.rcfg", headerLong + "abc", TConfigFileFormat::Binary, "file holds 3"},
      {"tiny.rcfg", "abc", TConfigFileFormat::Binary, "13-byte header"},
      {"word.cfg1", "1\r\n2\r\nthree\r\n", TConfigFileFormat::Text, "Line 3"},
      {"big.cfg1", "1\r\n256\r\n", TConfigFileFormat::Text, "Line 2"},
      {"blank.cfg1", "1\r\n\r\n2\r\n", TConfigFileFormat::Text, "Line 2"},
      {"empty.cfg1", "", TConfigFileFormat::Text, "no values"},
      {"few.cfg1", DecimalLines({0, 0, 3, 4}), TConfigFileFormat::Text, "2733 expected"},
      {"nodesc.cfg1", DecimalLines({0, 0, 0, 4}), TConfigFileFormat::Text, "descriptor"},
      {"panel.cfg", "1\r\n", TConfigFileFormat::Third, "too short"},
      {"rtr.cfg", std::string("\n\n"), TConfigFileFormat::Third, "Line 1"},
      {"bad.xcfg", "<KelmoConfiguration format=\"1\" size=\"99999999999\"/>", TConfigFileFormat::Third, "size"},
      {"bad2.xcfg", "<KelmoConfiguration format=\"1\" size=\"16\"><Descriptor>00</Descriptor></KelmoConfiguration>",
       TConfigFileFormat::Third, "9 bytes"},
      {"bad3.xcfg",
       "<KelmoConfiguration format=\"1\" size=\"16\"><Descriptor>000000000000000000</Descriptor>"
       "<Block name=\"q\" address=\"10\" size=\"8\" access=\"3\">00</Block></KelmoConfiguration>",
       TConfigFileFormat::Third, "size"},
      {"bad4.xcfg", "<KelmoConfiguration", TConfigFileFormat::Third, "XML"},
  };
  for (const auto& c : cases) {
    ConfigTest::WriteFile(dir / c.name, c.content);
    TSarvoMemoryMapImage image;
    // A length of 5 with 42 at the start makes any change by a failed load visible in the last two
    // checks.
    image.SetLength(5);
    image.Data()[0] = 42;
    EXPECT_FALSE(image.LoadFromFile(dir / c.name, c.format)) << c.name;
    EXPECT_NE(image.LastFileError().find(c.why), std::string::npos) << c.name << ": " << image.LastFileError();
    EXPECT_EQ(image.Length(), 5) << c.name;
    EXPECT_EQ(image.Data()[0], 42) << c.name;
  }
  TSarvoMemoryMapImage image;
  // A file that does not exist is refused as well; only the result is checked here.
  EXPECT_FALSE(image.LoadFromFile(dir / "absent.rcfg", TConfigFileFormat::Binary));
}

TEST(ConfigFiles, BinaryIgnoresBytesBeyondTheAnnouncedLength) {
  // After the 13-byte header come the bytes 5, 6 and 7. An announced length of 2 keeps 5 and 6 and
  // drops 7, which the two checks confirm.
  const std::string file = std::string("\x12\x00\x00\x64\x0A\x04\x00\x00\x00\x02\x00\x00\x00", 13) + "\x05\x06\x07";
  const auto image = TConfigFileReader::ParseBinary(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  EXPECT_EQ(image.Length(), 2);
  EXPECT_EQ(image.Data()[1], 6);
}

TEST(ConfigFiles, TextFormsAndTheirDescriptors) {
  std::vector<int> lines(2800, 0);
  lines[2] = 3;
  lines[2732] = 9;
  lines[2733] = 8;  // beyond the part older files hold: a longer file carries it too
  for (int i = 0; i < 9; ++i) lines[10 + i] = 0x40 + i;
  const std::string text = DecimalLines(lines);
  auto image = TConfigFileReader::ParseText(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // The image takes the full 22000 bytes, while CarriedLength records the 2800 the file held;
  // memory past that stays zero.
  EXPECT_EQ(image.Length(), 22000);
  EXPECT_EQ(image.Header.HeaderSize, 22000u);
  EXPECT_EQ(image.CarriedLength(), 2800);
  EXPECT_EQ(image.Data()[2732], 9);
  EXPECT_EQ(image.Data()[2733], 8);
  EXPECT_EQ(image.Data()[2800], 0);
  EXPECT_EQ(image.Header.Descriptor.U8(0), 0x40);
  EXPECT_EQ(image.Header.Descriptor.U8(8), 0x48);

  // Cut to 2733 lines, the file still yields a 22000-byte image, now with CarriedLength 2733 and
  // the last carried value at 2732 intact.
  lines.resize(2733);  // an older file of the same panel
  const std::string older = DecimalLines(lines);
  image = TConfigFileReader::ParseText(std::span(reinterpret_cast<const std::uint8_t*>(older.data()), older.size()));
  EXPECT_EQ(image.Length(), 22000);
  EXPECT_EQ(image.CarriedLength(), 2733);
  EXPECT_EQ(image.Data()[2732], 9);

  // This four-line file is accepted as a 4-byte image, while {0, 0, 3, 4} and {0, 0, 0, 4} are
  // refused in the bad-file test, so the values at positions 2 and 3 decide which text form
  // applies.
  const std::string qv = DecimalLines({0, 0, 5, 1});
  image = TConfigFileReader::ParseText(std::span(reinterpret_cast<const std::uint8_t*>(qv.data()), qv.size()));
  EXPECT_EQ(image.Length(), 4);
  EXPECT_EQ(image.Header.Descriptor.DeviceType(), 305);
  EXPECT_EQ(image.Header.Descriptor.VariantWord(), 'e' | ('D' << 8));
  EXPECT_EQ(image.Header.Descriptor.VersionText(), "ev5.6.0");
}

TEST(ConfigFiles, LegacyPanelAndRadioDeviceFiles) {
  ConfigTest::ScratchDir dir;
  // Read with the Third format, this file becomes a 2048-byte image with its three values from
  // address 1792 on, zero at address 0, and a descriptor for device type 18, version 10.4.
  ConfigTest::WriteFile(dir / "MyRTR_old.cfg", DecimalLines({1, 2, 3}));
  TSarvoMemoryMapImage radio;
  ASSERT_TRUE(radio.LoadFromFile(dir / "MyRTR_old.cfg", TConfigFileFormat::Third)) << radio.LastFileError();
  EXPECT_EQ(radio.Length(), 2048);
  EXPECT_EQ(radio.Data()[1792], 1);
  EXPECT_EQ(radio.Data()[1794], 3);
  EXPECT_EQ(radio.Data()[0], 0);
  EXPECT_EQ(radio.Header.Descriptor.DeviceType(), 18);
  EXPECT_EQ(radio.Header.Descriptor.Major(), 10);
  EXPECT_EQ(radio.Header.Descriptor.Minor(), 4);

  ConfigTest::WriteFile(dir / "x_mro.cfg", DecimalLines({1}));
  TSarvoMemoryMapImage mro;
  ASSERT_TRUE(mro.LoadFromFile(dir / "x_mro.cfg", TConfigFileFormat::Third));
  EXPECT_EQ(mro.Header.Descriptor.Major(), 1);
  EXPECT_EQ(mro.Header.Descriptor.Minor(), 2);

  // These three values fill the start of a 4352-byte image, and the descriptor names device 305,
  // version 1.7.
  ConfigTest::WriteFile(dir / "panel.cfg", DecimalLines({0, 17, 5}));
  TSarvoMemoryMapImage panel;
  ASSERT_TRUE(panel.LoadFromFile(dir / "panel.cfg", TConfigFileFormat::Third));
  EXPECT_EQ(panel.Length(), 4352);
  EXPECT_EQ(panel.Data()[2], 5);
  EXPECT_EQ(panel.Header.Descriptor.DeviceType(), 305);
  EXPECT_EQ(panel.Header.Descriptor.Major(), 1);
  EXPECT_EQ(panel.Header.Descriptor.Minor(), 7);
  // The variant word is the one the panel's identification reports (0x644D for the
  // classic QVM-M), as the classic definitions' descriptors hold it too.
  EXPECT_EQ(panel.Header.Descriptor.VariantWord(), 0x644D);
  // The variant word is stored low byte first at descriptor bytes 2 and 3: 0x4D is 'M' and 0x64 is
  // 'd'.
  EXPECT_EQ(panel.Header.Descriptor.U8(2), 'M');
  EXPECT_EQ(panel.Header.Descriptor.U8(3), 'd');
  EXPECT_EQ(TMapCatalogue::MapFileName(panel.Header.Descriptor), "305_d_1_7.xml");
  EXPECT_EQ(ToIdentification(panel.Header.Descriptor).Variant, 0x644D);

  // Changing only the second value from 17 to 52 gives a 3-byte image, as long as the file, and
  // another variant word.
  ConfigTest::WriteFile(dir / "qv.cfg", DecimalLines({0, 52, 5}));
  TSarvoMemoryMapImage qv;
  ASSERT_TRUE(qv.LoadFromFile(dir / "qv.cfg", TConfigFileFormat::Third));
  EXPECT_EQ(qv.Length(), 3);
  EXPECT_EQ(qv.Header.Descriptor.VariantWord(), 0x6444);

  // More lines than the radio device's 256 bytes have no place: refused.
  ConfigTest::WriteFile(dir / "rpu.cfg", DecimalLines(std::vector<int>(257, 1)));
  TSarvoMemoryMapImage tooLong;
  // Only the refusal is checked, not the error text.
  EXPECT_FALSE(tooLong.LoadFromFile(dir / "rpu.cfg", TConfigFileFormat::Third));
}

TEST(ConfigFiles, FailedSaveKeepsTheOldFile) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  ASSERT_TRUE(map->SaveToFile(dir / "keep.rcfg", TConfigFileFormat::Binary));
  const std::string before = ConfigTest::ReadFile(dir / "keep.rcfg");
  EXPECT_FALSE(map->SaveToFile(dir / "no_such_folder" / "x.rcfg", TConfigFileFormat::Binary));
  EXPECT_FALSE(map->Image().LastFileError().empty());
  // Saving a longer file and then a shorter one leaves no trailing bytes.
  ConfigTest::WriteFile(dir / "keep.rcfg", before + std::string(1000, 'x'));
  ASSERT_TRUE(map->SaveToFile(dir / "keep.rcfg", TConfigFileFormat::Binary));
  EXPECT_EQ(ConfigTest::ReadFile(dir / "keep.rcfg"), before);
  // If the failed save had created no_such_folder, it would show up here too.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename(), "keep.rcfg");  // no temporary file left behind
}

TEST(ConfigFiles, OpenedFileFixups) {
  auto map = ConfigTest::Map48();
  auto& memory = (*map)["partition_state_memory"];
  auto& delays = (*map)["partition_delays"];
  auto& table = (*map)["table_30_1"];
  memory.CurrentValue()[0] = 0;
  delays.CurrentValue()[0] = 0;
  table.CurrentValue()[0] = 9;
  // With false, only the state memory goes from 0 to 1 and the delays stay 0; with true, the
  // delays become 0x1E and the table's 9 is cleared.
  TOpenedFileFixups::Apply(*map, false);
  EXPECT_EQ(memory.CurrentValue()[0], 1);
  EXPECT_EQ(delays.CurrentValue()[0], 0);
  TOpenedFileFixups::Apply(*map, true);
  EXPECT_EQ(delays.CurrentValue()[0], 0x1E);
  EXPECT_EQ(table.CurrentValue()[0], 0);
  // A 48-partition map must have the state-memory block.
  auto bare = ConfigTest::MapFromBlocks(
      ConfigTest::BlockXml("descriptor", "TSarvoDescriptor", 0, 9, "r", "binary", "310165000109000000"));
  EXPECT_THROW(TOpenedFileFixups::Apply(*bare, false), TBlockNotFound);
}
