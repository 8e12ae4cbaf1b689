#include "configmodel/ReadWindowPlanner.h"

#include <limits>
#include <utility>

namespace SarvoMap {
namespace {

adr_size_pair Spanning(const std::vector<adr_size_pair>& ranges, std::size_t first, std::size_t last) {
  const std::int32_t start = ranges[first].Start;
  return {start, ranges[last].Start + ranges[last].Size - start};
}

}  // namespace

// Best plan of the first j ranges = the best plan of the first i ranges and one window
// over ranges i to j - 1, for the i that costs least. Range lists are short (tens of
// ranges), so trying every i is cheap.
std::vector<TReadWindow> TReadWindowPlanner::Cheapest(const std::vector<adr_size_pair>& ranges, const TCost& cost) {
  const std::size_t n = ranges.size();
  using TScore = std::pair<std::uint64_t, std::uint64_t>;  // waits, bytes read
  std::vector<TScore> best(n + 1, {std::numeric_limits<std::uint64_t>::max(), 0});
  std::vector<std::size_t> from(n + 1, 0);
  best[0] = {0, 0};
  for (std::size_t j = 1; j <= n; ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      const adr_size_pair window = Spanning(ranges, i, j - 1);
      const TScore score{best[i].first + cost(window.Start, window.Size),
                         best[i].second + static_cast<std::uint64_t>(window.Size)};
      if (score < best[j]) {
        best[j] = score;
        from[j] = i;
      }
    }
  }
  std::vector<TReadWindow> windows;
  for (std::size_t j = n; j > 0; j = from[j]) windows.push_back({Spanning(ranges, from[j], j - 1), from[j], j - 1});
  return {windows.rbegin(), windows.rend()};
}

std::vector<TReadWindow> TReadWindowPlanner::Exact(const std::vector<adr_size_pair>& ranges) {
  std::vector<TReadWindow> windows;
  for (std::size_t i = 0; i < ranges.size(); ++i) windows.push_back({ranges[i], i, i});
  return windows;
}

std::uint64_t TReadWindowPlanner::TotalCost(const std::vector<TReadWindow>& windows, const TCost& cost) {
  std::uint64_t total = 0;
  for (const auto& w : windows) total += cost(w.Window.Start, w.Window.Size);
  return total;
}

}  // namespace SarvoMap
