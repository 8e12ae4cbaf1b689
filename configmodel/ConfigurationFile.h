#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "configmodel/ConfigFileFormat.h"

namespace SarvoMap {

class TMapCatalogue;
class TSarvoMemoryMap;
class TSarvoMemoryMapImage;

// Opening a configuration file into a map of its own: the file's image, the
// definition its descriptor selects, the values, and the fix-ups after a file.
class TConfigurationFile {
 public:
  // Null with `error` set when the file cannot be read, no definition fits its
  // descriptor, or the file's version bytes disagree with that definition. A file
  // that carries the whole memory of its map gives back every byte it holds; the
  // opening fix-ups apply only to older files that carry part of it.
  static std::unique_ptr<TSarvoMemoryMap> Open(const TMapCatalogue& catalogue, const std::filesystem::path& path,
                                               TConfigFileFormat format, std::string& error);
  // Loads a file's image into a map built from the definition that fits it, with the
  // factory values above what the file carries and the fix-ups for older files.
  // False with `error` set when the image does not fit the definition.
  static bool LoadImage(TSarvoMemoryMap& map, TSarvoMemoryMapImage& image, TConfigFileFormat format,
                        std::string& error);
  // The format a file name's extension suggests: ".rcfg" binary, ".tcfg"/".cfg1"
  // text, ".xcfg"/".cfg" the third type (binary for anything else).
  static TConfigFileFormat FormatForExtension(const std::filesystem::path& path);
};

}  // namespace SarvoMap
