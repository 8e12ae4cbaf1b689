// Configuration files as other editors leave them (byte-order marks, UTF-16 XML) and
// as no configuration should be (FIFOs, huge files): read or refused, never hung on.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "ConfigTestSupport.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/SarvoMemoryMapImage.h"

using namespace SarvoMap;

namespace {

// The XML this program writes is UTF-8; a Windows editor may save it as UTF-16.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  // Decodes UTF-8 sequences of one to three bytes into one UTF-16 unit each, and takes the length
  // from the lead byte: below 0x80 is one byte, below 0xE0 two, otherwise three. For "é", C3 A9,
  // the lead 0xC3 gives length 2 and code 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    units.push_back(static_cast<char16_t>(code));
    i += static_cast<std::size_t>(length);
  }
  // The byte-order mark comes first, FE FF for big-endian and FF FE for little-endian, and each
  // unit then follows in that same byte order.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Only the first occurrence is replaced; if from is absent the text comes back unchanged.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Copies the image bytes into a vector so EXPECT_EQ compares contents and can print them on a
// mismatch.
std::vector<std::uint8_t> MemoryOf(const TSarvoMemoryMapImage& image) {
  return {image.Data().begin(), image.Data().end()};
}

}  // namespace

// Each variant must load to exactly the memory and descriptor bytes of the plain file it was made
// from, with the format picked from its own extension.
TEST(ConfigFileEncoding, MarkedAndWideFilesReadAsTheirPlainOriginal) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  ASSERT_TRUE(map->SaveToFile(dir / "plain.tcfg", TConfigFileFormat::Text));
  ASSERT_TRUE(map->SaveToFile(dir / "plain.xcfg", TConfigFileFormat::Third));
  const std::string text = ConfigTest::ReadFile(dir / "plain.tcfg");
  const std::string xml = ConfigTest::ReadFile(dir / "plain.xcfg");
  // Only the declaration changes, so the le and be cases declare UTF-16. The le-undeclared case
  // carries UTF-16 bytes under a UTF-8 declaration and must still read the same.
  const std::string xml16 = ReplaceFirst(xml, "encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
  struct Case {
    const char* file;
    std::string content;
    const char* original;
  };
  const Case cases[] = {
      {"bom.tcfg", "\xEF\xBB\xBF" + text, "plain.tcfg"},
      {"bom.xcfg", "\xEF\xBB\xBF" + xml, "plain.xcfg"},
      {"le.xcfg", Utf16(xml16, false), "plain.xcfg"},
      {"be.xcfg", Utf16(xml16, true), "plain.xcfg"},
      {"le-undeclared.xcfg", Utf16(xml, false), "plain.xcfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ConfigTest::WriteFile(dir / c.file, c.content);
    TSarvoMemoryMapImage original, marked;
    ASSERT_TRUE(original.LoadFromFile(dir / c.original, TConfigurationFile::FormatForExtension(c.original)));
    ASSERT_TRUE(marked.LoadFromFile(dir / c.file, TConfigurationFile::FormatForExtension(c.file)))
        << marked.LastFileError();
    EXPECT_EQ(MemoryOf(marked), MemoryOf(original));
    EXPECT_EQ(marked.Header.Descriptor.Bytes, original.Header.Descriptor.Bytes);
  }
}

// Opening a FIFO for reading waits for a writer, so each open runs on its own thread with a time
// limit. Every case must fail quickly with a message that names the cause, and it must leave the
// length set beforehand in place.
TEST(ConfigFileEncoding, SpecialAndHugeFilesAreRefusedWithTheirCause) {
  ConfigTest::ScratchDir dir;
  for (const char* name : {"fifo.rcfg", "fifo.tcfg", "fifo.xcfg", "fifo.cfg"})
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
  for (const char* name : {"huge.tcfg", "huge.xcfg"}) {
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::ftruncate(fd, 10ll << 30), 0);  // 10 GiB of zeros, none on the disk
    ::close(fd);
  }
  struct Case {
    std::filesystem::path file;
    const char* errorHolds;
  };
  const Case cases[] = {
      {dir / "fifo.rcfg", "is not a regular file (a FIFO)"},
      {dir / "fifo.tcfg", "is not a regular file (a FIFO)"},
      {dir / "fifo.xcfg", "is not a regular file (a FIFO)"},
      {dir / "fifo.cfg", "is not a regular file (a FIFO)"},
      {"/dev/zero", "is not a regular file (a character device)"},
      {dir.Path(), "is a directory"},
      {dir / "missing.rcfg", "No such file or directory"},
      {dir / "huge.tcfg", "is too large (10737418240 bytes"},
      {dir / "huge.xcfg", "is too large (10737418240 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    TSarvoMemoryMapImage image;
    image.SetLength(16);
    auto opening = std::async(std::launch::async, [&] {
      return image.LoadFromFile(c.file, TConfigurationFile::FormatForExtension(c.file));
    });
    // Ten seconds is far more than a refused open needs, so a timeout is read as the open having
    // blocked.
    const bool hung = opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (hung) {  // release the reader blocked on the FIFO so the test can end
      // O_NONBLOCK keeps this open from waiting itself; on a FIFO with a blocked reader it
      // succeeds and lets the reader's open return. On other paths it may fail, which is
      // tolerated.
      const int writer = ::open(c.file.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    // get() must come after the writer end was opened and closed, or it would wait on the blocked
    // thread forever.
    const bool loaded = opening.get();
    EXPECT_FALSE(hung) << "the open blocked";
    EXPECT_FALSE(loaded);
    EXPECT_NE(image.LastFileError().find(c.errorHolds), std::string::npos) << image.LastFileError();
    EXPECT_EQ(image.Length(), 16) << "a failed open leaves the image as it was";
  }
}

// A binary file is read as far as its header announces, whatever follows.
TEST(ConfigFileEncoding, HugeBinaryFileReadsOnlyWhatItsHeaderAnnounces) {
  ConfigTest::ScratchDir dir;
  auto map = ConfigTest::Map16();
  ASSERT_TRUE(map->SaveToFile(dir / "huge.rcfg", TConfigFileFormat::Binary));
  TSarvoMemoryMapImage original, huge;
  ASSERT_TRUE(original.LoadFromFile(dir / "huge.rcfg", TConfigFileFormat::Binary));
  // Extending the saved file to 10 GiB appends zeros after the header and memory; the load must
  // still succeed and give the same memory.
  ASSERT_EQ(::truncate((dir / "huge.rcfg").c_str(), 10ll << 30), 0);
  ASSERT_TRUE(huge.LoadFromFile(dir / "huge.rcfg", TConfigFileFormat::Binary)) << huge.LastFileError();
  EXPECT_EQ(MemoryOf(huge), MemoryOf(original));
}
