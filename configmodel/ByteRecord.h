#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "common/LittleEndian.h"

namespace SarvoMap {

// Base of every configuration record: exactly the bytes of device memory, nothing
// else, so sizeof(record) is the record size and no host padding or byte order can
// leak into a transfer or a file. Multi-byte fields are read through the accessors.
template <std::size_t N, std::uint8_t Fill = 0>
struct TByteRecord {
  static constexpr std::size_t kSize = N;
  static constexpr std::uint8_t kFill = Fill;

  std::array<std::uint8_t, N> Bytes;

  TByteRecord() { Bytes.fill(Fill); }

  std::uint8_t* Data() { return Bytes.data(); }
  const std::uint8_t* Data() const { return Bytes.data(); }
  std::span<std::uint8_t> Span(std::size_t offset, std::size_t count) {
    Check(offset, count);
    return {Bytes.data() + offset, count};
  }
  std::span<const std::uint8_t> Span(std::size_t offset, std::size_t count) const {
    Check(offset, count);
    return {Bytes.data() + offset, count};
  }

  std::uint8_t U8(std::size_t offset) const { return Bytes.at(offset); }
  void SetU8(std::size_t offset, std::uint8_t value) { Bytes.at(offset) = value; }
  std::uint16_t U16(std::size_t offset) const {
    Check(offset, 2);
    return kelmo::ReadLe16(Bytes.data() + offset);
  }
  void SetU16(std::size_t offset, std::uint16_t value) {
    Check(offset, 2);
    kelmo::WriteLe16(Bytes.data() + offset, value);
  }
  std::uint32_t U32(std::size_t offset) const {
    Check(offset, 4);
    return kelmo::ReadLe32(Bytes.data() + offset);
  }
  void SetU32(std::size_t offset, std::uint32_t value) {
    Check(offset, 4);
    kelmo::WriteLe32(Bytes.data() + offset, value);
  }

  bool operator==(const TByteRecord&) const = default;

 private:
  static void Check(std::size_t offset, std::size_t count) {
    if (offset > N || count > N - offset) throw std::out_of_range("configuration record: field out of range");
  }
};

// Bit n of a partition or presence mask: bit n % 8 of byte n / 8.
inline bool MaskBit(std::span<const std::uint8_t> mask, std::size_t n) {
  return n / 8 < mask.size() && (mask[n / 8] >> (n % 8)) & 1;
}
inline void SetMaskBit(std::span<std::uint8_t> mask, std::size_t n, bool on) {
  if (n / 8 >= mask.size()) return;
  const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
  mask[n / 8] = on ? (mask[n / 8] | bit) : (mask[n / 8] & ~bit);
}

}  // namespace SarvoMap
