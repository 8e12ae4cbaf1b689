#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SarvoMap {

class TSarvoMemoryMap;

// Blocks, by name, whose values differ between two configurations.
class TConfigurationDiff {
 public:
  struct TDifference {
    std::string Name;
    std::optional<std::vector<std::uint8_t>> Left;   // none: the block is only on the right
    std::optional<std::vector<std::uint8_t>> Right;  // none: the block is only on the left
  };

  // In the left map's block order, then the right map's own blocks.
  static std::vector<TDifference> Compare(const TSarvoMemoryMap& left, const TSarvoMemoryMap& right);
};

}  // namespace SarvoMap
