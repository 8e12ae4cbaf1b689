/*
 * Reads and writes registration backups for a device memory image. Load checks for the header
 * signature and sends binary files to TSectionCursor, which walks header, start, length and data
 * per section, and all other files to the text parser, which takes one decimal byte per line and
 * chooses a layout by file name and extension. Both paths write only through TBackupTarget, a copy
 * of the image data that refuses bytes without the backup bit. That copy replaces the image data
 * only after the whole file has parsed. Save encodes the image's backup ranges as sections and
 * writes the file in one step, and Describe walks the same structures without touching any image.
 */
#include "configmodel/RegistrationBackupFile.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"
#include "common/LittleEndian.h"
#include "configmodel/BackupRegions.h"
#include "configmodel/ConfigBlockBase.h"
#include "configmodel/ConfigFileError.h"
#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Each section header is a little-endian 32-bit start address followed by a little-endian 32-bit
// length.
constexpr std::size_t kSectionHeaderSize = 8;
// A classic panel's two sections are spread over a family e panel's regions through a
// buffer of this size.
constexpr std::size_t kClassicBufferSize = 1024;
// A classic panel's text backup has exactly this many lines, one for each byte of the classic
// buffer.
constexpr std::size_t kClassicTextLines = 1024;

// Walks the sections of a binary backup; every read is checked against the bytes left.
class TSectionCursor {
 public:
  // Sections begin right after the fixed-size backup header, so the cursor starts past it.
  explicit TSectionCursor(std::span<const std::uint8_t> bytes) : Bytes_(bytes), Position_(TBackupHeader::kSize) {}

  // Reads one section header and checks it, but leaves the data unread; the caller must follow
  // with Take(section.Length) before the next Next, or the cursor reads data as a header. `number`
  // only labels the error messages.
  TRegistrationBackupFile::TSection Next(int number) {
    const std::string which = "section " + std::to_string(number);
    if (Left() < kSectionHeaderSize) throw TConfigFileError(which + " is missing: the file ends early");
    TRegistrationBackupFile::TSection section;
    section.Start = static_cast<std::int32_t>(kelmo::ReadLe32(Bytes_.data() + Position_));
    section.Length = static_cast<std::int32_t>(kelmo::ReadLe32(Bytes_.data() + Position_ + 4));
    Position_ += kSectionHeaderSize;
    if (section.Start < 0) throw TConfigFileError(which + " has a negative start (" + std::to_string(section.Start) + ")");
    if (section.Length < 0)
      throw TConfigFileError(which + " has a negative length (" + std::to_string(section.Length) + ")");
    // The data must fit in what is left. This check is what lets Take call subspan without going
    // past the end.
    if (static_cast<std::size_t>(section.Length) > Left())
      throw TConfigFileError(which + " is cut short: it needs " + std::to_string(section.Length) +
                             " bytes, the file has " + std::to_string(Left()) + " left");
    return section;
  }
  // Takes `length` bytes at the cursor; it relies on Next having checked that they fit.
  std::span<const std::uint8_t> Take(std::int32_t length) {
    const auto data = Bytes_.subspan(Position_, static_cast<std::size_t>(length));
    Position_ += data.size();
    return data;
  }

 private:
  std::size_t Left() const { return Bytes_.size() - Position_; }

  std::span<const std::uint8_t> Bytes_;
  std::size_t Position_;
};

// The image bytes a load may change: only those with the backup bit.
class TBackupTarget {
 public:
  // Takes a copy of the image data and borrows the flags. The image itself is left alone until
  // Load copies Data back.
  explicit TBackupTarget(const TSarvoMemoryMapImage& image)
      : Data(image.Data().begin(), image.Data().end()), Flags_(image.Flags()) {}

  // All-or-nothing per call: the whole range must lie inside the memory and every byte in it must
  // carry the backup bit before any byte is copied. Earlier successful Puts stay in Data even if a
  // later one throws; they are only thrown away because Load never commits Data.
  void Put(std::int64_t start, std::span<const std::uint8_t> bytes, const std::string& what) {
    const std::int64_t end = start + static_cast<std::int64_t>(bytes.size());
    if (start < 0 || end > static_cast<std::int64_t>(Flags_.size()))
      throw TConfigFileError(what + " (" + Range(start, bytes.size()) + ") lies outside the device's memory of " +
                             std::to_string(Flags_.size()) + " bytes");
    for (std::int64_t i = start; i < end; ++i)
      if ((Flags_[static_cast<std::size_t>(i)] & kAccessBackup) == 0)
        throw TConfigFileError(what + " (" + Range(start, bytes.size()) +
                               ") reaches memory this device keeps no registrations in, at address " +
                               std::to_string(i));
    std::copy(bytes.begin(), bytes.end(), Data.begin() + start);
  }
  // Counts the bytes that carry the backup bit.
  std::size_t BackupByteCount() const {
    return static_cast<std::size_t>(
        std::count_if(Flags_.begin(), Flags_.end(), [](std::uint8_t f) { return (f & kAccessBackup) != 0; }));
  }
  // The k-th byte, in address order, that carries the backup bit.
  void PutInBackupOrder(std::span<const std::uint8_t> values) {
    // Fills the flagged bytes in address order. If there are fewer values than flagged bytes, the
    // remaining bytes keep their image values; values beyond the last flagged byte are ignored.
    std::size_t next = 0;
    for (std::size_t i = 0; i < Flags_.size() && next < values.size(); ++i)
      if (Flags_[i] & kAccessBackup) Data[i] = values[next++];
  }

