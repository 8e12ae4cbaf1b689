/*
 * Gives fixed-size byte records for panel blocks, most of them only a length with no named fields.
 * The few with accessors map each field to a byte offset, read and written through the base's U8,
 * U16 and setter calls. The static_asserts at the end pin every type to its byte count, so none of
 * these derived types adds bytes to its record.
 */
#pragma once

#include "configmodel/ByteRecord.h"

namespace SarvoMap {

// Sixteen bytes: enabled flag at 0, playback mask at 1-2, four hour/minute pairs at 3-10, two
// flags at 11 and 12, volume byte at 13, reminder mask at 14-15.
struct TVoiceModule : TByteRecord<16> {
  // Any nonzero byte reads as true; the setter writes only 1 or 0.
  bool Enabled() const { return U8(0) != 0; }
  void SetEnabled(bool on) { SetU8(0, on ? 1 : 0); }
  std::uint16_t PlaybackMask() const { return U16(1); }
  void SetPlaybackMask(std::uint16_t v) { SetU16(1, v); }
  // Times as hour/minute byte pairs: reminder 1 at 3, reminder 2 at 5,
  // silence start at 7, silence end at 9.
  static constexpr std::size_t kReminder1 = 3, kReminder2 = 5, kSilenceStart = 7, kSilenceEnd = 9;
  // `at` is one of the k offsets above; the minute sits in the byte after the hour, and both come
  // back as stored, even past 23 or 59.
  std::uint8_t Hour(std::size_t at) const { return U8(at); }
  std::uint8_t Minute(std::size_t at) const { return U8(at + 1); }
  void SetTime(std::size_t at, std::uint8_t hour, std::uint8_t minute) {
    SetU8(at, hour);
    SetU8(at + 1, minute);
  }
  bool ReminderAfterDisarm() const { return U8(11) != 0; }
  void SetReminderAfterDisarm(bool on) { SetU8(11, on ? 1 : 0); }
  bool AutoReminders() const { return U8(12) != 0; }
  void SetAutoReminders(bool on) { SetU8(12, on ? 1 : 0); }
  std::uint8_t VolumeByte() const { return U8(13); }
  void SetVolumeByte(std::uint8_t v) { SetU8(13, v); }
  std::uint16_t ReminderMask() const { return U16(14); }
  void SetReminderMask(std::uint16_t v) { SetU16(14, v); }
};

// Voltages in tenths of a volt.
struct TPowerSupplyMonitor : TByteRecord<6> {
  // Getters only: the codec writes this record byte by byte through SetU8, with byte 2 holding the
  // battery delay.
  std::uint8_t MainsRestore() const { return U8(0); }
  std::uint8_t MainsFault() const { return U8(1); }
  std::uint8_t BatteryDelay() const { return U8(2); }
  std::uint8_t BatteryRestore() const { return U8(3); }
  std::uint8_t BatteryFault() const { return U8(4); }
  std::uint8_t SupplyModule() const { return U8(5); }
};

// Bytes 0-191: bell flag per radio device; bytes 192-195 are kept as they are.
struct TTableBell : TByteRecord<196> {
  // Count of flag bytes, one per radio device; bytes from 192 on are not flags.
  static constexpr std::size_t kDevices = 192;
};

// Records from here on carry only their length; their bytes are handled as a whole.
struct TObjectInfo : TByteRecord<18> {};
struct TLINKeyboard : TByteRecord<55> {};
struct TAdjustTime : TByteRecord<8> {};
struct TScheduler : TByteRecord<1729> {};
struct TRPUSettingsWrapper : TByteRecord<256> {};

// Telephone dialer tables.
struct TTelTable30 : TByteRecord<36> {};
struct TTelTable33 : TByteRecord<4> {};
struct TTelTable34 : TByteRecord<28> {};
struct TTelTable34v2 : TByteRecord<32> {};
struct TTelTable34v3 : TByteRecord<36> {};
struct TTelTable35 : TByteRecord<4> {};
struct TTelTable36 : TByteRecord<4> {};
struct TTelTable37 : TByteRecord<12> {};
struct TTelTable43 : TByteRecord<68> {};
struct TTelTable59 : TByteRecord<8> {};
struct TTelTable71_v1 : TByteRecord<12> {};
struct TTelTable71_v2 : TByteRecord<24> {};
struct TTelTable72Wrapper : TByteRecord<840> {};
struct TTelTable73 : TByteRecord<45> {};

// Registration data of the radio devices and the event ring.
struct TBackupRegion1Wrapper : TByteRecord<200> {};
struct TBackupRegion2Wrapper : TByteRecord<7> {};
struct TBackupRegion3Wrapper : TByteRecord<588> {};
// DeviceKind drops the high four bits; index 0 is device 5 and index 191 is device 196.
struct TBackupRegion4Wrapper : TByteRecord<192> {
  // Low four bits of byte i: the kind of radio device i + 5.
  std::uint8_t DeviceKind(std::size_t i) const { return U8(i) & 0x0F; }
};
struct TBackupRegionWrapper256 : TByteRecord<256> {};
struct TRPUBackupWrapper : TByteRecord<1792> {};
struct TEventlogData : TByteRecord<15984> {};

// Each derived record must stay exactly its base's byte count; a field added to any of them fails
// the build here.
static_assert(sizeof(TVoiceModule) == 16 && sizeof(TPowerSupplyMonitor) == 6 && sizeof(TTableBell) == 196);
static_assert(sizeof(TObjectInfo) == 18 && sizeof(TLINKeyboard) == 55 && sizeof(TAdjustTime) == 8);
static_assert(sizeof(TScheduler) == 1729 && sizeof(TRPUSettingsWrapper) == 256);
static_assert(sizeof(TTelTable30) == 36 && sizeof(TTelTable33) == 4 && sizeof(TTelTable34) == 28);
static_assert(sizeof(TTelTable34v2) == 32 && sizeof(TTelTable34v3) == 36 && sizeof(TTelTable35) == 4);
static_assert(sizeof(TTelTable36) == 4 && sizeof(TTelTable37) == 12 && sizeof(TTelTable43) == 68);
static_assert(sizeof(TTelTable59) == 8 && sizeof(TTelTable71_v1) == 12 && sizeof(TTelTable71_v2) == 24);
static_assert(sizeof(TTelTable72Wrapper) == 840 && sizeof(TTelTable73) == 45);
static_assert(sizeof(TBackupRegion1Wrapper) == 200 && sizeof(TBackupRegion2Wrapper) == 7);
static_assert(sizeof(TBackupRegion3Wrapper) == 588 && sizeof(TBackupRegion4Wrapper) == 192);
static_assert(sizeof(TBackupRegionWrapper256) == 256 && sizeof(TRPUBackupWrapper) == 1792);
static_assert(sizeof(TEventlogData) == 15984);

}  // namespace SarvoMap
