/*
 * Holds a device's configuration memory as a byte array with a parallel array of per-byte access
 * flags, and moves it to and from configuration files, registration backup files and the device.
 * Each device transfer first rebuilds Ranges from the flags with a mask, then reads or writes
 * those runs as table blocks through a TBlockDevice, so every transfer replaces Ranges. The file
 * and backup operations report failures through LastFileError_, which each of them clears on
 * success.
 */
#include "configmodel/SarvoMemoryMapImage.h"

#include <algorithm>
#include <stdexcept>

#include "common/LittleEndian.h"
#include "configmodel/ConfigFileError.h"
#include "configmodel/ConfigFileReader.h"
#include "configmodel/ConfigFileWriter.h"
#include "configmodel/ReadWindowPlanner.h"
#include "configmodel/RegistrationBackupFile.h"
#include "configmodel/SarvoDeviceBlocks.h"

namespace SarvoMap {

// The descriptor bytes come first and HeaderSize follows them as a little-endian 32-bit value;
// FromBytes reads the same layout back.
std::array<std::uint8_t, TSarvoMemoryMapImage::THeader::kSize> TSarvoMemoryMapImage::THeader::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  std::copy(Descriptor.Bytes.begin(), Descriptor.Bytes.end(), bytes.begin());
  kelmo::WriteLe32(bytes.data() + Descriptor.Bytes.size(), HeaderSize);
  return bytes;
}

TSarvoMemoryMapImage::THeader TSarvoMemoryMapImage::THeader::FromBytes(std::span<const std::uint8_t, kSize> bytes) {
  THeader header;
  std::copy_n(bytes.begin(), header.Descriptor.Bytes.size(), header.Descriptor.Bytes.begin());
  header.HeaderSize = kelmo::ReadLe32(bytes.data() + header.Descriptor.Bytes.size());
  return header;
}

// The limit is checked before either array changes, so a rejected length leaves the image as it
// was; an accepted one refills both arrays with zeros, losing earlier data and flags.
void TSarvoMemoryMapImage::SetLength(std::size_t n) {
  if (n > kMaxLength)
    throw std::length_error("memory image of " + std::to_string(n) + " bytes exceeds the limit of " +
                            std::to_string(kMaxLength));
  Data_.assign(n, 0);
  Flags_.assign(n, 0);
  CarriedLength_ = static_cast<std::int32_t>(n);
}

// Example with mask 1 and flags {0,1,1,0,3,2}: bytes 1-2 and byte 4 carry bit 1, giving Ranges
// {1,2} and {4,1}; byte 5 has only bit 2 and is left out.
void TSarvoMemoryMapImage::ComputeRanges(std::uint8_t mask) {
  Ranges.clear();
  const std::size_t length = Flags_.size();
  std::size_t i = 0;
  while (i < length) {
    if ((Flags_[i] & mask) == 0) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < length && (Flags_[i] & mask) != 0) ++i;
    Ranges.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(i - start)});
  }
}

// Only TConfigFileError becomes false plus an error text; any other exception from the writer
// reaches the caller.
bool TSarvoMemoryMapImage::SaveToFile(const std::filesystem::path& path, TConfigFileFormat format,
                                      const TSarvoMemoryMap* blocks) {
  try {
    TConfigFileWriter::Write(path, *this, format, blocks);
    LastFileError_.clear();
    return true;
  } catch (const TConfigFileError& e) {
    LastFileError_ = e.what();
    return false;
  }
}

bool TSarvoMemoryMapImage::LoadFromFile(const std::filesystem::path& path, TConfigFileFormat format) {
  try {
    TSarvoMemoryMapImage loaded = TConfigFileReader::Read(path, format);
    // Only a completely read file replaces what the image held.
    Header = loaded.Header;
    // Ranges and BackupHeader are not taken from the loaded image and keep their previous values.
    Data_ = std::move(loaded.Data_);
    Flags_ = std::move(loaded.Flags_);
    CarriedLength_ = loaded.CarriedLength_;
    LastFileError_.clear();
    return true;
  } catch (const TConfigFileError& e) {
    // The file name is prefixed only when the reader's message does not already name the file, so
    // it does not appear twice.
    LastFileError_ = e.NamesTheFile() ? std::string(e.what()) : path.filename().string() + ": " + e.what();
    return false;
  } catch (const std::length_error& e) {
    // A std::length_error, such as SetLength raises for a memory beyond kMaxLength, also gets the
    // file name prefixed.
    LastFileError_ = path.filename().string() + ": " + e.what();
    return false;
  }
}

bool TSarvoMemoryMapImage::SaveBackupFile(const std::filesystem::path& path) {
  std::string error;
  const bool saved = TRegistrationBackupFile::Save(*this, path, error);
  LastFileError_ = saved ? std::string() : error;
  return saved;
}

