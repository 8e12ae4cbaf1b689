/*
 * Chooses between the two default sets of region start addresses by device type and the
 * descriptor's major and minor numbers.
 */
#include "configmodel/BackupRegions.h"

namespace SarvoMap {

bool TBackupRegions::IsWidePanel(const TSarvoDescriptor& descriptor) {
  if (descriptor.DeviceType() != TSarvoDescriptor::kPanelType) return false;
  // For example major 3 minor 12 is wide, major 3 minor 11 is not.
  return (descriptor.Major() == 1 && descriptor.Minor() > 7) || (descriptor.Major() == 3 && descriptor.Minor() > 11);
}

std::array<std::int32_t, 4> TBackupRegions::DefaultStarts(const TSarvoDescriptor& descriptor) {
  if (IsWidePanel(descriptor)) return {716, 934, 1021, 1705};
  return {404, 622, 689, 1309};
}

}  // namespace SarvoMap
