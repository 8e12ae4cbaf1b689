#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "configmodel/DescriptorRecords.h"

namespace pugi {
class xml_node;
}  // namespace pugi

namespace SarvoMap {

class TSarvoMemoryMap;

// The catalogue "maplist.xml" of the data folder: which definition belongs to
// which device, the newest definition per system and which definitions are
// compatible with each other. The catalogue is read anew by every look-up.
class TMapCatalogue {
 public:
  explicit TMapCatalogue(std::filesystem::path dataDirectory);

  const std::filesystem::path& DataDirectory() const { return DataDirectory_; }

  // "305_e_%d_%d_%d.xml", "305_d_%d_%d.xml", "18_d_%d_%d.xml"; empty for other types.
  static std::string MapFileName(const TSarvoDescriptor& descriptor);

  // The map of a file if one exists at `path`, else null; a malformed definition throws.
  static std::unique_ptr<TSarvoMemoryMap> OpenMapFile(const std::filesystem::path& path);

  // Path of the definition the catalogue chooses for a descriptor; empty when none.
  // A descriptor the catalogue does not list takes its family's newest definition of
  // the device's own generation (partition count, memory size); none when the
  // family has no such definition.
  std::filesystem::path FindMapPath(const TSarvoDescriptor& descriptor) const;
  std::unique_ptr<TSarvoMemoryMap> FindMapFile(const TSarvoDescriptor& descriptor) const;
  // The same for the descriptor held by a map's "descriptor" block.
  std::unique_ptr<TSarvoMemoryMap> FindMapFileOf(const TSarvoMemoryMap& map) const;
  // File name of the newest definition of a family (`system` only counts for 305).
  std::string FindLatestMapFile(int deviceType, int system) const;
  // Whether a configuration made for `other` loads into a map made for `current`
  // without conversion.
  bool IsCompatibleMap(const TSarvoDescriptor& current, const TSarvoDescriptor& other) const;

 private:
  struct TChoice {
    std::filesystem::path Path;
    std::unique_ptr<TSarvoMemoryMap> Map;  // the fallback's map, already built to judge it
  };
  TChoice Choose(const TSarvoDescriptor& descriptor) const;
  TChoice Fallback(const pugi::xml_node& family, const TSarvoDescriptor& descriptor) const;

  std::filesystem::path DataDirectory_;
};

}  // namespace SarvoMap
