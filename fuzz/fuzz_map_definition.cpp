// Memory-map definitions: any text either builds a map or is refused with
// TMapDefinitionError; a built map must also survive BuildImage and a factory reset.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "configmodel/MapDefinitionError.h"
#include "configmodel/SarvoMemoryMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto map = SarvoMap::TSarvoMemoryMap::FromXmlText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    map->BuildImage();
    map->ResetToFactory();
    map->LoadFromImage(map->Image());
  } catch (const SarvoMap::TMapDefinitionError&) {
  }
  return 0;
}