  TBytes Data;

 private:
  static std::string Range(std::int64_t start, std::size_t length) {
    return "address " + std::to_string(start) + ", " + std::to_string(length) + " bytes";
  }
  std::span<const std::uint8_t> Flags_;
};

// A classic panel's 1024 bytes over the four regions of a family e panel: region 1 from
// 0-199, region 2 from 218-224, region 3 from 256-451, 512-707 and 768-963, region 4
// cleared (the classic panels keep their device kinds elsewhere).
void SpreadClassicBuffer(std::span<const std::uint8_t> buffer, const TSarvoDescriptor& target,
                         TBackupTarget& out) {
  // The four default region starts of the target layout, in region order.
  const auto starts = TBackupRegions::DefaultStarts(target);
  out.Put(starts[0], buffer.subspan(0, 200), "region 1");
  out.Put(starts[1], buffer.subspan(218, 7), "region 2");
  TBytes region3;
  // Region 3 is three 196-byte slices of the buffer joined end to end, 588 bytes in all.
  for (std::size_t from : {256u, 512u, 768u}) region3.insert(region3.end(), buffer.begin() + from, buffer.begin() + from + 196);
  out.Put(starts[2], region3, "region 3");
  // Region 4 is written as zeros of its full size, so the target's previous contents there do not
  // survive the load.
  out.Put(starts[3], TBytes(static_cast<std::size_t>(TBackupRegions::kSizes[3]), 0), "region 4");
}

// A two-section file on a family e target is a classic panel's backup. The sections fill the
// 1024-byte buffer back to back, and their own start addresses are ignored.
void LoadClassicIntoExtended(TSectionCursor& cursor, const TSarvoDescriptor& target, TBackupTarget& out) {
  TBytes buffer(kClassicBufferSize, 0);
  std::size_t filled = 0;
  for (int number = 1; number <= 2; ++number) {
    const auto section = cursor.Next(number);
    const auto data = cursor.Take(section.Length);
    // What does not fit the buffer is dropped, as the panels themselves never hold more.
    const std::size_t count = std::min(data.size(), kClassicBufferSize - std::min(filled, kClassicBufferSize));
    std::copy_n(data.begin(), count, buffer.begin() + static_cast<std::ptrdiff_t>(filled));
    // `filled` counts every byte read, not just the bytes kept. Once it passes the buffer size,
    // the inner min makes `count` zero. Example: sections of 700 and 500 bytes keep 700 and then
    // 324.
    filled += data.size();
  }
  SpreadClassicBuffer(buffer, target, out);
}

void LoadSections(TSectionCursor& cursor, int count, const TSarvoDescriptor& target, TBackupTarget& out) {
  // Four sections are a family e panel's four regions: they go to the target's own
  // region addresses, so a backup moves between the 16- and 48-partition layouts.
  const auto regionStarts = TBackupRegions::DefaultStarts(target);
  for (int number = 1; number <= count; ++number) {
    const auto section = cursor.Next(number);
    // With four sections, the address stored in the file is ignored and the region number alone
    // picks the destination. With any other count, each section goes to its own start.
    const std::int64_t start = count == 4 ? regionStarts[static_cast<std::size_t>(number - 1)] : section.Start;
    out.Put(start, cursor.Take(section.Length), "section " + std::to_string(number));
  }
}

