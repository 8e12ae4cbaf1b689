/*
 * Checks the CP1251 codec in both directions, including how it replaces what it cannot encode. It
 * also saves with AtomicFile and then reads back what was saved with BoundedFileReader under a
 * size limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"
#include "common/Cp1251Codec.h"

using kelmo::AtomicFile;
using kelmo::BoundedFileReader;
using kelmo::Cp1251Codec;

TEST(Cp1251Codec, CyrillicBothWays) {
  const std::string utf8 = "Раздел №1 ёЁ";
  const std::string ansi = Cp1251Codec::FromUtf8(utf8);
  EXPECT_EQ(ansi, "\xD0\xE0\xE7\xE4\xE5\xEB \xB9\x31 \xB8\xA8");
  EXPECT_EQ(Cp1251Codec::ToUtf8(ansi), utf8);
}

TEST(Cp1251Codec, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Every byte value must map to UTF-8 and back unchanged, so no byte is lost.
  EXPECT_EQ(Cp1251Codec::FromUtf8(Cp1251Codec::ToUtf8(all)), all);
}

TEST(Cp1251Codec, UnrepresentableAndInvalidBecomeReplacement) {
  EXPECT_EQ(Cp1251Codec::FromUtf8("a\xE4\xB8\xAD" "b"), "a?b");   // CJK character
  // The second argument replaces the default '?' as the replacement character.
  EXPECT_EQ(Cp1251Codec::FromUtf8("a\xC3" "b", '_'), "a_b");      // truncated sequence
  // Each of the three bytes of the cut sequence gets its own replacement.
  EXPECT_EQ(Cp1251Codec::FromUtf8("\xF0\x9F\x98"), "???");          // cut four-byte sequence
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporary) {
  const auto dir = std::filesystem::temp_directory_path() / ("kelmo-atomic-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto target = dir / "file.bin";
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("first version, long")));
  // The second content is shorter than the first, so reading "second" at the end shows the file
  // was replaced with no tail of the first left behind.
  ASSERT_TRUE(AtomicFile::Write(target, std::string_view("second")));
  std::string error;
  EXPECT_FALSE(AtomicFile::Write(dir / "missing" / "x", std::string_view("z"), &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  // A single entry shows that neither save left a temporary and that the failed save created
  // nothing.
  EXPECT_EQ(files, 1u);
  const auto bytes = BoundedFileReader::Read(target, 100);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  // A limit of 3 is below the 6 bytes of "second", so the read fails.
  EXPECT_FALSE(BoundedFileReader::Read(target, 3, &error));
  EXPECT_NE(error.find("too large"), std::string::npos);
  std::filesystem::remove_all(dir);
}
