/*
 * Formats a descriptor's version and picks the catalogue message that names the device. It also
 * converts between the descriptor record and the identification structure, field for field.
 */
#include "configmodel/DescriptorRecords.h"

namespace SarvoMap {

std::string TSarvoDescriptor::VersionText() const {
  if (IsExtended())
    return "ev" + std::to_string(Major()) + "." + std::to_string(Minor()) + "." + std::to_string(Build());
  return "dv" + std::to_string(Major()) + "." + std::to_string(Minor());
}

int TSarvoDescriptor::DeviceNameMessage() const {
  if (DeviceType() == kPanelType) {
    switch (Major()) {
      case 1: return 20;
      case 3: return 21;
      case 5: return 22;
      case 7: return 465;
      default: return 23;
    }
  }
  if (DeviceType() == kReceiverType) {
    // Receivers are grouped by 10*major + minor: 3.9 gives 39 and message 270, 4.0 gives 40 and
    // 271, 10.0 gives 100 and 272.
    const int version = 10 * Major() + Minor();
    if (version <= 39) return 270;
    if (version <= 99) return 271;
    return 272;
  }
  return 23;
}

TSarvoDescriptor FromIdentification(const TDeviceDescriptor& identified) {
  TSarvoDescriptor d;
  d.SetDeviceType(identified.DeviceCode);
  d.SetVariantWord(identified.Variant);
  d.SetVersion(identified.Major, identified.Minor, identified.Build);
  return d;
}

TDeviceDescriptor ToIdentification(const TSarvoDescriptor& d) {
  return {d.DeviceType(), d.VariantWord(), d.Major(), d.Minor(), d.Build()};
}

}  // namespace SarvoMap