// Picks the loader by section count and target kind. The header is returned so that Load can store
// it in the image.
TBackupHeader LoadBinary(std::span<const std::uint8_t> bytes, const TSarvoDescriptor& target, TBackupTarget& out) {
  if (bytes.size() < TBackupHeader::kSize) throw TConfigFileError("the backup header is cut short");
  const TBackupHeader header = TBackupHeader::FromBytes(bytes.first<TBackupHeader::kSize>());
  const int count = header.SectionCount;
  if (count == 0) throw TConfigFileError("the backup holds no section");
  // A receiver backup must have exactly one section, whatever the file says.
  if (target.DeviceType() == TSarvoDescriptor::kReceiverType && count != 1)
    throw TConfigFileError("a receiver backup has one section, this file has " + std::to_string(count));
  TSectionCursor cursor(bytes);
  // A two-section file on a family e target is taken as classic. Every other combination is loaded
  // section by section.
  if (target.IsExtended() && count == 2)
    LoadClassicIntoExtended(cursor, target, out);
  else
    LoadSections(cursor, count, target, out);
  return header;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Finds the first `key` in the lowercased file stem and reads the digits after it, up to the next
// underscore or the end of the stem. Example: for "backup_object_12_conf_17" and "object_", the
// digits are "12". Empty, non-digit or over-65535 numbers give nullopt.
std::optional<std::uint16_t> NumberAfter(const std::string& fileName, const std::string& key) {
  const std::string stem = Lower(std::filesystem::path(fileName).stem().string());
  const auto at = stem.find(key);
  if (at == std::string::npos) return std::nullopt;
  const auto from = at + key.size();
  const std::string digits = stem.substr(from, stem.find('_', from) - from);
  if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
    return std::nullopt;
  const unsigned long value = std::stoul(digits);
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// Splits on '\n', strips a trailing '\r' and blanks, and requires each line to be 0-255 in at most
// three digits. An empty line anywhere before the end throws rather than being skipped.
TBytes ParseLines(std::span<const std::uint8_t> bytes) {
  TBytes values;
  std::string line;
  std::size_t lineNumber = 0;
  auto take = [&]() {
    ++lineNumber;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    line = first == std::string::npos ? std::string() : line.substr(first);
    if (line.empty() || line.size() > 3 || !std::all_of(line.begin(), line.end(), ::isdigit) || std::stoi(line) > 255)
      throw TConfigFileError("line " + std::to_string(lineNumber) + " is not a byte value (0 to 255)");
    values.push_back(static_cast<std::uint8_t>(std::stoi(line)));
    line.clear();
  };
  for (std::uint8_t byte : bytes) {
    if (byte == '\n')
      take();
    else
      line.push_back(static_cast<char>(byte));
  }
  // A last line without a newline still counts. A file that ends in '\n' gives no extra empty
  // line.
  if (!line.empty() && line != "\r") take();
  return values;
}

bool NameHasAny(const std::string& lowerName, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const char* part) { return lowerName.find(part) != std::string::npos; });
}

TBackupHeader LoadText(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       const TSarvoDescriptor& target, TBackupTarget& out) {
  const std::string name = Lower(path.filename().string());
  const std::string extension = Lower(path.extension().string());
  TBackupHeader header;
  header.ObjectNumber = TRegistrationBackupFile::ObjectNumberOfName(name);
  header.ConfigurationCode = TRegistrationBackupFile::ConfigurationCodeOfName(name);
  // Radio device backups are recognized only by name: a ".rrg1" extension, or ".rrg" with "rpu",
  // "rtr" or "rpp" in the name. Their values fill the flagged bytes in order.
  const bool radioDevice = extension == ".rrg1" || (extension == ".rrg" && NameHasAny(name, {"rpu", "rtr", "rpp"}));
  if (radioDevice) {
    const TBytes values = ParseLines(bytes);
    if (values.empty()) throw TConfigFileError("the text backup holds no value");
    out.PutInBackupOrder(values);
    return header;
  }
  // Any other text file must be ".rrg" with "305" in its name and exactly 1024 lines. If not, it
  // is rejected as no known format.
  if (extension != ".rrg" || name.find("305") == std::string::npos)
    throw TConfigFileError("not a registration backup: no \"RRG\" header and not a text backup of a known device");
  const TBytes values = ParseLines(bytes);
  if (values.size() != kClassicTextLines)
    throw TConfigFileError("a panel's text backup has 1024 lines, this one has " + std::to_string(values.size()));
  // A family e target gets the classic regions spread over its own layout. Any other target takes
  // the lines at fixed addresses, and Put rejects either block if it reaches bytes without the
  // backup bit.
  if (target.IsExtended()) {
    SpreadClassicBuffer(values, target, out);
  } else {
    out.Put(512, std::span(values).subspan(0, 256), "lines 1-256");
    out.Put(3584, std::span(values).subspan(256, 768), "lines 257-1024");
  }
  return header;
}

}  // namespace

// A name without an object number gives 1.
std::uint16_t TRegistrationBackupFile::ObjectNumberOfName(const std::string& fileName) {
  return NumberAfter(fileName, "object_").value_or(1);
}

// A name without a configuration code gives 0.
std::uint16_t TRegistrationBackupFile::ConfigurationCodeOfName(const std::string& fileName) {
  return NumberAfter(fileName, "conf_").value_or(0);
}

