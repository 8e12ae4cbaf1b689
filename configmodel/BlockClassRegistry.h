#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "configmodel/ConfigBlockBase.h"

namespace SarvoMap {

// The value classes a memory-map definition may name in `ClassName`.
class TBlockClassRegistry {
 public:
  // A new empty block of the class, or null for a name that is not registered.
  static std::unique_ptr<TConfigBlockBase> Create(std::string_view className);
  // Record size of the class in bytes, 0 for a name that is not registered.
  static std::size_t RecordSize(std::string_view className);
  static bool Contains(std::string_view className) { return RecordSize(className) != 0; }
  static std::vector<std::string_view> ClassNames();
};

}  // namespace SarvoMap
