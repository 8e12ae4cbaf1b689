#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace SarvoMap {

class TSarvoMemoryMap;

// Turns a memory-map definition into a map: root attributes, then one block per
// child element in document order. Throws TMapDefinitionError naming the file
// (and the block) on anything it cannot accept.
class TMapDefinitionLoader {
 public:
  static void LoadFile(TSarvoMemoryMap& map, const std::string& path);
  static void LoadText(TSarvoMemoryMap& map, std::string_view xml, const std::string& sourceName);

  // Access letters "r", "w", "b", "f" anywhere in the text, in any case.
  static std::uint32_t AccessMask(std::string_view letters);

 private:
  static void Build(TSarvoMemoryMap& map, const pugi::xml_document& document, const std::string& source);
  static void ReadRoot(TSarvoMemoryMap& map, const pugi::xml_node& root, const std::string& source);
  static void AddBlock(TSarvoMemoryMap& map, const pugi::xml_node& node, const std::string& source,
                       std::vector<std::uint8_t>& factory);
};

}  // namespace SarvoMap
