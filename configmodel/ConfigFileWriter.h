#pragma once

#include <filesystem>
#include <string>

#include "configmodel/ConfigFileFormat.h"
#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {

class TSarvoMemoryMap;

// Writes configuration files: binary (header + memory), text (one decimal line per
// byte, CR LF) and XML (needs the map for the block names). The target is replaced
// in one step, so a failed save keeps the old file. Throws TConfigFileError.
class TConfigFileWriter {
 public:
  static void Write(const std::filesystem::path& path, const TSarvoMemoryMapImage& image,
                    TConfigFileFormat format, const TSarvoMemoryMap* map);
  static std::string Compose(const TSarvoMemoryMapImage& image, TConfigFileFormat format,
                             const TSarvoMemoryMap* map);

 private:
  static std::string ComposeBinary(const TSarvoMemoryMapImage& image);
  static std::string ComposeText(const TSarvoMemoryMapImage& image);
};

}  // namespace SarvoMap
