#pragma once

#include <string>

#include "configmodel/ByteRecord.h"
#include "link/DeviceDescriptor.h"

namespace SarvoMap {

// The 9-byte identity a device reports: type code, variant word and three version numbers.
struct TSarvoDescriptor : TByteRecord<9> {
  static constexpr int kPanelType = 305;
  static constexpr int kReceiverType = 18;

  std::uint16_t DeviceType() const { return U16(0); }
  void SetDeviceType(std::uint16_t v) { SetU16(0, v); }
  std::uint16_t VariantWord() const { return U16(2); }
  void SetVariantWord(std::uint16_t v) { SetU16(2, v); }
  char VariantLetter() const { return static_cast<char>(U8(2)); }
  bool IsExtended() const { return VariantLetter() == 'e'; }
  std::uint8_t Major() const { return U8(4); }
  std::uint8_t Minor() const { return U8(5); }
  std::uint8_t Build() const { return U8(6); }
  void SetVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t build) {
    SetU8(4, major);
    SetU8(5, minor);
    SetU8(6, build);
  }

  // "ev%d.%d.%d" for the extended family, "dv%d.%d" otherwise.
  std::string VersionText() const;
  // Catalogue message that names the device: 20/21/22/465 for panel systems 1/3/5/7,
  // 270/271/272 for receivers by version, 23 otherwise.
  int DeviceNameMessage() const;
};

// Passwords: 6 or 4 bytes, unused positions 0xFF.
struct TSarvoPassword : TByteRecord<6, 0xFF> {};
struct TSarvoPassword4 : TByteRecord<4, 0xFF> {};

// Mode byte, then a duration in seconds ("internal_sound", "lcd_highlight").
struct TModeTime : TByteRecord<2> {
  std::uint8_t Mode() const { return U8(0); }
  void SetMode(std::uint8_t v) { SetU8(0, v); }
  std::uint8_t Duration() const { return U8(1); }
  void SetDuration(std::uint8_t v) { SetU8(1, v); }
};

static_assert(sizeof(TSarvoDescriptor) == 9);
static_assert(sizeof(TSarvoPassword) == 6 && sizeof(TSarvoPassword4) == 4 && sizeof(TModeTime) == 2);

// The descriptor a definition or file carries and the one identification reports
// hold the same five numbers.
TSarvoDescriptor FromIdentification(const TDeviceDescriptor& identified);
TDeviceDescriptor ToIdentification(const TSarvoDescriptor& descriptor);

}  // namespace SarvoMap
