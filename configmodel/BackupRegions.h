#pragma once

#include <array>
#include <cstdint>

#include "configmodel/DescriptorRecords.h"

namespace SarvoMap {

// Where a panel keeps its four registration regions when nothing else tells: the
// 16-partition panels at 404, 622, 689 and 1309, the 48-partition panels (system 1
// from minor 8, system 3 from minor 12) further up, at 716, 934, 1021 and 1705.
// Backups carry their regions between the two layouts by these addresses.
class TBackupRegions {
 public:
  static constexpr std::array<std::int32_t, 4> kSizes = {200, 7, 588, 192};

  static bool IsWidePanel(const TSarvoDescriptor& descriptor);
  static std::array<std::int32_t, 4> DefaultStarts(const TSarvoDescriptor& descriptor);
};

}  // namespace SarvoMap
