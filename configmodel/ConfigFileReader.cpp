/*
 * Turns the bytes of a configuration file into a memory image, with the parser chosen by the file
 * format. Binary files carry a header ahead of the memory bytes; text and legacy files hold one
 * decimal byte per line, and their header is built here from the values. Read first loads the file
 * under a size bound, then Parse dispatches, and the third format goes to the XML or the legacy
 * parser depending on whether the content starts like markup. The binary, text and legacy parsers
 * set the header's memory size to the image length they produced and throw TConfigFileError on any
 * content they reject.
 */
#include "configmodel/ConfigFileReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "common/BoundedFileReader.h"
#include "configmodel/ConfigFileError.h"
#include "configmodel/XmlConfigFormat.h"

namespace SarvoMap {
namespace {

// A decimal line is at most "255" plus blanks and CR LF; this bounds the text files.
constexpr std::uintmax_t kMaxTextFileSize = 16ull * TSarvoMemoryMapImage::kMaxLength;
// Text files of system 1 and 3 panels get an image of at least this many bytes.
constexpr std::size_t kTextFullLength = 22000;
// One line per address 0 to 2732, the extent of the older text files.
constexpr std::size_t kTextFullLines = 2733;
// Legacy files of system 1 and 3 panels fill an image of this length.
constexpr std::size_t kLegacyPanelLength = 4352;
// Legacy receiver values go from address 1792 to the end of a 2048-byte image, so such a file
// holds at most 256 lines.
constexpr std::size_t kLegacyReceiverLength = 2048;
constexpr std::size_t kLegacyReceiverStart = 1792;
// Text files carry the device descriptor in memory from this address on.
constexpr std::size_t kDescriptorAddress = 10;
// A binary file is read no further than its header plus this many bytes.
constexpr std::uintmax_t kMaxBinaryMemory = TSarvoMemoryMapImage::kMaxLength;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Editors on Windows put a byte-order mark before the first line of a text they save.
std::string_view WithoutUtf8Mark(std::string_view text) {
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  return text;
}

// A byte-order mark of UTF-16 or, without one, the opening '<' as a 16-bit unit.
bool StartsLikeUtf16Xml(std::span<const std::uint8_t> bytes) {
  // Fewer than two bytes can show neither a mark nor a 16-bit '<'.
  if (bytes.size() < 2) return false;
  const bool marked = (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF);
  const bool unmarked = (bytes[0] == '<' && bytes[1] == 0) || (bytes[0] == 0 && bytes[1] == '<');
  return marked || unmarked;
}

// Strips blanks from both ends, among them the CR of a CR LF line end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Lowercases byte by byte, so the legacy name match ignores letter case.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Clears the descriptor, then writes the device type, the two variant bytes at offsets 2 and 3 and
// the version; every other byte stays zero.
void SetDescriptor(TSarvoDescriptor& d, std::uint16_t type, std::uint8_t variantLow, std::uint8_t variantHigh,
                   std::uint8_t major, std::uint8_t minor, std::uint8_t build) {
  d.Bytes.fill(0);
  d.SetDeviceType(type);
  d.SetU8(2, variantLow);
  d.SetU8(3, variantHigh);
  d.SetVersion(major, minor, build);
}

// The caller keeps start + count within the image length; nothing is checked here.
void Place(TSarvoMemoryMapImage& image, const std::vector<std::uint8_t>& values, std::size_t start,
           std::size_t count) {
  std::copy_n(values.begin(), count, image.Data().begin() + start);
}

}  // namespace

// Each LF-ended line, once trimmed, must be one decimal number. A last line without LF counts, and
// a final LF adds no empty line because the loop ends at the text's end: "1\r\n2\n" gives 1 and 2.
// A blank line between values throws.
std::vector<std::uint8_t> TConfigFileReader::DecimalLines(std::span<const std::uint8_t> bytes) {
  const std::string_view text =
      WithoutUtf8Mark(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::vector<std::uint8_t> values;
  std::size_t start = 0;
  std::size_t lineNumber = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trim(text.substr(start, end - start));
    ++lineNumber;
    unsigned value = 0;
    const auto [last, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The whole line must be consumed, so "12a" or "1 2" fail. A value such as 300 fails the range
    // test, and a number too large for unsigned fails through ec.
    if (line.empty() || ec != std::errc() || last != line.data() + line.size() || value > 255)
      throw TConfigFileError("Line " + std::to_string(lineNumber) + " is not a byte value (0-255): \"" +
                             std::string(line.substr(0, 40)) + "\"");
    // Tested before appending, so at most kMaxLength values are kept.
    if (values.size() >= TSarvoMemoryMapImage::kMaxLength)
      throw TConfigFileError("The file holds more lines than any configuration memory");
    values.push_back(static_cast<std::uint8_t>(value));
    start = end + 1;
  }
  if (values.empty()) throw TConfigFileError("The file holds no values");
  return values;
}

// A UTF-16 start, or a first non-blank character '<' after an optional UTF-8 mark, counts as XML.
bool TConfigFileReader::LooksLikeXml(std::span<const std::uint8_t> bytes) {
  if (StartsLikeUtf16Xml(bytes)) return true;
  const std::string_view text =
      Trim(WithoutUtf8Mark(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  return !text.empty() && text.front() == '<';
}

TSarvoMemoryMapImage TConfigFileReader::ParseBinary(std::span<const std::uint8_t> bytes) {
  constexpr auto kHeader = TSarvoMemoryMapImage::THeader::kSize;
  if (bytes.size() < kHeader) throw TConfigFileError("The file is shorter than its 13-byte header");
  TSarvoMemoryMapImage image;
  image.Header = TSarvoMemoryMapImage::THeader::FromBytes(bytes.first<kHeader>());
  // The announced size may not pass any configuration memory nor the bytes after the header. Bytes
  // beyond the announced memory are ignored.
  const std::uint64_t announced = image.Header.HeaderSize;
  if (announced > TSarvoMemoryMapImage::kMaxLength)
    throw TConfigFileError("The header announces " + std::to_string(announced) +
                           " memory bytes, more than any configuration memory");
  // The subtraction cannot wrap because the file was checked to hold at least the header.
  if (announced > bytes.size() - kHeader)
    throw TConfigFileError("The header announces " + std::to_string(announced) + " memory bytes, the file holds " +
                           std::to_string(bytes.size() - kHeader));
  image.SetLength(announced);
  std::copy_n(bytes.begin() + kHeader, announced, image.Data().begin());
  return image;
}

TSarvoMemoryMapImage TConfigFileReader::ParseText(std::span<const std::uint8_t> bytes) {
  const auto values = DecimalLines(bytes);
  TSarvoMemoryMapImage image;
  if (values.size() >= 3 && (values[2] == 1 || values[2] == 3)) {
    // System 1 and 3 panels of 16 partitions. Older files of theirs stop at address
    // 2732; a file that goes on (every file this program writes holds one line per
    // memory byte) carries its settings above that address as well, and they count.
    if (values.size() < kTextFullLines)
      throw TConfigFileError("The file holds " + std::to_string(values.size()) + " lines, " +
                             std::to_string(kTextFullLines) + " expected");
    // With 2733 lines the image is 22000 bytes long and its carried length is 2733; with 25000
    // lines both are 25000.
    image.SetLength(std::max(kTextFullLength, values.size()));
    Place(image, values, 0, values.size());
    image.SetCarriedLength(values.size());
  } else {
    // For any other value at address 2 the image is exactly as long as the file.
    image.SetLength(values.size());
    Place(image, values, 0, values.size());
  }
  auto& d = image.Header.Descriptor;
  // A 5 at address 2 gets a fixed panel descriptor. Otherwise the descriptor is copied from memory
  // at address 10, which the image must reach in full.
  if (image.Length() >= 3 && image.Data()[2] == 5) {
    SetDescriptor(d, TSarvoDescriptor::kPanelType, 'e', 'D', 5, 6, 0);
  } else {
    if (static_cast<std::size_t>(image.Length()) < kDescriptorAddress + d.Bytes.size())
      throw TConfigFileError("The file is too short to hold the device descriptor");
    std::copy_n(image.Data().begin() + kDescriptorAddress, d.Bytes.size(), d.Bytes.begin());
  }
  // Text has no header, so the memory size is the image length, including any part past the file's
  // last line.
  image.Header.HeaderSize = static_cast<std::uint32_t>(image.Length());
  return image;
}

TSarvoMemoryMapImage TConfigFileReader::ParseLegacy(std::span<const std::uint8_t> bytes,
                                                    const std::string& fileName) {
  // Only the lowercased file-name part decides the kind: "rpu" or "rtr" gives receiver version
  // 10.4, "mro" version 1.2, anything else a panel.
  const std::string name = Lower(std::filesystem::path(fileName).filename().string());
  const auto values = DecimalLines(bytes);
  TSarvoMemoryMapImage image;
  auto& d = image.Header.Descriptor;
  const bool receiver = name.find("rpu") != std::string::npos || name.find("rtr") != std::string::npos;
  if (receiver || name.find("mro") != std::string::npos) {
    SetDescriptor(d, TSarvoDescriptor::kReceiverType, 0, 'd', receiver ? 10 : 1, receiver ? 4 : 2, 0);
    if (values.size() > kLegacyReceiverLength - kLegacyReceiverStart)
      throw TConfigFileError("The file holds more lines than the radio device's memory");
    image.SetLength(kLegacyReceiverLength);
    Place(image, values, kLegacyReceiverStart, values.size());
  } else {
    if (values.size() < 2) throw TConfigFileError("The file is too short to hold the panel's version");
    // The value at address 1 holds major and minor as two decimal digits. For 34 the result is
    // system 3, a 4352-byte image and version 3.4 with model letter 'D'; only major 1 gets 'M'.
    const int system = values[1] / 10;
    if (system == 1 || system == 3) {
      if (values.size() > kLegacyPanelLength)
        throw TConfigFileError("The file holds more lines than the panel's memory");
      image.SetLength(kLegacyPanelLength);
    } else {
      image.SetLength(values.size());
    }
    Place(image, values, 0, values.size());
    // The variant word as the panel's identification gives it: the model letter in
    // the low byte, the classic family's 'd' in the high byte.
    const auto major = static_cast<std::uint8_t>(values[1] / 10);
    SetDescriptor(d, TSarvoDescriptor::kPanelType, major == 1 ? 'M' : 'D', 'd', major, values[1] % 10, 0);
  }
  image.Header.HeaderSize = static_cast<std::uint32_t>(image.Length());
  return image;
}

TSarvoMemoryMapImage TConfigFileReader::Parse(std::span<const std::uint8_t> bytes, TConfigFileFormat format,
                                              const std::string& fileName) {
  switch (format) {
    case TConfigFileFormat::Binary: return ParseBinary(bytes);
    case TConfigFileFormat::Text: return ParseText(bytes);
    case TConfigFileFormat::Third:
      // The save dialog's third type is XML, the open dialog's the legacy text:
      // the content tells them apart.
      return LooksLikeXml(bytes) ? TXmlConfigFormat::Parse(bytes) : ParseLegacy(bytes, fileName);
  }
  // Reached only for a value outside the enumeration, since the switch returns for each named
  // format.
  throw TConfigFileError("Unknown configuration file format");
}

TSarvoMemoryMapImage TConfigFileReader::ReadBinaryFile(const std::filesystem::path& path) {
  // Only the header and the most any header may announce are read, so a huge file
  // costs nothing; a shorter file is read whole and the header checked against it.
  std::string error;
  const auto bytes =
      kelmo::BoundedFileReader::ReadHead(path, TSarvoMemoryMapImage::THeader::kSize + kMaxBinaryMemory, &error);
  // The reader's message already names the file, and the error says so.
  if (!bytes) throw TConfigFileError(error, true);
  return ParseBinary(*bytes);
}

TSarvoMemoryMapImage TConfigFileReader::Read(const std::filesystem::path& path, TConfigFileFormat format) {
  if (format == TConfigFileFormat::Binary) return ReadBinaryFile(path);
  std::string error;
  // Non-binary files are read through the bounded reader with kMaxTextFileSize as the limit, and
  // only the file name, not the full path, goes on to choose the legacy kind.
  const auto bytes = kelmo::BoundedFileReader::Read(path, kMaxTextFileSize, &error);
  if (!bytes) throw TConfigFileError(error, true);
  return Parse(*bytes, format, path.filename().string());
}

}  // namespace SarvoMap
