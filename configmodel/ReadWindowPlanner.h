#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {

// One block read that covers the ranges First to Last (inclusive) of a range list,
// and the bytes between them.
struct TReadWindow {
  adr_size_pair Window;
  std::size_t First = 0;
  std::size_t Last = 0;
  bool operator==(const TReadWindow&) const = default;
};

// Chooses how to read a list of address ranges (ascending, not overlapping) in block
// reads. Every read costs the device's mandated waits, and each new window sets up
// anew; reading the bytes between two ranges is often cheaper than that. The plan has
// the least total cost; of plans that cost the same, the one that reads fewer bytes.
class TReadWindowPlanner {
 public:
  // The mandated waits of one block read of `size` bytes at `start`.
  using TCost = std::function<std::uint32_t(std::int32_t start, std::int32_t size)>;

  static std::vector<TReadWindow> Cheapest(const std::vector<adr_size_pair>& ranges, const TCost& cost);
  // One window per range.
  static std::vector<TReadWindow> Exact(const std::vector<adr_size_pair>& ranges);
  static std::uint64_t TotalCost(const std::vector<TReadWindow>& windows, const TCost& cost);
};

}  // namespace SarvoMap
