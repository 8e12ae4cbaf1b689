/*
 * Lists, by name, the blocks whose current values differ between two maps. Compare walks the left
 * map and records a left-only block with no right value. It records a shared block only when its
 * bytes differ, then appends the right-only blocks with no left value. Blocks with equal bytes
 * never appear.
 */
#include "configmodel/ConfigurationDiff.h"

#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

std::vector<std::uint8_t> ValueOf(const TConfigBlockBase& block) {
  return {block.CurrentValue().begin(), block.CurrentValue().end()};
}

}  // namespace

std::vector<TConfigurationDiff::TDifference> TConfigurationDiff::Compare(const TSarvoMemoryMap& left,
                                                                         const TSarvoMemoryMap& right) {
  std::vector<TDifference> differences;
  for (const auto& block : left.Blocks()) {
    const TConfigBlockBase* other = right.Find(block->Name());
    if (!other) {
      differences.push_back({block->Name(), ValueOf(*block), std::nullopt});
    } else if (ValueOf(*block) != ValueOf(*other)) {
      differences.push_back({block->Name(), ValueOf(*block), ValueOf(*other)});
    }
  }
  for (const auto& block : right.Blocks())
    if (!left.Find(block->Name())) differences.push_back({block->Name(), std::nullopt, ValueOf(*block)});
  return differences;
}

}  // namespace SarvoMap
