// Memory-map definitions: any text either builds a map or is refused with
// TMapDefinitionError; a built map must also survive BuildImage and a factory reset.
// Whatever the own definition reader takes, pugixml must take and read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string_view>

#include "configmodel/MapDefinitionError.h"
#include "configmodel/MapDefinitionLoader.h"
#include "configmodel/MapDefinitionReader.h"
#include "configmodel/SarvoMemoryMap.h"

namespace {

void ExpectReadAlike(std::string_view xml) {
  const auto own = SarvoMap::TMapDefinitionReader::Read(xml);
  if (!own) return;
  try {
    pugi::xml_document document;
    if (SarvoMap::TMapDefinitionLoader::ReadWithPugixml(document, xml, "fuzz.xml") != *own) std::abort();
  } catch (const SarvoMap::TMapDefinitionError&) {
    std::abort();  // the own reader took what pugixml refuses
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  ExpectReadAlike(xml);
  try {
    auto map = SarvoMap::TSarvoMemoryMap::FromXmlText(xml, "fuzz.xml");
    map->BuildImage();
    map->ResetToFactory();
    map->LoadFromImage(map->Image());
  } catch (const SarvoMap::TMapDefinitionError&) {
  }
  return 0;
}
