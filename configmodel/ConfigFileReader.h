#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "configmodel/ConfigFileFormat.h"
#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {

// Reads configuration files into a new image. Every malformed content throws
// TConfigFileError; nothing is allocated beyond what the file's size justifies.
class TConfigFileReader {
 public:
  static TSarvoMemoryMapImage Read(const std::filesystem::path& path, TConfigFileFormat format);
  // The same over bytes already in memory; `fileName` decides the legacy kind.
  static TSarvoMemoryMapImage Parse(std::span<const std::uint8_t> bytes, TConfigFileFormat format,
                                    const std::string& fileName);

  static TSarvoMemoryMapImage ParseBinary(std::span<const std::uint8_t> bytes);
  static TSarvoMemoryMapImage ParseText(std::span<const std::uint8_t> bytes);
  static TSarvoMemoryMapImage ParseLegacy(std::span<const std::uint8_t> bytes, const std::string& fileName);

 private:
  static TSarvoMemoryMapImage ReadBinaryFile(const std::filesystem::path& path);
  static std::vector<std::uint8_t> DecimalLines(std::span<const std::uint8_t> bytes);
  static bool LooksLikeXml(std::span<const std::uint8_t> bytes);
};

}  // namespace SarvoMap
