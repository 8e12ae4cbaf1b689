#pragma once

#include <cstdint>

#include "configmodel/MapVersion.h"
#include "configmodel/PanelSettingsCodec.h"

namespace SarvoMap {

class TSarvoMemoryMap;

// What one firmware can do, worked out once from its version numbers so that the
// settings pages ask named questions ("has a display mode?") instead of repeating
// version comparisons.
struct TDeviceCapabilities {
  int Major = 0;
  int Minor = 0;
  int Build = 0;
  std::uint16_t VariantWord = 0;
  char VariantLetter = 0;
  TPartitionGeneration Generation = TPartitionGeneration::None;

  // Letter "e": the extended firmware family.
  bool ExtendedFamily = false;
  bool Partitions48 = false;
  // The QV panels: their own main page, an administrator password and message 351.
  bool SystemFive = false;
  // How the panel keeps its user and engineer passwords (the QV panels always use digits).
  PanelSettings::TPasswordEncoding PasswordEncoding = PanelSettings::TPasswordEncoding::DigitsPlus80;

  // Main settings: the external sounder duration lives only in the classic family;
  // the display mode only on the 48-partition generation.
  bool ExternalSoundTime = false;
  bool DisplayMode = false;
  // Special settings: the telephone communicator is a PSTN modem on the extended
  // system-1 panels; the extended LIN protocol can be chosen per receiver from 1.7 and
  // 3.11; the external control keypad comes with the 48-partition generation.
  bool PstnModemRemark = false;
  bool ExtendedLinChoice = false;
  bool ExternalKeypad = false;
  // Voice module: the firmware after 1.6.3 no longer plays "Раздел не готов".
  bool PartitionNotReadyMessage = true;
  // Power supply: only system 1 can run from a "МИП" module.
  bool SupplyModuleChoice = false;

  static TDeviceCapabilities Of(int major, int minor, int build, std::uint16_t variantWord);
  static TDeviceCapabilities Of(const TSarvoMemoryMap& map);

  bool operator==(const TDeviceCapabilities&) const = default;
};

}  // namespace SarvoMap
