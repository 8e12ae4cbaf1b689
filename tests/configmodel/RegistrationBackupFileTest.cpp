// Registration backup files: the binary format, the older text formats, the moves between
// panel layouts and what a broken file must not do to the image it is loaded into.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <numeric>

#include "ConfigTestSupport.h"
#include "common/LittleEndian.h"
#include "configmodel/BackupFileName.h"
#include "configmodel/BackupHeader.h"
#include "configmodel/RegistrationBackupFile.h"
#include "configmodel/SarvoMemoryMap.h"

using namespace SarvoMap;
using ConfigTest::ScratchDir;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Each call parses the shipped definition anew from drv_base under the source tree, so a test's
// source and target maps never share an image.
std::unique_ptr<TSarvoMemoryMap> Shipped(const std::string& name) {
  return std::make_unique<TSarvoMemoryMap>(std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base" / name);
}

// Copies the slice into a vector so gtest can compare and print it; start plus size must stay
// within the image data, because subspan does not clip.
TBytes BytesAt(const TSarvoMemoryMapImage& image, std::size_t start, std::size_t size) {
  const auto data = image.Data().subspan(start, size);
  return {data.begin(), data.end()};
}

// Gives every backup byte a value of its own, so a byte landing in the wrong place shows.
void FillBackupBytes(TSarvoMemoryMapImage& image, std::uint8_t seed) {
  // Value is i*7+seed cut to a byte, e.g. address 404 with seed 1 gives 2829 mod 256 = 13; bytes
  // without the backup flag keep what BuildImage put there.
  for (std::size_t i = 0; i < image.Flags().size(); ++i)
    if (image.Flags()[i] & kAccessBackup) image.Data()[i] = static_cast<std::uint8_t>(i * 7 + seed);
}

// One section of a hand-made binary file: Start and Length are what its 8-byte section header
// claims, and DataBytes is the payload really appended, so the two can disagree and make a
// truncated or oversized file.
struct TSection {
  std::int32_t Start;
  std::int32_t Length;
  std::size_t DataBytes;  // bytes actually following the section header
};

// The header's SectionCount is taken from count, not from sections.size(), so a file can claim
// more or fewer sections than it holds; object number 3 is fixed and every payload byte is 0x5A.
std::string BinaryFile(std::uint16_t count, const std::vector<TSection>& sections) {
  TBackupHeader header;
  header.SectionCount = count;
  header.ObjectNumber = 3;
  const auto head = header.ToBytes();
  std::string file(head.begin(), head.end());
  for (const TSection& s : sections) {
    std::uint8_t raw[8];
    // A negative Start is cast to its two's complement pattern, so -4 is written as 0xFFFFFFFC and
    // the reader has to see it as negative again.
    kelmo::WriteLe32(raw, static_cast<std::uint32_t>(s.Start));
    kelmo::WriteLe32(raw + 4, static_cast<std::uint32_t>(s.Length));
    file.append(reinterpret_cast<const char*>(raw), 8);
    file.append(s.DataBytes, '\x5A');
  }
  return file;
}

// Each test writes its files into its own ScratchDir.
class RegistrationBackupFileTest : public ::testing::Test {
 protected:
  ScratchDir Dir;
};

TEST_F(RegistrationBackupFileTest, BinaryFileHoldsHeaderAndEveryBackupRange) {
  auto map = Shipped("305_e_1_7_5.xml");
  TSarvoMemoryMapImage& image = map->BuildImage();
  FillBackupBytes(image, 1);
  TBackupHeader header;
  header.ObjectNumber = 42;
  header.ConfigurationCode = 9;
  image.BackupHeader = header.ToBytes();
  // The header bytes set here are what SaveBackupFile writes in front of the sections.
  ASSERT_TRUE(image.SaveBackupFile(Dir / "b.rrg")) << image.LastFileError();

  const std::string file = ConfigTest::ReadFile(Dir / "b.rrg");
  // 11 header bytes, four 8-byte section headers and this layout's four backup ranges of 200, 7,
  // 588 and 192 bytes: 1030 bytes in all.
  ASSERT_EQ(file.size(), 11u + 4 * 8 + 200 + 7 + 588 + 192);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  EXPECT_EQ(file.substr(0, 3), "RRG");
  const TBackupHeader read = TBackupHeader::FromBytes(std::span<const std::uint8_t, 11>(bytes, 11));
  EXPECT_EQ(read.SectionCount, 4);
  EXPECT_EQ(read.ObjectNumber, 42);
  EXPECT_EQ(read.ConfigurationCode, 9);
  // The first section header sits right after the 11-byte header; its range starts at address 404
  // and its 200 data bytes begin at file offset 11+8 = 19.
  EXPECT_EQ(kelmo::ReadLe32(bytes + 11), 404u);
  EXPECT_EQ(kelmo::ReadLe32(bytes + 15), 200u);
  EXPECT_EQ(TBytes(bytes + 19, bytes + 219), BytesAt(image, 404, 200));
}

// The saved backup gets mode 0600, with no group or other bits.
TEST_F(RegistrationBackupFileTest, NewBackupIsReadableByItsOwnerOnly) {
  auto map = Shipped("18_d_10_4.xml");
  ASSERT_TRUE(map->BuildImage().SaveBackupFile(Dir / "r.rrg"));
  struct stat info {};
  ASSERT_EQ(::stat((Dir / "r.rrg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// This layout has no backup range, so saving fails, creates no file and leaves an existing file's
// contents as they were, with the cause in LastFileError.
TEST_F(RegistrationBackupFileTest, ImageWithoutBackupRangesWritesNothing) {
  auto map = Shipped("305_e_5_6_0.xml");
  TSarvoMemoryMapImage& image = map->BuildImage();
  EXPECT_FALSE(image.SaveBackupFile(Dir / "none.rrg"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "none.rrg"));
  ConfigTest::WriteFile(Dir / "old.rrg", "earlier backup");
  EXPECT_FALSE(image.SaveBackupFile(Dir / "old.rrg"));
  EXPECT_EQ(ConfigTest::ReadFile(Dir / "old.rrg"), "earlier backup");
  EXPECT_NE(image.LastFileError().find("no backup range"), std::string::npos);
}

// Backups move between firmware of other layouts by their regions.
struct TMoveCase {
  // Definition file names of the source and target layouts.
  const char* From;
  const char* To;
};

class BackupMoveTest : public RegistrationBackupFileTest, public ::testing::WithParamInterface<TMoveCase> {};

// Regions are matched by name, since their addresses differ between the two layouts; the final
// LoadFromImage checks that the target map still accepts the image after the load.
TEST_P(BackupMoveTest, FourRegionsLandAtTheTargetsRegionAddresses) {
  auto source = Shipped(GetParam().From);
  TSarvoMemoryMapImage& from = source->BuildImage();
  FillBackupBytes(from, 3);
  ASSERT_TRUE(from.SaveBackupFile(Dir / "move.rrg"));

  auto target = Shipped(GetParam().To);
  TSarvoMemoryMapImage& to = target->BuildImage();
  ASSERT_TRUE(to.LoadBackupFile(Dir / "move.rrg")) << to.LastFileError();
  for (const char* region : {"backup_region1", "backup_region2", "backup_region3", "backup_region4"}) {
    const TConfigBlockBase& a = (*source)[region];
    const TConfigBlockBase& b = (*target)[region];
    EXPECT_EQ(BytesAt(to, b.Address(), b.Size()), BytesAt(from, a.Address(), a.Size())) << region;
  }
  ASSERT_TRUE(target->LoadFromImage(to));
}

// The cases move forward, backward and within one family; they are named case0 to case3 by index.
INSTANTIATE_TEST_SUITE_P(Layouts, BackupMoveTest,
                         ::testing::Values(TMoveCase{"305_e_1_7_5.xml", "305_e_1_9_4.xml"},
                                           TMoveCase{"305_e_3_11_4.xml", "305_e_3_13_3.xml"},
                                           TMoveCase{"305_e_1_9_4.xml", "305_e_1_7_5.xml"},
                                           TMoveCase{"305_e_1_7_5.xml", "305_e_1_7_3.xml"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A classic 305_d image saved as a backup is loaded into two family E layouts, whose regions get
// parts of the classic 1024-byte buffer.
TEST_F(RegistrationBackupFileTest, ClassicBackupSpreadsOverFamilyERegions) {
  auto classic = Shipped("305_d_1_5.xml");
  TSarvoMemoryMapImage& from = classic->BuildImage();
  FillBackupBytes(from, 5);
  ASSERT_TRUE(from.SaveBackupFile(Dir / "classic.rrg"));
  // The classic panel's 1024 bytes in file order: 512-767, then 3584-4351.
  TBytes buffer = BytesAt(from, 512, 256);
  // 3584 + 768 = 4352, so the second part covers addresses 3584 to 4351.
  const TBytes upper = BytesAt(from, 3584, 768);
  buffer.insert(buffer.end(), upper.begin(), upper.end());

  for (const char* targetName : {"305_e_1_7_5.xml", "305_e_1_9_4.xml"}) {
    auto target = Shipped(targetName);
    TSarvoMemoryMapImage& to = target->BuildImage();
    const auto& region4 = (*target)["backup_region4"];
    // Region 4 is filled with 0xAA first, to show that the load writes zeros there and does not
    // just leave it alone.
    std::fill_n(to.Data().begin() + region4.Address(), region4.Size(), 0xAA);
    ASSERT_TRUE(to.LoadBackupFile(Dir / "classic.rrg")) << to.LastFileError();
    auto region = [&](const char* name) {
      return BytesAt(to, (*target)[name].Address(), (*target)[name].Size());
    };
    // Region 1 takes the first 200 bytes, region 2 the 7 bytes at 218 to 224, and bytes 200 to 217
    // are not used.
    EXPECT_EQ(region("backup_region1"), TBytes(buffer.begin(), buffer.begin() + 200)) << targetName;
    EXPECT_EQ(region("backup_region2"), TBytes(buffer.begin() + 218, buffer.begin() + 225)) << targetName;
    TBytes region3;
    // Region 3 is built from three 196-byte slices at 256, 512 and 768: 3 × 196 = 588 bytes.
    for (int from3 : {256, 512, 768}) region3.insert(region3.end(), buffer.begin() + from3, buffer.begin() + from3 + 196);
    EXPECT_EQ(region("backup_region3"), region3) << targetName;
    EXPECT_EQ(region("backup_region4"), TBytes(192, 0)) << targetName;
  }
}

// A receiver backup covers addresses 0 to 1791 and loads into an older receiver layout unchanged;
// files with three sections or a panel's four regions are refused.
TEST_F(RegistrationBackupFileTest, ReceiverBackupRoundTripsAndRefusesOtherSectionCounts) {
  auto receiver = Shipped("18_d_10_4.xml");
  TSarvoMemoryMapImage& from = receiver->BuildImage();
  FillBackupBytes(from, 11);
  ASSERT_TRUE(from.SaveBackupFile(Dir / "rpu.rrg"));
  auto target = Shipped("18_d_10_3.xml");
  TSarvoMemoryMapImage& to = target->BuildImage();
  ASSERT_TRUE(to.LoadBackupFile(Dir / "rpu.rrg")) << to.LastFileError();
  EXPECT_EQ(BytesAt(to, 0, 1792), BytesAt(from, 0, 1792));

  // Three well-formed 10-byte sections; they are refused only because a receiver expects a
  // different number of sections.
  ConfigTest::WriteFile(Dir / "three.rrg", BinaryFile(3, {{0, 10, 10}, {10, 10, 10}, {20, 10, 10}}));
  // The whole image is kept so the check below proves that a refused file changed no byte.
  const TBytes before = BytesAt(to, 0, to.Data().size());
  EXPECT_FALSE(to.LoadBackupFile(Dir / "three.rrg"));
  EXPECT_EQ(BytesAt(to, 0, to.Data().size()), before);
  // A panel's four regions are no receiver's registrations either.
  auto panel = Shipped("305_e_1_7_5.xml");
  ASSERT_TRUE(panel->BuildImage().SaveBackupFile(Dir / "panel.rrg"));
  EXPECT_FALSE(to.LoadBackupFile(Dir / "panel.rrg"));
}

// Broken files: nothing of them may reach the image.
struct TBrokenCase {
  // Name is the file name written, File its contents, and Cause a piece that must appear in
  // LastFileError.
  const char* Name;
  std::string File;
  const char* Cause;
};

class BrokenBackupTest : public RegistrationBackupFileTest, public ::testing::WithParamInterface<TBrokenCase> {};

// The image and its BackupHeader are compared in full before and after, so a partly applied file
// fails the test.
TEST_P(BrokenBackupTest, IsRefusedAndLeavesTheImageAsItWas) {
  auto map = Shipped("18_d_10_4.xml");
  TSarvoMemoryMapImage& image = map->BuildImage();
  FillBackupBytes(image, 17);
  const TBytes before = BytesAt(image, 0, image.Data().size());
  // Copied by value, so it still holds the old header after a load attempt.
  const auto header = image.BackupHeader;
  ConfigTest::WriteFile(Dir / GetParam().Name, GetParam().File);
  EXPECT_FALSE(image.LoadBackupFile(Dir / GetParam().Name));
  EXPECT_NE(image.LastFileError().find(GetParam().Cause), std::string::npos) << image.LastFileError();
  EXPECT_EQ(BytesAt(image, 0, image.Data().size()), before);
  EXPECT_EQ(image.BackupHeader, header);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBackupTest,
    ::testing::Values(TBrokenCase{"short.rrg", "RRG\x01", "header is cut short"},
                      TBrokenCase{"none.rrg", BinaryFile(0, {}), "no section"},
                      TBrokenCase{"cut.rrg", BinaryFile(1, {{0, 1792, 100}}), "cut short"},
                      TBrokenCase{"nohead.rrg", BinaryFile(1, {}), "missing"},
                      TBrokenCase{"negstart.rrg", BinaryFile(1, {{-4, 8, 8}}), "negative start"},
                      TBrokenCase{"neglen.rrg", BinaryFile(1, {{0, -1, 0}}), "negative length"},
                      TBrokenCase{"huge.rrg", BinaryFile(1, {{0, 0x7FFFFFFF, 16}}), "cut short"},
                      TBrokenCase{"far.rrg", BinaryFile(1, {{0x7FFFFFF0, 16, 16}}), "outside the device"},
                      TBrokenCase{"tail.rrg", BinaryFile(1, {{1790, 16, 16}}), "no registrations in"},
                      TBrokenCase{"qvm_rpu_bad.rrg", "12\n300\n", "line 2"},
                      TBrokenCase{"notes.txt", "hello", "not a registration backup"},
                      TBrokenCase{"qvm_rpu_empty.rrg", "", "holds no value"}),
    [](const auto& info) { return std::string(info.param.Name).substr(0, std::string(info.param.Name).find('.')); });

TEST_F(RegistrationBackupFileTest, OversizedFileIsRefusedBeforeItIsRead) {
  auto map = Shipped("18_d_10_4.xml");
  TSarvoMemoryMapImage& image = map->BuildImage();
  // Seeking to kMaxFileBytes and writing one byte gives a file of kMaxFileBytes+1 bytes without
  // writing the bytes in between.
  const auto path = Dir / "big.rrg";
  { std::ofstream(path, std::ios::binary).seekp(TRegistrationBackupFile::kMaxFileBytes) << 'x'; }
  EXPECT_FALSE(image.LoadBackupFile(path));
  EXPECT_NE(image.LastFileError().find("too large"), std::string::npos) << image.LastFileError();
}

// The older text files: their names carry the object number and configuration code.
struct TNameCase {
  // Name is the file name; Object and Code are the object number and configuration code the header
  // must get from it.
  const char* Name;
  std::uint16_t Object;
  std::uint16_t Code;
};

class TextBackupNameTest : public RegistrationBackupFileTest, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(TextBackupNameTest, HeaderTakesObjectAndCodeFromTheName) {
  auto map = Shipped("18_d_10_4.xml");
  TSarvoMemoryMapImage& image = map->BuildImage();
  // Three values are enough: the test checks only the header built from the name.
  ConfigTest::WriteFile(Dir / GetParam().Name, "1\n2\n3\n");
  ASSERT_TRUE(image.LoadBackupFile(Dir / GetParam().Name)) << image.LastFileError();
  const TBackupHeader header = TBackupHeader::FromBytes(image.BackupHeader);
  EXPECT_EQ(header.ObjectNumber, GetParam().Object);
  EXPECT_EQ(header.ConfigurationCode, GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Names, TextBackupNameTest,
                         ::testing::Values(TNameCase{"QVM_RTR_3_12122026_object_5_conf_17_.rrg", 5, 17},
                                           TNameCase{"qvm_rpu_conf_17_x.rrg", 1, 17},
                                           TNameCase{"qvm_rpp_2_object_12_conf_4.rrg", 12, 4},
                                           TNameCase{"backup_object_x1_conf_.rrg1", 1, 0},
                                           TNameCase{"rtr_object_99999_conf_70000.rrg", 1, 0}),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

TEST_F(RegistrationBackupFileTest, ReceiverTextGoesToTheBackupBytesInAddressOrder) {
  auto map = Shipped("18_d_10_4.xml");
  TSarvoMemoryMapImage& image = map->BuildImage();
  std::string text;
  // 1800 CRLF lines against the receiver's 1792 bytes; the values i % 251 stay below 256.
  for (int i = 0; i < 1800; ++i) text += std::to_string(i % 251) + "\r\n";  // eight lines too many
  ConfigTest::WriteFile(Dir / "old.rrg1", text);
  ASSERT_TRUE(image.LoadBackupFile(Dir / "old.rrg1")) << image.LastFileError();
  TBytes expected(1792);
  // Only the first 1792 lines are expected in the image; the last eight are dropped without an
  // error.
  for (int i = 0; i < 1792; ++i) expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
  EXPECT_EQ(BytesAt(image, 0, 1792), expected);
}

TEST_F(RegistrationBackupFileTest, PanelTextNeedsExactly1024LinesAndFitsBothFamilies) {
  std::string text;
  // Values (i*3) % 256 are all different within any 85 lines, so a shifted line would show.
  for (int i = 0; i < 1024; ++i) text += std::to_string((i * 3) % 256) + "\n";
  ConfigTest::WriteFile(Dir / "qvm_305_old.rrg", text);
  TBytes values(1024);
  for (int i = 0; i < 1024; ++i) values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 3) % 256);

  auto classic = Shipped("305_d_3_5.xml");
  TSarvoMemoryMapImage& classicImage = classic->BuildImage();
  ASSERT_TRUE(classicImage.LoadBackupFile(Dir / "qvm_305_old.rrg")) << classicImage.LastFileError();
  EXPECT_EQ(BytesAt(classicImage, 512, 256), TBytes(values.begin(), values.begin() + 256));
  EXPECT_EQ(BytesAt(classicImage, 3584, 768), TBytes(values.begin() + 256, values.end()));

  auto extended = Shipped("305_e_3_13_3.xml");
  TSarvoMemoryMapImage& extendedImage = extended->BuildImage();
  ASSERT_TRUE(extendedImage.LoadBackupFile(Dir / "qvm_305_old.rrg")) << extendedImage.LastFileError();
  EXPECT_EQ(BytesAt(extendedImage, 716, 200), TBytes(values.begin(), values.begin() + 200));
  EXPECT_EQ(BytesAt(extendedImage, 934, 7), TBytes(values.begin() + 218, values.begin() + 225));
  EXPECT_EQ(BytesAt(extendedImage, 1705, 192), TBytes(192, 0));

  // The last line is (1023*3) % 256 = 253, that is "253\n", so cutting 4 characters leaves exactly
  // 1023 lines.
  ConfigTest::WriteFile(Dir / "qvm_305_short.rrg", text.substr(0, text.size() - 4));
  const TBytes before = BytesAt(extendedImage, 0, extendedImage.Data().size());
  EXPECT_FALSE(extendedImage.LoadBackupFile(Dir / "qvm_305_short.rrg"));
  EXPECT_NE(extendedImage.LastFileError().find("1024 lines"), std::string::npos);
  EXPECT_EQ(BytesAt(extendedImage, 0, extendedImage.Data().size()), before);
}

// Default names.
TEST(BackupFileNameTest, NamesFollowDeviceDateObjectAndCode) {
  // Day, month, year, written as 05032026 in the names below.
  const TCalendarDate date{5, 3, 2026};
  TBytes region1(200, 0);
  // The panel name ends in region 1's bytes 196 to 199 in decimal: _1_22_0_255.
  region1[196] = 1, region1[197] = 22, region1[198] = 0, region1[199] = 255;
  struct TCase {
    std::string Name;
    std::string Expected;
  };
  // An empty object or one with a path in it ("../x") gives an empty name, and so does object
  // 70000; RadioPrefix with true turns QVM_RPU into QVM_RTR but leaves QVM_RPP as it is;
  // WithDateTime adds the time as 070809 and takes the extension it is given.
  const TCase cases[] = {
      {TBackupFileName::ForPanel("QVM_M_e", date, "17", region1), "QVM_M_e_05032026_object_17_1_22_0_255.rrg"},
      {TBackupFileName::ForPanel("QVM_M_e", date, "", region1), ""},
      {TBackupFileName::ForPanel("QVM_M_e", date, "../x", region1), ""},
      {TBackupFileName::ForRadioDevice(TBackupFileName::RadioPrefix("QVM_RPU", true), 196, date, "4", 17),
       "QVM_RTR_196_05032026_object_4_conf_17.rrg"},
      {TBackupFileName::ForRadioDevice(TBackupFileName::RadioPrefix("QVM_RPU", false), 2, date, "4", 0),
       "QVM_RPU_2_05032026_object_4_conf_0.rrg"},
      {TBackupFileName::ForRadioDevice(TBackupFileName::RadioPrefix("QVM_RPP", true), 1, date, "70000", 0), ""},
      {TBackupFileName::ForRadioDevice(TBackupFileName::RadioPrefix("QVM_RPP", true), 1, date, "9", 3),
       "QVM_RPP_1_05032026_object_9_conf_3.rrg"},
      {TBackupFileName::WithDateTime("QVM_M_e", {5, 3, 2026, 7, 8, 9}, ".rcfg"), "QVM_M_e_05032026_070809.rcfg"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Name, c.Expected);
}

}  // namespace
