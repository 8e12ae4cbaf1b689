/*
 * Wraps one-, two- and four-byte records as plain unsigned numbers. Each converts implicitly to
 * its integer type and assigns from it through the record accessors at offset 0, so the record can
 * be used where the number is expected.
 */
#pragma once

#include "configmodel/ByteRecord.h"

namespace SarvoMap {

// "Byte", "Word" and "DWord": plain unsigned values, little-endian in memory.
struct TByteValue : TByteRecord<1> {
  operator std::uint8_t() const { return U8(0); }
  TByteValue& operator=(std::uint8_t v) { SetU8(0, v); return *this; }
};
struct TWordValue : TByteRecord<2> {
  operator std::uint16_t() const { return U16(0); }
  TWordValue& operator=(std::uint16_t v) { SetU16(0, v); return *this; }
};
struct TDWordValue : TByteRecord<4> {
  operator std::uint32_t() const { return U32(0); }
  TDWordValue& operator=(std::uint32_t v) { SetU32(0, v); return *this; }
};

static_assert(sizeof(TByteValue) == 1 && sizeof(TWordValue) == 2 && sizeof(TDWordValue) == 4);

}  // namespace SarvoMap
