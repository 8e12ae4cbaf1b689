/*
 * Converts between raw panel bytes and the values the settings pages edit: password fields, power
 * thresholds, LIN receiver slots, the voice module record, bell items and bit masks. Encoders
 * clamp or truncate their input into the byte's range, and most decoders pull stored bytes into a
 * range a widget accepts. The functions keep no state; firmware version and variant come in as
 * arguments.
 */
#include "configmodel/PanelSettingsCodec.h"

#include <algorithm>

namespace SarvoMap::PanelSettings {

namespace {

// Classic digit encoding: '1' is 0x31, plus 80 (0x50) gives 0x81.
constexpr std::uint8_t kDigitOffset = 80;

// Bytes cannot be negative, so only the upper end needs capping; a stored hour of 30 reads as 23.
TClockTime ClockOf(const TVoiceModule& record, std::size_t at) {
  return {std::min<int>(record.Hour(at), 23), std::min<int>(record.Minute(at), 59)};
}

// Clamps both ends because the page's ints can be negative: minute 75 is stored as 59, and -1 as
// 0.
std::uint8_t ClockByte(int value, int ceiling) { return static_cast<std::uint8_t>(std::clamp(value, 0, ceiling)); }

void SetClock(TVoiceModule& record, std::size_t at, const TClockTime& time) {
  record.SetTime(at, ClockByte(time.Hour, 23), ClockByte(time.Minute, 59));
}

// 300 becomes 255 and -5 becomes 0, so a stored threshold never wraps.
std::uint8_t ByteOf(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

// Only the letter 'e' selects characters; any other letter, including 0 from a map without a
// descriptor, gives the classic encoding.
TPasswordEncoding PasswordEncodingFor(char variantLetter) {
  return variantLetter == 'e' ? TPasswordEncoding::Characters : TPasswordEncoding::DigitsPlus80;
}

std::string DecodePassword(std::span<const std::uint8_t> field, TPasswordEncoding encoding) {
  std::string text;
  for (std::uint8_t byte : field) {
    // Bytes after the first 0xFF are ignored, so an all-fill field decodes to empty text.
    if (byte == kPasswordFill) break;
    // Subtraction wraps in eight bits: 0x81 gives 0x31, the character 1.
    const auto code = encoding == TPasswordEncoding::Characters ? byte : static_cast<std::uint8_t>(byte - kDigitOffset);
    text.push_back(static_cast<char>(code));
  }
  return text;
}

std::vector<std::uint8_t> EncodePassword(std::string_view text, TPasswordEncoding encoding,
                                         std::size_t fieldLength) {
  // Positions past the text keep 0xFF, and text longer than the field is cut: "1234567" in a
  // 6-byte field keeps "123456".
  std::vector<std::uint8_t> field(fieldLength, kPasswordFill);
  const std::size_t count = std::min(text.size(), fieldLength);
  for (std::size_t i = 0; i < count; ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    field[i] = encoding == TPasswordEncoding::Characters ? code : static_cast<std::uint8_t>(code + kDigitOffset);
  }
  return field;
}

bool IsPasswordText(std::string_view text) {
  // Length is not checked here: empty text returns true.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

std::string VoltageText(int tenths) {
  // Integer division and remainder split the tenths: 123 gives "12,3".
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

int MainsMinimum(int major, int supplyModule) {
  // On major 1 any module value other than kExternalSupply gets the 6,5 V floor; other majors
  // always get 10,0 V.
  return major == 1 && supplyModule != kExternalSupply ? kMainsFloorMip : kMainsFloorExternal;
}

TPowerSettings DecodePowerMonitor(const TPowerSupplyMonitor& record) {
  return {record.MainsRestore(), record.MainsFault(),     record.BatteryDelay(),
          record.BatteryRestore(), record.BatteryFault(), record.SupplyModule()};
}

TPowerSupplyMonitor EncodePowerMonitor(const TPowerSettings& settings) {
  // All six bytes are written, so nothing of the default record survives.
  TPowerSupplyMonitor record;
  record.SetU8(0, ByteOf(settings.MainsRestore));
  record.SetU8(1, ByteOf(settings.MainsFault));
  record.SetU8(2, ByteOf(settings.DelayMinutes));
  record.SetU8(3, ByteOf(settings.BatteryRestore));
  record.SetU8(4, ByteOf(settings.BatteryFault));
  record.SetU8(5, ByteOf(settings.SupplyModule));
  return record;
}

TPowerSettings ApplySupplyModule(TPowerSettings settings, int supplyModule) {
  const bool mip = supplyModule == kMipSupply;
  // Normalises the stored module to 0 or 1, whatever value came in.
  settings.SupplyModule = mip ? kMipSupply : kExternalSupply;
  if (mip) {
    settings.BatteryRestore = 80;
    settings.BatteryFault = 75;
  } else {
    // Only the external supply raises mains values: 80 becomes 100 and 120 stays; МИП leaves both
    // mains thresholds as they were.
    settings.MainsRestore = std::max(settings.MainsRestore, kMainsFloorExternal);
    settings.MainsFault = std::max(settings.MainsFault, kMainsFloorExternal);
    settings.BatteryRestore = 95;
    settings.BatteryFault = 90;
  }
  return settings;
}

// True from 1.7 and from 3.11 on; 1.6 and 3.10 give false.
bool HasExtendedLinChoice(int major, int minor) { return (major == 1 && minor > 6) || (major == 3 && minor > 10); }

std::array<int, kReceiverSlots> SlotOfReceiver(const TSlotBytes& slotNumbers) {
  // Inverts slot to receiver: slot numbers {2, 0, 2, 5} give {-1, 2, -1, -1}, since 0 and 5 are
  // out of range and slot 2 overwrites slot 0.
  std::array<int, kReceiverSlots> slotOf;
  slotOf.fill(-1);
  for (int slot = 0; slot < kReceiverSlots; ++slot) {
    const int receiver = slotNumbers[slot];
    if (receiver >= 1 && receiver <= kReceiverSlots) slotOf[receiver - 1] = slot;
  }
  return slotOf;
}

std::array<TLinBox, kReceiverSlots> LinBoxesFromSlots(const TSlotBytes& slotNumbers, const TSlotBytes& extended) {
  // Receivers without a slot keep a disabled, unchecked box; others are enabled and checked from
  // bit 0 of their slot's extended byte.
  std::array<TLinBox, kReceiverSlots> boxes{};
  const auto slotOf = SlotOfReceiver(slotNumbers);
  for (int receiver = 0; receiver < kReceiverSlots; ++receiver)
    if (slotOf[receiver] >= 0) boxes[receiver] = {true, (extended[slotOf[receiver]] & 1) != 0};
  return boxes;
}

TSlotBytes SlotsFromLinBoxes(const TSlotBytes& slotNumbers, const TSlotBytes& extended,
                             const std::array<TLinBox, kReceiverSlots>& boxes) {
  // Starting from the old bytes keeps slots that no enabled box maps to; a written slot becomes
  // exactly 1 or 0, losing its other bits.
  TSlotBytes result = extended;
  const auto slotOf = SlotOfReceiver(slotNumbers);
  for (int receiver = 0; receiver < kReceiverSlots; ++receiver)
    if (boxes[receiver].Enabled && slotOf[receiver] >= 0)
      result[slotOf[receiver]] = boxes[receiver].Checked ? 1 : 0;
  return result;
}

// Byte 48 is level 0 and 64 is level 8; odd bytes round down (49 gives 0), and bytes outside
// 48..64 clamp to 0 or 8.
int VolumeLevelOf(std::uint8_t volumeByte) { return std::clamp((int(volumeByte) - 48) / 2, 0, kVolumeLevels); }

// Always an even byte from 48 to 64, so decoding it gives the same level back.
std::uint8_t VolumeByteOf(int level) { return static_cast<std::uint8_t>(48 + 2 * std::clamp(level, 0, kVolumeLevels)); }

TVoiceModuleSettings DecodeVoiceModule(const TVoiceModule& record) {
  TVoiceModuleSettings s;
  s.Enabled = record.Enabled();
  s.PlaybackMask = record.PlaybackMask();
  s.Reminder1 = ClockOf(record, TVoiceModule::kReminder1);
  s.Reminder2 = ClockOf(record, TVoiceModule::kReminder2);
  s.SilenceStart = ClockOf(record, TVoiceModule::kSilenceStart);
  s.SilenceEnd = ClockOf(record, TVoiceModule::kSilenceEnd);
  s.ReminderAfterDisarm = record.ReminderAfterDisarm();
  s.AutoReminders = record.AutoReminders();
  s.VolumeLevel = VolumeLevelOf(record.VolumeByte());
  s.ReminderMask = record.ReminderMask();
  return s;
}

TVoiceModule EncodeVoiceModule(const TVoiceModuleSettings& s) {
  // Every one of the 16 bytes is set below, so nothing of the default record survives.
  TVoiceModule record;
  record.SetEnabled(s.Enabled);
  record.SetPlaybackMask(s.PlaybackMask);
  SetClock(record, TVoiceModule::kReminder1, s.Reminder1);
  SetClock(record, TVoiceModule::kReminder2, s.Reminder2);
  SetClock(record, TVoiceModule::kSilenceStart, s.SilenceStart);
  SetClock(record, TVoiceModule::kSilenceEnd, s.SilenceEnd);
  record.SetReminderAfterDisarm(s.ReminderAfterDisarm);
  record.SetAutoReminders(s.AutoReminders);
  record.SetVolumeByte(VolumeByteOf(s.VolumeLevel));
  record.SetReminderMask(s.ReminderMask);
  return record;
}

bool IsPartitionNotReadyLocked(int major, int minor, int build) {
  // Only major 1 locks: 1.6.3 gives false, 1.6.4 gives true, and every minor above 6 gives true.
  return major == 1 && ((minor == 6 && build > 3) || minor > 6);
}

int DeviceKindMessage(int kind) {
  // Kinds 0, 3 and 5, and anything outside 1-15, give 0, the unnamed case.
  switch (kind) {
    case 1: return 353;
    case 2: return 177;
    case 4: return 354;
    case 6: return 355;
    case 7: return 356;
    case 8: return 357;
    case 9: return 358;
    case 10: return 176;
    case 11: return 174;
    case 12: return 175;
    case 13: return 179;
    case 14: return 180;
    case 15: return 359;
    default: return 0;
  }
}

TBellItem BellItemOf(int index, std::uint8_t registrationByte, std::uint8_t bellByte) {
  const int kind = registrationByte & 0x0F;
  TBellItem item;
  item.DeviceNumber = index + kFirstRadioDevice;
  if (const int message = DeviceKindMessage(kind)) {
    item.NameMessage = message;
    item.Named = true;
    // Named kinds 13-15 are locked. Unnamed kinds keep the defaults, so their item stays enabled
    // with the unregistered message and follows its bell byte.
    item.Enabled = kind < 13;
  }
  item.Checked = item.Enabled && bellByte != 0;
  return item;
}

bool TestBit(std::span<const std::uint8_t> bytes, int bit) {
  const auto at = static_cast<std::size_t>(bit / 8);
  // Bit 10 is bit 2 of byte 1; a negative bit or one past the bytes reads false.
  return bit >= 0 && at < bytes.size() && (bytes[at] >> (bit % 8) & 1) != 0;
}

void AssignBit(std::span<std::uint8_t> bytes, int bit, bool on) {
  const auto at = static_cast<std::size_t>(bit / 8);
  if (bit < 0 || at >= bytes.size()) return;
  const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
  bytes[at] = on ? static_cast<std::uint8_t>(bytes[at] | mask) : static_cast<std::uint8_t>(bytes[at] & ~mask);
}

std::vector<std::uint8_t> MaskFromFlags(const std::vector<bool>& flags, std::size_t byteCount) {
  std::vector<std::uint8_t> bytes(byteCount, 0);
  // Flags beyond byteCount * 8 are dropped by AssignBit's range check.
  for (std::size_t i = 0; i < flags.size(); ++i) AssignBit(bytes, static_cast<int>(i), flags[i]);
  return bytes;
}

std::vector<bool> FlagsFromMask(std::span<const std::uint8_t> bytes, int count) {
  // A negative count gives an empty vector; bits past the bytes read false.
  std::vector<bool> flags(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) flags[static_cast<std::size_t>(i)] = TestBit(bytes, i);
  return flags;
}

// Only 90 maps to item 1; 255 and any other byte map to item 0.
int SpeedIndexOf(std::uint8_t speedByte) { return speedByte == kSpeed4800 ? 1 : 0; }

std::uint8_t SpeedByteOf(int index) { return index == 1 ? kSpeed4800 : kSpeed1200; }

}  // namespace SarvoMap::PanelSettings
