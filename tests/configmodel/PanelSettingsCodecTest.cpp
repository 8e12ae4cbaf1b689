/*
 * Checks the PanelSettings functions that turn panel memory bytes into editable settings and back.
 * They cover passwords in two encodings, voltage text, power-supply records and module presets,
 * receiver slot choices, the voice-module record, bell items and bit masks. Most tests decode a
 * fixed byte sequence, compare the fields and encode them again to the same bytes. Each
 * parameterised suite names its tests after the Name column of its table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "configmodel/PanelSettingsCodec.h"

using namespace SarvoMap;
using namespace SarvoMap::PanelSettings;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One row: the variant letter picks the encoding, Field is the stored width in bytes, and Stored
// is the expected bytes including their 0xFF padding.
struct TPasswordCase {
  const char* Name;
  char Letter;
  std::string Text;
  std::size_t Field;
  Bytes Stored;
};

class PasswordCodec : public ::testing::TestWithParam<TPasswordCase> {};

TEST_P(PasswordCodec, EncodesAndReadsBack) {
  const auto& c = GetParam();
  const auto encoding = PasswordEncodingFor(c.Letter);
  EXPECT_EQ(EncodePassword(c.Text, encoding, c.Field), c.Stored);
  // Decoding gives back the text cut to the field width, as the row with a text longer than its
  // field shows.
  EXPECT_EQ(DecodePassword(c.Stored, encoding), c.Text.substr(0, c.Field));
}

// Letter 'e' stores digits as their ASCII codes, while 'd' and 'M' add 0x80 to each digit, so "19"
// becomes 81 89. Unused bytes are 0xFF, and text beyond the field is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, PasswordCodec,
    ::testing::Values(
        TPasswordCase{"ExtendedUser", 'e', "123", 6, {0x31, 0x32, 0x33, 0xFF, 0xFF, 0xFF}},
        TPasswordCase{"ExtendedEngineerInSixBytes", 'e', "9876", 6, {0x39, 0x38, 0x37, 0x36, 0xFF, 0xFF}},
        TPasswordCase{"ClassicDigitPlus80", 'd', "19", 6, {0x81, 0x89, 0xFF, 0xFF, 0xFF, 0xFF}},
        TPasswordCase{"ClassicEngineerFillsFourBytes", 'M', "1234", 4, {0x81, 0x82, 0x83, 0x84}},
        TPasswordCase{"LongerThanFieldIsCut", 'd', "123456", 4, {0x81, 0x82, 0x83, 0x84}},
        TPasswordCase{"EmptyIsAllFill", 'e', "", 6, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Decoding ends at the first 0xFF or at the end of the bytes, so a byte after a fill byte is never
// read.
TEST(PasswordCodecReading, StopsAtFirstFillAndAtFieldEnd) {
  EXPECT_EQ(DecodePassword(Bytes{0x31, 0xFF, 0x32}, TPasswordEncoding::Characters), "1");
  EXPECT_EQ(DecodePassword(Bytes{0x85, 0x86, 0x87, 0x88}, TPasswordEncoding::DigitsPlus80), "5678");
  EXPECT_EQ(DecodePassword(Bytes{}, TPasswordEncoding::DigitsPlus80), "");
}

TEST(PasswordCodecReading, ForeignBytesSurviveARoundTrip) {
  // A panel that holds bytes outside the digit range must get them back unchanged.
  const Bytes odd{0x00, 0x7F, 0xFE, 0xFF};
  // 0xFF ends the text, so three bytes decode. Encoding those three into a 4-byte field restores
  // the final 0xFF as fill.
  for (auto encoding : {TPasswordEncoding::Characters, TPasswordEncoding::DigitsPlus80}) {
    const std::string text = DecodePassword(odd, encoding);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(EncodePassword(text, encoding, 4), odd);
  }
}

// Only the digits 1 to 9 are accepted; zero, letters and spaces are refused. The empty text is
// accepted.
TEST(PasswordText, OnlyDigitsOneToNine) {
  EXPECT_TRUE(IsPasswordText("123456789"));
  EXPECT_TRUE(IsPasswordText(""));
  EXPECT_FALSE(IsPasswordText("102"));
  EXPECT_FALSE(IsPasswordText("12a"));
  EXPECT_FALSE(IsPasswordText("1 2"));
}

// The byte counts tenths of a volt, and the text has one decimal after a comma: 130 gives "13,0"
// and 5 gives "0,5".
TEST(Voltage, TextIsVoltsCommaTenths) {
  EXPECT_EQ(VoltageText(130), "13,0");
  EXPECT_EQ(VoltageText(75), "7,5");
  EXPECT_EQ(VoltageText(5), "0,5");
  EXPECT_EQ(VoltageText(255), "25,5");
}

// On system 1 the minimum is 65 unless the supply is external, when it is 100. On system 3 it is
// 100 even with kMipSupply.
TEST(PowerSupply, MainsMinimumDependsOnModuleOnSystemOneOnly) {
  EXPECT_EQ(MainsMinimum(1, kMipSupply), 65);
  EXPECT_EQ(MainsMinimum(1, 7), 65);  // any module byte other than 0 counts as МИП
  EXPECT_EQ(MainsMinimum(1, kExternalSupply), 100);
  EXPECT_EQ(MainsMinimum(3, kMipSupply), 100);
}

// A change of module resets the thresholds to that module's preset: 100, 100, 95, 90 for the
// external supply and 100, 100, 80, 75 for kMipSupply. The third value, 5, is kept either time.
TEST(PowerSupply, ModulePresets) {
  const TPowerSettings low{70, 68, 5, 120, 110, kMipSupply};
  const TPowerSettings external = ApplySupplyModule(low, kExternalSupply);
  EXPECT_EQ(external, (TPowerSettings{100, 100, 5, 95, 90, kExternalSupply}));
  const TPowerSettings mip = ApplySupplyModule(external, kMipSupply);
  EXPECT_EQ(mip, (TPowerSettings{100, 100, 5, 80, 75, kMipSupply}));
  // No selection counts as the external supply.
  EXPECT_EQ(ApplySupplyModule(low, -1).SupplyModule, kExternalSupply);
}

// The six record bytes map one to one onto the settings fields in order, so 0x82 gives 130 and
// 0x6E gives 110. Encoding gives back the same record.
TEST(PowerSupply, RecordRoundTrip) {
  TPowerSupplyMonitor record;
  const Bytes raw{0x82, 0x6E, 0x05, 0x5F, 0x5A, 0x01};
  std::copy(raw.begin(), raw.end(), record.Bytes.begin());
  const TPowerSettings settings = DecodePowerMonitor(record);
  EXPECT_EQ(settings, (TPowerSettings{130, 110, 5, 95, 90, 1}));
  EXPECT_EQ(EncodePowerMonitor(settings), record);
}

// One row: the receiver number held by each of four slots, each slot's extended byte, and the four
// boxes expected after loading.
struct TLinCase {
  const char* Name;
  TSlotBytes Slots;
  TSlotBytes Extended;
  std::array<TLinBox, 4> Loaded;
};

class LinSlots : public ::testing::TestWithParam<TLinCase> {};

TEST_P(LinSlots, LoadShowsTheControllingSlot) {
  const auto& c = GetParam();
  EXPECT_EQ(LinBoxesFromSlots(c.Slots, c.Extended), c.Loaded);
  // Storing what was loaded gives the enabled slots 0/1 and leaves the rest untouched.
  const TSlotBytes stored = SlotsFromLinBoxes(c.Slots, c.Extended, c.Loaded);
  // For each receiver, SlotOfReceiver gives the slot that controls it. A slot counts as controlled
  // when it appears in that list.
  const auto slotOf = SlotOfReceiver(c.Slots);
  for (int slot = 0; slot < 4; ++slot) {
    const bool controlled = std::find(slotOf.begin(), slotOf.end(), slot) != slotOf.end();
    EXPECT_EQ(stored[slot], controlled ? (c.Extended[slot] & 1) : c.Extended[slot]) << "slot " << slot;
  }
}

// A slot holding receiver r from 1 to 4 enables box r - 1, and bit 0 of that slot's extended byte
// becomes the box's check. Receiver 0 and numbers above 4 enable nothing. When two slots hold one
// receiver, the later slot decides, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Table, LinSlots,
    ::testing::Values(
        TLinCase{"Straight", {1, 2, 3, 4}, {1, 0, 3, 0}, {{{true, true}, {true, false}, {true, true}, {true, false}}}},
        TLinCase{"NoneOrOutOfRange", {0, 5, 255, 0}, {1, 1, 1, 1}, {}},
        TLinCase{"Crossed", {2, 1, 0, 0}, {1, 0, 0, 0}, {{{true, false}, {true, true}, {}, {}}}},
        TLinCase{"LaterSlotWins", {3, 3, 0, 0}, {1, 0, 0, 0}, {{{}, {}, {true, false}, {}}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LinSlotsStore, SharedReceiverControlsTheLaterSlot) {
  // Slots 1 and 2 both hold receiver 3: box "РПУ 3" writes slot 2, slot 1 keeps its byte.
  const TSlotBytes slots{3, 3, 0, 0};
  const TSlotBytes extended{7, 0, 9, 0};
  std::array<TLinBox, 4> boxes{};
  boxes[2] = {true, true};
  boxes[0] = {false, true};  // disabled boxes write nothing
  // Index 1, the later slot holding receiver 3, gets 1 from the checked box. Index 0 keeps 7
  // because box 0 is disabled, and indices 2 and 3 hold no receiver and keep 9 and 0.
  EXPECT_EQ(SlotsFromLinBoxes(slots, extended, boxes), (TSlotBytes{7, 1, 9, 0}));
  boxes[2].Checked = false;
  EXPECT_EQ(SlotsFromLinBoxes(slots, extended, boxes), (TSlotBytes{7, 0, 9, 0}));
}

// The extended choice exists from 1.7 on system 1 and from 3.11 on system 3. System 5 does not
// have it.
TEST(LinSlotsVersion, ExtendedChoiceFromSystemOne17AndSystemThree311) {
  EXPECT_FALSE(HasExtendedLinChoice(1, 6));
  EXPECT_TRUE(HasExtendedLinChoice(1, 7));
  EXPECT_FALSE(HasExtendedLinChoice(3, 10));
  EXPECT_TRUE(HasExtendedLinChoice(3, 11));
  EXPECT_FALSE(HasExtendedLinChoice(5, 9));
}

// Going by the values, byte 0 is the enable flag and bytes 1 and 2 form the playback mask, low
// byte first. Bytes 3 to 10 are four hour and minute pairs, and bytes 11 and 12 are the two
// reminder flags. Byte 13 is the volume, where (56 - 48) / 2 gives level 4, and bytes 14 and 15
// give reminder mask 5.
TEST(VoiceModule, DecodeAndEncodeEveryField) {
  TVoiceModule record;
  const Bytes raw{1, 0xFF, 0x07, 8, 0, 20, 30, 23, 0, 7, 15, 1, 0, 56, 0x05, 0x00};
  std::copy(raw.begin(), raw.end(), record.Bytes.begin());
  const TVoiceModuleSettings s = DecodeVoiceModule(record);
  EXPECT_TRUE(s.Enabled);
  EXPECT_EQ(s.PlaybackMask, 0x07FF);
  EXPECT_EQ(s.Reminder1, (TClockTime{8, 0}));
  EXPECT_EQ(s.Reminder2, (TClockTime{20, 30}));
  EXPECT_EQ(s.SilenceStart, (TClockTime{23, 0}));
  EXPECT_EQ(s.SilenceEnd, (TClockTime{7, 15}));
  EXPECT_TRUE(s.ReminderAfterDisarm);
  EXPECT_FALSE(s.AutoReminders);
  EXPECT_EQ(s.VolumeLevel, 4);
  EXPECT_EQ(s.ReminderMask, 5);
  EXPECT_EQ(EncodeVoiceModule(s), record);
}

// Decoding holds values in range. Hour 30 and minute 99 become 23:59, a volume byte below 48 gives
// level 0, and 200 gives the top level 8. VolumeByteOf is 48 plus twice the level, so level 8
// gives 64.
TEST(VoiceModule, OutOfRangeBytesAreHeldInRange) {
  TVoiceModule record;
  record.SetTime(TVoiceModule::kReminder1, 30, 99);
  record.SetVolumeByte(0);
  TVoiceModuleSettings s = DecodeVoiceModule(record);
  EXPECT_EQ(s.Reminder1, (TClockTime{23, 59}));
  EXPECT_EQ(s.VolumeLevel, 0);
  record.SetVolumeByte(200);
  EXPECT_EQ(DecodeVoiceModule(record).VolumeLevel, 8);
  EXPECT_EQ(VolumeLevelOf(49), 0);  // (49 - 48) / 2 rounds toward zero
  EXPECT_EQ(VolumeByteOf(8), 64);
}

// The lock applies on system 1 from 1.6.4 on, but not to 1.6.3, 1.5.9 or 3.13.3.
TEST(VoiceModule, PartitionNotReadyLockedAfter163) {
  EXPECT_FALSE(IsPartitionNotReadyLocked(1, 6, 3));
  EXPECT_TRUE(IsPartitionNotReadyLocked(1, 6, 4));
  EXPECT_TRUE(IsPartitionNotReadyLocked(1, 7, 0));
  EXPECT_FALSE(IsPartitionNotReadyLocked(1, 5, 9));
  EXPECT_FALSE(IsPartitionNotReadyLocked(3, 13, 3));
}

// One row: a device's registration byte and bell byte, and the expected item, which the test
// compares as a whole.
struct TBellCase {
  const char* Name;
  std::uint8_t Registration;
  std::uint8_t Bell;
  TBellItem Item;
};

class BellItems : public ::testing::TestWithParam<TBellCase> {};

TEST_P(BellItems, KindGivesNameAndLock) {
  const auto& c = GetParam();
  EXPECT_EQ(BellItemOf(10, c.Registration, c.Bell), c.Item);
}

// Only the low nibble of the registration byte picks the kind, so 0xF2 reads as kind 2. Kinds that
// are unregistered or have no name give 37 with the second field false. The last field follows the
// bell byte except for kinds 13, 14 and 15.
INSTANTIATE_TEST_SUITE_P(
    Table, BellItems,
    ::testing::Values(TBellCase{"Repeater", 0x01, 1, {353, true, 15, true, true}},
                      TBellCase{"HighNibbleIgnored", 0xF2, 0, {177, true, 15, true, false}},
                      TBellCase{"Keyboard", 0x0F, 1, {359, true, 15, false, false}},
                      TBellCase{"Siren", 0x0D, 1, {179, true, 15, false, false}},
                      TBellCase{"Relay", 0x0E, 1, {180, true, 15, false, false}},
                      TBellCase{"Unregistered", 0x00, 1, {37, false, 15, true, true}},
                      TBellCase{"NamelessKind", 0x05, 0, {37, false, 15, true, false}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BellKinds, EveryKindMessage) {
  // Kinds 0, 3 and 5 have no message and give 0. In the bell item table, kinds 0 and 5 show as 37
  // instead.
  const int expected[16] = {0, 353, 177, 0, 354, 0, 355, 356, 357, 358, 176, 174, 175, 179, 180, 359};
  for (int kind = 0; kind < 16; ++kind) EXPECT_EQ(DeviceKindMessage(kind), expected[kind]) << kind;
}

TEST(BitMasks, FirstByteLeastSignificantFirst) {
  // Flag n sets bit n % 8 of byte n / 8, so flag 9 gives 0x02 in byte 1 and flag 47 gives 0x80 in
  // byte 5. Reading 48 flags back gives the same list.
  std::vector<bool> flags(48, false);
  flags[0] = flags[9] = flags[47] = true;
  const Bytes mask = MaskFromFlags(flags, 6);
  EXPECT_EQ(mask, (Bytes{0x01, 0x02, 0, 0, 0, 0x80}));
  EXPECT_EQ(FlagsFromMask(mask, 48), flags);
  // A 16-bit filter from eight items clears the high byte.
  std::vector<bool> eight(8, true);
  EXPECT_EQ(MaskFromFlags(eight, 2), (Bytes{0xFF, 0x00}));
}

// Writing to a bit index outside the bytes changes nothing, and reading one gives false. Flags
// beyond the mask read as false, so 10 flags from one byte end in two false.
TEST(BitMasks, OutOfRangeBitsAreIgnored) {
  Bytes bytes{0x00};
  AssignBit(bytes, 8, true);
  AssignBit(bytes, -1, true);
  EXPECT_EQ(bytes, Bytes{0x00});
  EXPECT_FALSE(TestBit(bytes, 8));
  EXPECT_EQ(FlagsFromMask(Bytes{0xFF}, 10), (std::vector<bool>{true, true, true, true, true, true, true, true,
                                                                false, false}));
}

// Byte 90 is speed index 1, and any other byte is index 0. Writing index 1 gives 90, and index 0
// gives 255.
TEST(LinSpeed, NinetyIs4800EverythingElse1200) {
  EXPECT_EQ(SpeedIndexOf(90), 1);
  EXPECT_EQ(SpeedIndexOf(255), 0);
  EXPECT_EQ(SpeedIndexOf(0), 0);
  EXPECT_EQ(SpeedByteOf(1), 90);
  EXPECT_EQ(SpeedByteOf(0), 255);
}

}  // namespace
