/*
 * Lays out one output record over a byte record of MaskBytes + 6 bytes: the partitions mask comes
 * first, then a 16-bit event word and four single bytes. The two instantiations differ only in
 * where each later field starts.
 */
#pragma once

#include "configmodel/ByteRecord.h"

namespace SarvoMap {

// Output record: partitions mask, event bits, then closing, opening and duration
// time codes and the inverse flag.
template <std::size_t MaskBytes>
struct TRelayT : TByteRecord<MaskBytes + 6> {
  static constexpr std::size_t kMaskBytes = MaskBytes;
  // this-> is needed because the base depends on MaskBytes, so its members are not found by plain
  // name lookup.
  std::span<std::uint8_t> Partitions() { return this->Span(0, MaskBytes); }
  std::span<const std::uint8_t> Partitions() const { return this->Span(0, MaskBytes); }
  std::uint16_t Events() const { return this->U16(MaskBytes); }
  void SetEvents(std::uint16_t v) { this->SetU16(MaskBytes, v); }
  std::uint8_t OnTime() const { return this->U8(MaskBytes + 2); }
  void SetOnTime(std::uint8_t v) { this->SetU8(MaskBytes + 2, v); }
  std::uint8_t OffTime() const { return this->U8(MaskBytes + 3); }
  void SetOffTime(std::uint8_t v) { this->SetU8(MaskBytes + 3, v); }
  std::uint8_t Duration() const { return this->U8(MaskBytes + 4); }
  void SetDuration(std::uint8_t v) { this->SetU8(MaskBytes + 4, v); }
  std::uint8_t Inverse() const { return this->U8(MaskBytes + 5); }
  void SetInverse(std::uint8_t v) { this->SetU8(MaskBytes + 5, v); }
};
struct TRelay : TRelayT<2> {};
struct TRelay48 : TRelayT<6> {};

// Checks that the derived types add no bytes to their base: 2 + 6 = 8 and 6 + 6 = 12.
static_assert(sizeof(TRelay) == 8 && sizeof(TRelay48) == 12);

}  // namespace SarvoMap