bool TSarvoMemoryMapImage::LoadBackupFile(const std::filesystem::path& path) {
  std::string error;
  const bool loaded = TRegistrationBackupFile::Load(*this, path, error);
  LastFileError_ = loaded ? std::string() : error;
  return loaded;
}

}  // namespace SarvoMap

// ---- device transfers ------------------------------------------------------------

namespace SarvoMap {
namespace {

// The gauge counts packets of kPacketSize bytes by integer division: ranges totalling 1000 bytes
// give a maximum of 3. The sum is 64-bit so many large ranges cannot overflow it; an unbound gauge
// is left alone.
void SetProgressMaximum(const TBlockDevice& device, const std::vector<adr_size_pair>& ranges) {
  if (!device.Gauge().IsBound()) return;
  std::int64_t total = 0;
  for (const auto& range : ranges) total += range.Size;
  device.Gauge().Maximum(static_cast<int>(total / TSarvoMemoryMapImage::kPacketSize));
}

}  // namespace

bool TSarvoMemoryMapImage::ReadRanges(TBlockDevice& device, std::uint8_t mask, bool exactRanges) {
  ComputeRanges(mask);
  if (Ranges.empty()) return false;
  const auto windows =
      exactRanges ? TReadWindowPlanner::Exact(Ranges)
                  : TReadWindowPlanner::Cheapest(Ranges, [&device](std::int32_t start, std::int32_t size) {
                      // The cost function lets the planner weigh the device's wait for each
                      // candidate window against splitting it.
                      return device.ReadWaitMs(start, size);
                    });
  std::vector<adr_size_pair> spans;
  for (const auto& w : windows) spans.push_back(w.Window);
  SetProgressMaximum(device, spans);
  for (const auto& w : windows) {
    if (!device.IsLinkOpen()) return false;
    TSarvoTable block(kReadTableId, w.Window.Start, w.Window.Size);
    if (!device.ReadBlock(block)) return false;
    // The bytes between the ranges were read only because that was cheaper than
    // another window: the image keeps what it held there.
    for (std::size_t i = w.First; i <= w.Last; ++i) {
      const auto& range = Ranges[i];
      // Example: window {100,40} covering ranges {100,10} and {130,10} gives offsets 0 and 30;
      // bytes 100-109 and 130-139 of Data_ are set, 110-129 are not.
      const auto offset = static_cast<std::size_t>(range.Start - w.Window.Start);
      // A reply shorter than the window copies only what arrived: with 35 bytes returned, the
      // range at offset 30 gets 5 bytes and a range at offset 35 or beyond gets none.
      const auto available = block.Bytes().size() > offset ? block.Bytes().size() - offset : 0;
      const auto count = std::min<std::size_t>(available, static_cast<std::size_t>(range.Size));
      std::copy_n(block.Bytes().begin() + static_cast<std::ptrdiff_t>(offset), count,
                  Data_.begin() + range.Start);
    }
  }
  return true;
}

// Each range becomes one table-16 block sized exactly to it, so only masked bytes are sent.
bool TSarvoMemoryMapImage::WriteRanges(TBlockDevice& device, std::uint8_t mask) {
  ComputeRanges(mask);
  if (Ranges.empty()) return false;
  SetProgressMaximum(device, Ranges);
  for (const auto& range : Ranges) {
    if (!device.IsLinkOpen()) return false;
    TSarvoTable block(kWriteTableId, range.Start, range.Size);
    std::copy_n(Data_.begin() + range.Start, range.Size, block.Bytes().begin());
    if (!device.WriteBlock(block)) return false;
  }
  return true;
}

// The device is wrapped in TSarvoDeviceBlocks for the length of the call; mask 1 selects the
// readable bytes.
bool TSarvoMemoryMapImage::ReadFromDevice(TSarvoDevice& device, bool exactRanges) {
  TSarvoDeviceBlocks blocks(device);
  return ReadRanges(blocks, 1, exactRanges);
}

bool TSarvoMemoryMapImage::WriteToDevice(TSarvoDevice& device) {
  TSarvoDeviceBlocks blocks(device);
  return WriteRanges(blocks, 2);
}

bool TSarvoMemoryMapImage::ReadBackupFromDevice(TSarvoDevice& device, bool exactRanges) {
  TSarvoDeviceBlocks blocks(device);
  return ReadRanges(blocks, 4, exactRanges);
}

// Backup reads and writes both use mask 4, so both directions cover the same bytes.
bool TSarvoMemoryMapImage::WriteBackupToDevice(TSarvoDevice& device) {
  TSarvoDeviceBlocks blocks(device);
  return WriteRanges(blocks, 4);
}

}  // namespace SarvoMap
