#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace SarvoMap {

// What a memory-map definition says, as texts that point into the definition (or
// into the document that parsed it). An item that is missing reads as empty text.
struct TDefinitionBlock {
  std::string_view Name;
  std::string_view Access;
  std::string_view Description;
  std::string_view ClassName;
  std::string_view Address;
  std::string_view Size;
  std::string_view TableNum;
  std::string_view FactoryValue;
  std::string_view FactoryType;
  bool HasFactoryValue = false;

  bool operator==(const TDefinitionBlock&) const = default;
};

struct TMapDefinitionText {
  std::optional<std::string_view> DevPrefix;
  std::optional<std::string_view> FwVer;
  std::optional<std::string_view> Size;
  std::optional<std::string_view> DevType;
  std::vector<TDefinitionBlock> Blocks;  // one per child element of the root, in document order

  bool operator==(const TMapDefinitionText&) const = default;
};

}  // namespace SarvoMap
