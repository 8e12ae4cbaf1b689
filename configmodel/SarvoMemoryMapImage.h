#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "configmodel/ConfigFileFormat.h"
#include "configmodel/DescriptorRecords.h"

class TSarvoDevice;

namespace SarvoMap {

class TSarvoMemoryMap;
class TBlockDevice;

// Start address and length of a run of memory bytes.
struct adr_size_pair {
  std::int32_t Start = 0;
  std::int32_t Size = 0;
  bool operator==(const adr_size_pair&) const = default;
};

// The configuration memory as a flat byte array with one access mask per byte.
class TSarvoMemoryMapImage {
 public:
  // Largest memory the program accepts from a definition or a file. Real devices
  // have at most a few tens of kilobytes; the limit keeps a malformed file from
  // making the program allocate without bound.
  static constexpr std::uint32_t kMaxLength = 1u << 20;

  // The 13 bytes at the head of a binary configuration file.
  struct THeader {
    static constexpr std::size_t kSize = 13;
    TSarvoDescriptor Descriptor;
    std::uint32_t HeaderSize = 0;
    std::array<std::uint8_t, kSize> ToBytes() const;
    static THeader FromBytes(std::span<const std::uint8_t, kSize> bytes);
  };
  static constexpr std::size_t kBackupHeaderSize = 11;

  THeader Header;
  std::array<std::uint8_t, kBackupHeaderSize> BackupHeader{};
  std::vector<adr_size_pair> Ranges;

  std::int32_t Length() const { return static_cast<std::int32_t>(Data_.size()); }
  std::span<std::uint8_t> Data() { return Data_; }
  std::span<const std::uint8_t> Data() const { return Data_; }
  std::span<std::uint8_t> Flags() { return Flags_; }
  std::span<const std::uint8_t> Flags() const { return Flags_; }

  // Replaces both arrays with `n` zero bytes, all of them counted as carried. Throws
  // std::length_error above kMaxLength.
  void SetLength(std::size_t n);
  // How many leading bytes of Data came from the file that was read. The text files of
  // system 1 and 3 panels hold only the first 2733 bytes of their 22000; the rest of
  // such an image is filler the file never held.
  std::int32_t CarriedLength() const { return CarriedLength_; }
  void SetCarriedLength(std::size_t n) { CarriedLength_ = static_cast<std::int32_t>(std::min(n, Data_.size())); }
  // Rebuilds Ranges: the maximal runs of bytes whose flags have a bit of `mask`.
  void ComputeRanges(std::uint8_t mask);

  // Device transfers: the ranges of the readable (1), writable (2) or backup (4)
  // bytes move with block reads of table 15 and block writes of table 16. They fail
  // at the first failing read, when the link closes, or when there is no range;
  // ranges read before a failure stay in Data.
  // Reading takes neighbouring ranges in one window wherever the bytes between them
  // cost the device less time than a window of their own (the plan of least mandated
  // waits); only the ranges' own bytes reach Data. `exactRanges` reads range by
  // range instead. Writing always moves the exact ranges.
  static constexpr std::int32_t kReadTableId = 15;
  static constexpr std::int32_t kWriteTableId = 16;
  static constexpr std::int32_t kPacketSize = 252;
  bool ReadFromDevice(TSarvoDevice& device, bool exactRanges = false);
  bool WriteToDevice(TSarvoDevice& device);
  bool ReadBackupFromDevice(TSarvoDevice& device, bool exactRanges = false);
  bool WriteBackupToDevice(TSarvoDevice& device);
  bool ReadRanges(TBlockDevice& device, std::uint8_t mask, bool exactRanges = false);
  bool WriteRanges(TBlockDevice& device, std::uint8_t mask);

  // Configuration files. Saving replaces the target in one step. The XML format
  // names every block and so needs the map the image was built from. On failure
  // LastFileError() tells why; loading then leaves the image unchanged.
  bool SaveToFile(const std::filesystem::path& path, TConfigFileFormat format,
                  const TSarvoMemoryMap* blocks = nullptr);
  bool LoadFromFile(const std::filesystem::path& path, TConfigFileFormat format);
  const std::string& LastFileError() const { return LastFileError_; }

  // Registration backup files of the backup ranges (TRegistrationBackupFile). Saving
  // sets BackupHeader's letters and section count and keeps its other fields; loading
  // takes the file's header. On failure LastFileError() tells why; loading then leaves
  // the image unchanged.
  bool SaveBackupFile(const std::filesystem::path& path);
  bool LoadBackupFile(const std::filesystem::path& path);

 private:
  std::vector<std::uint8_t> Data_;
  std::vector<std::uint8_t> Flags_;
  std::int32_t CarriedLength_ = 0;
  std::string LastFileError_;
};

}  // namespace SarvoMap
