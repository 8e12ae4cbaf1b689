#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "configmodel/PanelRecords.h"

// Value rules of the panel-wide settings pages, kept apart from the widgets so that
// every byte the pages read or write can be checked without a window.
namespace SarvoMap::PanelSettings {

// ---- Passwords ----------------------------------------------------------------------

// Extended firmware ("e") keeps the characters themselves; the classic firmware keeps
// each digit as its character code + 80 (digit "1" is 0x81). Unused bytes are 0xFF.
enum class TPasswordEncoding { Characters, DigitsPlus80 };

inline constexpr std::uint8_t kPasswordFill = 0xFF;
inline constexpr std::size_t kMinUserPassword = 3;
inline constexpr std::size_t kEngineerPasswordLength = 4;
inline constexpr std::size_t kUserPasswordMaxLength = 6;

TPasswordEncoding PasswordEncodingFor(char variantLetter);
// Reads up to the first 0xFF or the end of the field.
std::string DecodePassword(std::span<const std::uint8_t> field, TPasswordEncoding encoding);
// The field filled with 0xFF and at most `fieldLength` characters of `text` encoded into it.
std::vector<std::uint8_t> EncodePassword(std::string_view text, TPasswordEncoding encoding,
                                         std::size_t fieldLength);
// Only the digits 1 to 9: the panel keypad has no use for "0" in a password.
bool IsPasswordText(std::string_view text);

// ---- Power supply ---------------------------------------------------------------------

// Voltages are held in tenths of a volt and shown as "volts,tenths".
std::string VoltageText(int tenths);

inline constexpr int kVoltageCeiling = 150;
inline constexpr int kBatteryFloor = 65;
inline constexpr int kMainsFloorMip = 65;
inline constexpr int kMainsFloorExternal = 100;
enum TSupplyModule : int { kExternalSupply = 0, kMipSupply = 1 };

// The lower bound of both mains thresholds: a "МИП" module on system 1 works from 6,5 V,
// every other supply from 10,0 V.
int MainsMinimum(int major, int supplyModule);

// The five thresholds and the delay as the page edits them.
struct TPowerSettings {
  int MainsRestore = 0;
  int MainsFault = 0;
  int DelayMinutes = 0;
  int BatteryRestore = 0;
  int BatteryFault = 0;
  int SupplyModule = 0;
  bool operator==(const TPowerSettings&) const = default;
};
TPowerSettings DecodePowerMonitor(const TPowerSupplyMonitor& record);
TPowerSupplyMonitor EncodePowerMonitor(const TPowerSettings& settings);
// Choosing a supply module by hand: the mains floor moves (values below it are raised)
// and the battery thresholds take the module's preset (МИП 8,0/7,5 V, external 9,5/9,0 V).
// Any module other than МИП counts as the external supply.
TPowerSettings ApplySupplyModule(TPowerSettings settings, int supplyModule);

// ---- Receiver slots of the LIN bus -------------------------------------------------------

inline constexpr int kReceiverSlots = 4;
using TSlotBytes = std::array<std::uint8_t, kReceiverSlots>;

// Firmware that lets the extended LIN protocol be chosen per receiver.
bool HasExtendedLinChoice(int major, int minor);

// Box "РПУ n" (n = 1..4, index n - 1) and the slot it controls: -1 when no slot holds
// receiver n; when several slots hold it the last one wins.
std::array<int, kReceiverSlots> SlotOfReceiver(const TSlotBytes& slotNumbers);

struct TLinBox {
  bool Enabled = false;
  bool Checked = false;
  bool operator==(const TLinBox&) const = default;
};
std::array<TLinBox, kReceiverSlots> LinBoxesFromSlots(const TSlotBytes& slotNumbers, const TSlotBytes& extended);
// The new "old_new_rpu" bytes: the slot of each enabled box becomes 1 or 0, every other
// slot keeps its byte.
TSlotBytes SlotsFromLinBoxes(const TSlotBytes& slotNumbers, const TSlotBytes& extended,
                             const std::array<TLinBox, kReceiverSlots>& boxes);

// ---- Voice module ------------------------------------------------------------------------

inline constexpr int kPlaybackItems = 12;
inline constexpr int kReminderItems = 3;
inline constexpr int kVolumeLevels = 8;  // levels 0..8

struct TClockTime {
  int Hour = 0;
  int Minute = 0;
  bool operator==(const TClockTime&) const = default;
};

struct TVoiceModuleSettings {
  bool Enabled = false;
  std::uint16_t PlaybackMask = 0;
  TClockTime Reminder1, Reminder2, SilenceStart, SilenceEnd;
  bool ReminderAfterDisarm = false;
  bool AutoReminders = false;
  int VolumeLevel = 0;
  std::uint16_t ReminderMask = 0;
  bool operator==(const TVoiceModuleSettings&) const = default;
};

// Hours and minutes outside a day are pulled to 23 and 59 so a time picker can show them;
// the volume level is pulled into 0..8.
TVoiceModuleSettings DecodeVoiceModule(const TVoiceModule& record);
TVoiceModule EncodeVoiceModule(const TVoiceModuleSettings& settings);
int VolumeLevelOf(std::uint8_t volumeByte);
std::uint8_t VolumeByteOf(int level);
// The firmware after 1.6.3 has no "Раздел не готов" message: its playback item is locked.
bool IsPartitionNotReadyLocked(int major, int minor, int build);

// ---- Bell table ----------------------------------------------------------------------------

inline constexpr int kFirstRadioDevice = 5;
inline constexpr int kRadioDevices = 192;
inline constexpr int kUnregisteredMessage = 37;

// Catalogue message naming a radio device kind (low four bits of its registration byte);
// 0 for kinds without a name.
int DeviceKindMessage(int kind);

struct TBellItem {
  int NameMessage = kUnregisteredMessage;  // the item text; a named kind adds the device number
  bool Named = false;
  int DeviceNumber = 0;
  bool Enabled = true;
  bool Checked = false;
  bool operator==(const TBellItem&) const = default;
};
// Device i (0..191) from its registration byte and its "table_bell" byte. Sirens, relays
// and keypads (kinds 13-15) raise no bell: their item is locked and clear.
TBellItem BellItemOf(int index, std::uint8_t registrationByte, std::uint8_t bellByte);

// ---- Bit masks -----------------------------------------------------------------------------

// Bit i counts from the least significant bit of the first byte.
bool TestBit(std::span<const std::uint8_t> bytes, int bit);
void AssignBit(std::span<std::uint8_t> bytes, int bit, bool on);
// Bytes of `byteCount` with bit i set for each true entry (entries past the bytes are ignored).
std::vector<std::uint8_t> MaskFromFlags(const std::vector<bool>& flags, std::size_t byteCount);
std::vector<bool> FlagsFromMask(std::span<const std::uint8_t> bytes, int count);

// ---- Small single-byte settings ------------------------------------------------------------

// "speed_lin": 90 means 4800 baud (item 1), anything else 1200 (item 0).
inline constexpr std::uint8_t kSpeed4800 = 90;
inline constexpr std::uint8_t kSpeed1200 = 255;
int SpeedIndexOf(std::uint8_t speedByte);
std::uint8_t SpeedByteOf(int index);

}  // namespace SarvoMap::PanelSettings
