#pragma once

#include <optional>
#include <string_view>

#include "configmodel/MapDefinitionText.h"

namespace SarvoMap {

// Reads a memory-map definition written the plain way ours are: a UTF-8 declaration,
// comments, elements, attributes in quotes, item text without references. Such a
// definition reads several times faster than through pugixml's tree. Anything else,
// malformed text included, gives no result: the caller then leaves the text to
// pugixml, which accepts or refuses it with its own message, so what is accepted and
// what it means does not depend on which of the two read it.
class TMapDefinitionReader {
 public:
  // The texts point into `xml`.
  static std::optional<TMapDefinitionText> Read(std::string_view xml);
};

}  // namespace SarvoMap
