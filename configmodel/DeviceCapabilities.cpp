/*
 * Derives a firmware's capability flags from its version numbers and variant word, given directly
 * or read from a map. Every flag is computed once here, so two results compare with operator==
 * instead of repeated version checks.
 */
#include "configmodel/DeviceCapabilities.h"

#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {

namespace PS = PanelSettings;

TDeviceCapabilities TDeviceCapabilities::Of(int major, int minor, int build, std::uint16_t variantWord) {
  TDeviceCapabilities c;
  c.Major = major;
  c.Minor = minor;
  c.Build = build;
  c.VariantWord = variantWord;
  // The low byte of the variant word is the letter; 'e' marks the extended family below.
  c.VariantLetter = static_cast<char>(variantWord & 0xFF);
  c.Generation = PartitionGeneration(major, minor);

  c.ExtendedFamily = c.VariantLetter == 'e';
  c.Partitions48 = c.Generation == TPartitionGeneration::Partitions48;
  c.SystemFive = major == 5;
  c.PasswordEncoding = PS::PasswordEncodingFor(c.VariantLetter);

  c.ExternalSoundTime = !c.ExtendedFamily;
  c.DisplayMode = c.Partitions48;
  c.PstnModemRemark = major == 1 && c.ExtendedFamily;
  c.ExtendedLinChoice = PS::HasExtendedLinChoice(major, minor);
  c.ExternalKeypad = c.Partitions48;
  // Inverted: the message stays available unless the version is one where it is locked.
  c.PartitionNotReadyMessage = !PS::IsPartitionNotReadyLocked(major, minor, build);
  c.SupplyModuleChoice = major == 1;
  return c;
}

TDeviceCapabilities TDeviceCapabilities::Of(const TSarvoMemoryMap& map) {
  return Of(VersionMajor(map), VersionMinor(map), VersionBuild(map), SarvoMap::VariantWord(map));
}

}  // namespace SarvoMap
