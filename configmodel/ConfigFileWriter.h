#pragma once

#include <filesystem>
#include <string>

#include "configmodel/ConfigFileFormat.h"
#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {

class TSarvoMemoryMap;

// Writes configuration files: binary (header + memory), text (one decimal line per
// byte, CR LF) and XML (needs the map for the block names). The target is replaced
// in one step, so a failed save keeps the old file. Throws TConfigFileError, also for
// a text file that would not read back as the same device and memory.
class TConfigFileWriter {
 public:
  static void Write(const std::filesystem::path& path, const TSarvoMemoryMapImage& image,
                    TConfigFileFormat format, const TSarvoMemoryMap* map);
  static std::string Compose(const TSarvoMemoryMapImage& image, TConfigFileFormat format,
                             const TSarvoMemoryMap* map);

 private:
  static std::string ComposeBinary(const TSarvoMemoryMapImage& image);
  static std::string ComposeText(const TSarvoMemoryMapImage& image);
  static void CheckTextReadsBack(const TSarvoMemoryMapImage& image, const std::string& text);
};

}  // namespace SarvoMap
