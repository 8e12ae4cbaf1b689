/*
 * Checks that TDeviceCapabilities derives each feature flag from the firmware major, minor and
 * build and from the variant letter. A parameterised table gives one row per version boundary, and
 * the checks pin the flags that always follow the 48-partition or 'e' variant flags. A last test
 * builds capabilities from a shipped map's descriptor and matches them against the explicit form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "configmodel/DeviceCapabilities.h"
#include "configmodel/SarvoMemoryMap.h"

using namespace SarvoMap;

namespace {

struct TCapabilityCase {
  const char* Name;
  int Major, Minor, Build;
  char Letter;
  // Expected flags; DisplayMode and ExternalKeypad are not listed, since they must equal Wide.
  bool Wide, SystemFive, ExternalSound, Pstn, Lin, NotReadyMessage, ModuleChoice;
};

class Capabilities : public ::testing::TestWithParam<TCapabilityCase> {};

TEST_P(Capabilities, FollowTheFirmwareVersion) {
  const auto& c = GetParam();
  // The variant word carries the letter in its low byte.
  const auto caps = TDeviceCapabilities::Of(c.Major, c.Minor, c.Build, static_cast<std::uint16_t>(0x4400 | c.Letter));
  EXPECT_EQ(caps.VariantLetter, c.Letter);
  EXPECT_EQ(caps.ExtendedFamily, c.Letter == 'e');
  EXPECT_EQ(caps.Partitions48, c.Wide);
  EXPECT_EQ(caps.DisplayMode, c.Wide);
  EXPECT_EQ(caps.ExternalKeypad, c.Wide);
  EXPECT_EQ(caps.SystemFive, c.SystemFive);
  EXPECT_EQ(caps.ExternalSoundTime, c.ExternalSound);
  EXPECT_EQ(caps.PstnModemRemark, c.Pstn);
  EXPECT_EQ(caps.ExtendedLinChoice, c.Lin);
  EXPECT_EQ(caps.PartitionNotReadyMessage, c.NotReadyMessage);
  EXPECT_EQ(caps.SupplyModuleChoice, c.ModuleChoice);
  // 'e' variants encode passwords as characters; every other letter uses DigitsPlus80.
  EXPECT_EQ(caps.PasswordEncoding, c.Letter == 'e' ? PanelSettings::TPasswordEncoding::Characters
                                                   : PanelSettings::TPasswordEncoding::DigitsPlus80);
}

// Name, major, minor, build, letter | 48 partitions, system 5, external sound, PSTN, LIN,
// "Раздел не готов" playable, supply module choice.
INSTANTIATE_TEST_SUITE_P(
    Table, Capabilities,
    ::testing::Values(
        TCapabilityCase{"Ext163", 1, 6, 3, 'e', false, false, false, true, false, true, true},
        TCapabilityCase{"Ext164LocksNotReady", 1, 6, 4, 'e', false, false, false, true, false, false, true},
        TCapabilityCase{"Ext173FirstLinChoice", 1, 7, 3, 'e', false, false, false, true, true, false, true},
        TCapabilityCase{"Ext19Wide", 1, 9, 4, 'e', true, false, false, true, true, false, true},
        TCapabilityCase{"Classic15", 1, 5, 0, 'd', false, false, true, false, false, true, true},
        TCapabilityCase{"System3Before311", 3, 10, 0, 'e', false, false, false, false, false, true, false},
        TCapabilityCase{"System311", 3, 11, 4, 'e', false, false, false, false, true, true, false},
        TCapabilityCase{"System313Wide", 3, 13, 1, 'e', true, false, false, false, true, true, false},
        TCapabilityCase{"System3Classic", 3, 5, 0, 'd', false, false, true, false, false, true, false},
        TCapabilityCase{"QvExtended", 5, 6, 0, 'e', false, true, false, false, false, true, false},
        TCapabilityCase{"QvClassic", 5, 2, 0, 'd', false, true, true, false, false, true, false},
        TCapabilityCase{"System7", 7, 1, 0, 'e', false, false, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CapabilitiesOfMap, ComeFromTheDescriptorBlock) {
  const std::filesystem::path folder = std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base";
  const TSarvoMemoryMap wide(folder / "305_e_1_9_4.xml");
  const auto caps = TDeviceCapabilities::Of(wide);
  // Building from a map must give the same result as passing the descriptor's version and variant
  // word by hand.
  EXPECT_EQ(caps, TDeviceCapabilities::Of(1, 9, 4, VariantWord(wide)));
  EXPECT_TRUE(caps.Partitions48);
  EXPECT_EQ(caps.VariantLetter, 'e');

  const TSarvoMemoryMap classic(folder / "305_d_5_2.xml");
  // The 5.2 'd' definition has SystemFive and ExternalSoundTime set, as in the QvClassic row.
  EXPECT_TRUE(TDeviceCapabilities::Of(classic).SystemFive);
  EXPECT_TRUE(TDeviceCapabilities::Of(classic).ExternalSoundTime);
}

}  // namespace