std::vector<std::uint8_t> TRegistrationBackupFile::Encode(TSarvoMemoryMapImage& image, std::string& error) {
  // ComputeRanges replaces image.Ranges with the backup-bit ranges that are encoded below.
  image.ComputeRanges(kAccessBackup);
  if (image.Ranges.empty()) {
    error = "the device keeps no registrations: its memory has no backup range";
    return {};
  }
  if (image.Ranges.size() > 0xFFFF) {
    error = "too many backup ranges for one file (" + std::to_string(image.Ranges.size()) + ")";
    return {};
  }
  // Keeps the header's other fields from the image and rewrites only the section count, storing
  // the result back in the image.
  TBackupHeader header = TBackupHeader::FromBytes(image.BackupHeader);
  header.SectionCount = static_cast<std::uint16_t>(image.Ranges.size());
  image.BackupHeader = header.ToBytes();
  TBytes bytes(image.BackupHeader.begin(), image.BackupHeader.end());
  for (const adr_size_pair& range : image.Ranges) {
    std::uint8_t sectionHeader[kSectionHeaderSize];
    // Each section is its header, start then length, followed by the image bytes of that range.
    kelmo::WriteLe32(sectionHeader, static_cast<std::uint32_t>(range.Start));
    kelmo::WriteLe32(sectionHeader + 4, static_cast<std::uint32_t>(range.Size));
    bytes.insert(bytes.end(), std::begin(sectionHeader), std::end(sectionHeader));
    const auto data = image.Data().subspan(static_cast<std::size_t>(range.Start), static_cast<std::size_t>(range.Size));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  return bytes;
}

bool TRegistrationBackupFile::Save(TSarvoMemoryMapImage& image, const std::filesystem::path& path,
                                   std::string& error) {
  // Encode returns empty only on error, since a non-empty range list always produces at least the
  // header.
  const TBytes bytes = Encode(image, error);
  if (bytes.empty()) return false;
  // Registrations are the keys to a site's radio network: a new backup is its owner's.
  return kelmo::AtomicFile::Write(path, bytes, &error, kelmo::NewFileAccess::Private);
}

bool TRegistrationBackupFile::Load(TSarvoMemoryMapImage& image, const std::filesystem::path& path,
                                   std::string& error) {
  // Reads the whole file, refusing anything over kMaxFileBytes.
  const auto bytes = kelmo::BoundedFileReader::Read(path, kMaxFileBytes, &error);
  if (!bytes) return false;
  try {
    const TSarvoDescriptor& target = image.Header.Descriptor;
    TBackupTarget out(image);
    const TBackupHeader header =
        TBackupHeader::HasSignature(*bytes) ? LoadBinary(*bytes, target, out) : LoadText(path, *bytes, target, out);
    // Reached only when every Put succeeded. The image data changes here, all at once, and its
    // backup header is replaced.
    std::copy(out.Data.begin(), out.Data.end(), image.Data().begin());
    image.BackupHeader = header.ToBytes();
    return true;
  } catch (const TConfigFileError& e) {
    error = path.filename().string() + ": " + e.what();
    return false;
  }
}

// Only parses the file. A text file's lines must still all be valid bytes for its line count to be
// given.
std::optional<TRegistrationBackupFile::TSummary> TRegistrationBackupFile::Describe(const std::filesystem::path& path,
                                                                                   std::string& error) {
  const auto bytes = kelmo::BoundedFileReader::Read(path, kMaxFileBytes, &error);
  if (!bytes) return std::nullopt;
  TSummary summary;
  try {
    if (!TBackupHeader::HasSignature(*bytes)) {
      summary.Binary = false;
      summary.Header.ObjectNumber = ObjectNumberOfName(path.filename().string());
      summary.Header.ConfigurationCode = ConfigurationCodeOfName(path.filename().string());
      summary.TextLines = ParseLines(*bytes).size();
      return summary;
    }
    if (bytes->size() < TBackupHeader::kSize) throw TConfigFileError("the backup header is cut short");
    summary.Header = TBackupHeader::FromBytes(std::span(*bytes).first<TBackupHeader::kSize>());
    TSectionCursor cursor(*bytes);
    // Each section's data is skipped with Take, so the next header is read at the right place and
    // every length is checked against the file.
    for (int number = 1; number <= summary.Header.SectionCount; ++number) {
      summary.Sections.push_back(cursor.Next(number));
      cursor.Take(summary.Sections.back().Length);
    }
    return summary;
  } catch (const TConfigFileError& e) {
    error = path.filename().string() + ": " + e.what();
    return std::nullopt;
  }
}

}  // namespace SarvoMap
