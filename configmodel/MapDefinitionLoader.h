#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "configmodel/MapDefinitionText.h"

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

 // The definition as pugixml reads it, texts pointing into `document`; throws
  // TMapDefinitionError when pugixml refuses the text. Definitions the own reader
  // does not take are read this way.
  static TMapDefinitionText ReadWithPugixml(pugi::xml_document& document, std::string_view xml,
                                            const std::string& sourceName);

 private:
  static TMapDefinitionText DefinitionOf(const pugi::xml_document& document, const std::string& sourceName);
  static bool ReadWholeFile(const std::string& path, std::string& text);
  static void Build(TSarvoMemoryMap& map, const TMapDefinitionText& definition, const std::string& source);
  static void ReadRoot(TSarvoMemoryMap& map, const TMapDefinitionText& definition, const std::string& source);
  static void AddBlock(TSarvoMemoryMap& map, const TDefinitionBlock& definition, const std::string& source,
                       std::vector<std::uint8_t>& factory);
};

}  // namespace SarvoMap
