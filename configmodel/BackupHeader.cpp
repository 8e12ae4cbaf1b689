/*
 * Writes and reads the fixed 11-byte backup header: the three signature letters, then four
 * little-endian 16-bit fields at offsets 3, 5, 7 and 9.
 */
#include "configmodel/BackupHeader.h"

#include <algorithm>

#include "common/LittleEndian.h"

namespace SarvoMap {
namespace {
constexpr std::array<std::uint8_t, 3> kSignature = {'R', 'R', 'G'};
}

bool TBackupHeader::HasSignature(std::span<const std::uint8_t> bytes) {
  // Input shorter than the signature is rejected before comparing.
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

std::array<std::uint8_t, TBackupHeader::kSize> TBackupHeader::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  std::copy(kSignature.begin(), kSignature.end(), bytes.begin());
  kelmo::WriteLe16(bytes.data() + 3, SectionCount);
  kelmo::WriteLe16(bytes.data() + 5, ObjectNumber);
  kelmo::WriteLe16(bytes.data() + 7, Address);
  kelmo::WriteLe16(bytes.data() + 9, ConfigurationCode);
  return bytes;
}

// Reads only the four fields; the signature bytes are not examined here, HasSignature checks them
// separately.
TBackupHeader TBackupHeader::FromBytes(std::span<const std::uint8_t, kSize> bytes) {
  TBackupHeader header;
  header.SectionCount = kelmo::ReadLe16(bytes.data() + 3);
  header.ObjectNumber = kelmo::ReadLe16(bytes.data() + 5);
  header.Address = kelmo::ReadLe16(bytes.data() + 7);
  header.ConfigurationCode = kelmo::ReadLe16(bytes.data() + 9);
  return header;
}

}  // namespace SarvoMap
