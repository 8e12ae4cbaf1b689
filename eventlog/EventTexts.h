#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "eventlog/DecodeInput.h"
#include "messages/Mui.h"

namespace EventLog {

// The look-up texts of decoding: partition names, registered devices, device
// types and the catalogue formats, taken from one reading.
class TEventTexts {
 public:
  explicit TEventTexts(const TDecodeInput& input) : input_(input) {}

  // Partition n (1-based; 0 names the entry after partition 1's): its name, the
  // generic partition text with n when it has none, or "" when n is not indexed.
  std::string PartitionText(unsigned n) const;
  // Type of the registered device at `address`; 0 when it is not registered.
  // Address 7 is always the keypad bus (type 16).
  unsigned DeviceKindOf(unsigned address) const;
  std::string DeviceText(unsigned address) const;
  static std::string DeviceTypeText(unsigned type);
  static std::string CodeOwnerText(unsigned owner);
  // Numbers of the set bits of `mask`, 1-based, without separators (0x05 -> "13").
  static std::string PartitionBits(unsigned mask);
  // Byte w7 - 1 of the zone-type area; throws the table's index error when the
  // area does not hold it (w7 = 0 included).
  unsigned ZoneType(std::uint16_t w7) const;

  static std::string Message(int number);
  // A catalogue text used as a printf-style format; "" when the entry is empty.
  static std::string MessageOf(int number, std::initializer_list<Mui::MsgArg> args);
  static std::string Format(const std::string& format, std::initializer_list<Mui::MsgArg> args);

 private:
  const TDecodeInput& input_;
};

}  // namespace EventLog
