#pragma once

#include <stdexcept>
#include <string>

namespace SarvoMap {

// A memory-map definition that cannot be turned into a map. No map is produced.
class TMapDefinitionError : public std::runtime_error {
 public:
  explicit TMapDefinitionError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace SarvoMap
