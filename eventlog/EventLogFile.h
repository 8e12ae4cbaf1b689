#pragma once

#include "eventlog/EventLogReading.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace EventLog {

// The event-log file (".rrpt"): a reading byte for byte.
//   0    device code (2), variant (2), major, minor, build
//   7    file offset of the record of area slot 0 .. 6, 32-bit little-endian; 0 = no area
//   35   92 zero bytes
//   127  one record per area, in slot order: table id (4), start (4), size (4), the data
// Loading checks every offset and size against the file, so a damaged file is refused
// with a reason instead of being read past its end.
class TEventLogFile {
 public:
  static constexpr std::size_t kHeaderSize = 127;
  static constexpr std::size_t kRecordHeaderSize = 12;
  // Far above any real reading (seven areas of a few kilobytes each).
  static constexpr std::uintmax_t kMaxFileSize = 16u << 20;

  static std::vector<std::uint8_t> Serialize(const TEventLogReading& reading);
  // The file is replaced in one step, so a failed save leaves the old file as it was.
  static bool Save(const TEventLogReading& reading, const std::filesystem::path& path, std::string* error = nullptr);

  // A complete reading, or nothing with the reason in `error`.
  static std::optional<TEventLogReading> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  static std::optional<TEventLogReading> Load(const std::filesystem::path& path, std::string* error = nullptr);

 private:
  static bool ReadArea(std::span<const std::uint8_t> bytes, int slot, TEventLogReading& reading, std::string& error);
  static std::vector<int> RequiredSlots(int family);
};

}  // namespace EventLog
