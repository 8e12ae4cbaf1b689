#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "configmodel/BackupHeader.h"

namespace SarvoMap {

class TSarvoMemoryMapImage;

// Registration backup files (".rrg"): the bytes of a device's memory that carry the
// backup bit, as written by this program (binary: header, then start, length and data
// per section) and as the two older text formats hold them (one decimal byte per line).
//
// A file is read whole within kMaxFileBytes and every section is checked against the
// file and the target image before anything lands: a load that fails leaves the image
// as it was. A save builds the whole file in memory first and replaces the target in
// one step, so a failed save never leaves a half-written or emptied backup behind.
class TRegistrationBackupFile {
 public:
  // Real backups hold a few kilobytes; text files spend up to five characters a byte.
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  struct TSection {
    std::int32_t Start = 0;
    std::int32_t Length = 0;
  };
  // What a file says about itself, for showing it.
  struct TSummary {
    bool Binary = true;
    TBackupHeader Header;
    std::vector<TSection> Sections;  // binary files only
    std::size_t TextLines = 0;       // text files only
  };

  // The file content for the image's backup ranges (the image's BackupHeader gets the
  // letters and the section count). Empty, with `error` set, when the image has no
  // backup range.
  static std::vector<std::uint8_t> Encode(TSarvoMemoryMapImage& image, std::string& error);
  // Encodes and writes. A file that did not exist is created readable by its owner only.
  static bool Save(TSarvoMemoryMapImage& image, const std::filesystem::path& path, std::string& error);
  // Loads a backup into an image that holds the target device's layout (flags and
  // descriptor). Regions move to the target's own addresses where the backup came
  // from a panel of another layout.
  static bool Load(TSarvoMemoryMapImage& image, const std::filesystem::path& path, std::string& error);
  static std::optional<TSummary> Describe(const std::filesystem::path& path, std::string& error);

  // Object number and configuration code that an older text backup's name carries
  // ("..._object_12_conf_17_...": 12 and 17; 1 and 0 where the name has none).
  static std::uint16_t ObjectNumberOfName(const std::string& fileName);
  static std::uint16_t ConfigurationCodeOfName(const std::string& fileName);
};

}  // namespace SarvoMap
