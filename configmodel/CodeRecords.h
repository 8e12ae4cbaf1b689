#pragma once

#include "configmodel/ByteRecord.h"

namespace SarvoMap {

// A table of code or key entries: 6 leading bytes (digits or key number), then the
// partition rights (2 bytes in the 8-byte form, 6 bytes in the 12-byte form).
template <std::size_t Count, std::size_t Stride, std::uint8_t Fill = 0>
struct TEntryTableT : TByteRecord<Count * Stride, Fill> {
  static constexpr std::size_t kCount = Count;
  static constexpr std::size_t kStride = Stride;
  static constexpr std::size_t kKeyBytes = 6;
  static constexpr std::size_t kRightsBytes = Stride - kKeyBytes;

  std::span<std::uint8_t> Entry(std::size_t i) { return this->Span(i * Stride, Stride); }
  std::span<const std::uint8_t> Entry(std::size_t i) const { return this->Span(i * Stride, Stride); }
  std::span<std::uint8_t> Key(std::size_t i) { return this->Span(i * Stride, kKeyBytes); }
  std::span<const std::uint8_t> Key(std::size_t i) const { return this->Span(i * Stride, kKeyBytes); }
  std::span<std::uint8_t> Rights(std::size_t i) { return this->Span(i * Stride + kKeyBytes, kRightsBytes); }
  std::span<const std::uint8_t> Rights(std::size_t i) const {
    return this->Span(i * Stride + kKeyBytes, kRightsBytes);
  }
  // Empties entry i: six 0xFF bytes and no rights.
  void ClearEntry(std::size_t i) {
    for (auto& b : Key(i)) b = 0xFF;
    for (auto& b : Rights(i)) b = 0;
  }

 protected:
  void FillEmpty() {
    for (std::size_t i = 0; i < Count; ++i) ClearEntry(i);
  }
};

// Arm/disarm codes: digits stored as character code + 80, unused digits 0xFF.
// Initially every code is empty.
struct TArmDisarmCodes : TEntryTableT<32, 8> {
  TArmDisarmCodes() { FillEmpty(); }
};
struct TArmDisarmCodes48 : TEntryTableT<96, 12> {
  TArmDisarmCodes48() { FillEmpty(); }
};

// Touch-memory keys: 48-bit key number, least significant byte first.
struct TTouchMemoryKeys : TEntryTableT<96, 8> {};
struct TTouchMemoryKeys48 : TEntryTableT<96, 12> {};

// Presence masks: bit i set when code or key i + 1 is present.
struct TCodeMask : TByteRecord<4> {
  bool Has(std::size_t i) const { return MaskBit(Bytes, i); }
  void Set(std::size_t i, bool on) { SetMaskBit(Bytes, i, on); }
};
struct TKeyMask : TByteRecord<12> {
  bool Has(std::size_t i) const { return MaskBit(Bytes, i); }
  void Set(std::size_t i, bool on) { SetMaskBit(Bytes, i, on); }
};

// QV panel tables.
struct TObjExl : TByteRecord<96, 0xFF> {};
struct TObjAssign : TByteRecord<96, 0xFF> {};
struct TQvCodes : TByteRecord<192, 0xFF> {};
struct TQvObjNums : TByteRecord<1536> {
  std::uint16_t Object(std::size_t entry) const { return U16(2 * entry); }
  void SetObject(std::size_t entry, std::uint16_t v) { SetU16(2 * entry, v); }
};

static_assert(sizeof(TArmDisarmCodes) == 256 && sizeof(TArmDisarmCodes48) == 1152);
static_assert(sizeof(TTouchMemoryKeys) == 768 && sizeof(TTouchMemoryKeys48) == 1152);
static_assert(sizeof(TCodeMask) == 4 && sizeof(TKeyMask) == 12);
static_assert(sizeof(TObjExl) == 96 && sizeof(TObjAssign) == 96);
static_assert(sizeof(TQvCodes) == 192 && sizeof(TQvObjNums) == 1536);

}  // namespace SarvoMap
