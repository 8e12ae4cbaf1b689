#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace SarvoMap {

// The 11 bytes that open a registration backup file: the letters "RRG", the number of
// sections, the object (system) number, the device's address in the system and the
// configuration code, each 16 bits little-endian.
struct TBackupHeader {
  static constexpr std::size_t kSize = 11;

  std::uint16_t SectionCount = 0;
  std::uint16_t ObjectNumber = 0;
  std::uint16_t Address = 0;
  std::uint16_t ConfigurationCode = 0;

  // Whether `bytes` start with the letters R, R, G.
  static bool HasSignature(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> ToBytes() const;
  static TBackupHeader FromBytes(std::span<const std::uint8_t, kSize> bytes);
  bool operator==(const TBackupHeader&) const = default;
};

}  // namespace SarvoMap
