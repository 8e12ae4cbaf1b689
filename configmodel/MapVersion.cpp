#include "configmodel/MapVersion.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {
namespace {

int IntegerOrZero(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return (ec == std::errc() && end == text.data() + text.size()) ? value : 0;
}

// The fwver text split as the accessors need it: with two dots or more, major is
// the first character, minor what lies between the first and the last dot and
// build what follows the last dot; with fewer dots, minor is what precedes the last
// dot and build what follows the first.
struct TFwVerParts {
  int Major = 0, Minor = 0, Build = 0;
};

TFwVerParts SplitFwVer(std::string_view text) {
  TFwVerParts parts;
  const auto dots = std::count(text.begin(), text.end(), '.');
  const auto first = text.find('.');
  const auto last = text.rfind('.');
  if (dots >= 2) {
    parts.Major = IntegerOrZero(text.substr(0, 1));
    parts.Minor = IntegerOrZero(text.substr(first + 1, last - first - 1));
    parts.Build = IntegerOrZero(text.substr(last + 1));
  } else {
    parts.Minor = IntegerOrZero(last == std::string_view::npos ? text : text.substr(0, last));
    parts.Build = first == std::string_view::npos ? 0 : IntegerOrZero(text.substr(first + 1));
  }
  return parts;
}

}  // namespace

bool GetDescriptor(const TSarvoMemoryMap& map, TSarvoDescriptor& descriptor) {
  const TConfigBlockBase* block = map.Find("descriptor");
  if (!block) return false;
  TSarvoDescriptor copy;
  copy.Bytes.fill(0);
  const auto value = block->CurrentValue();
  std::copy_n(value.begin(), std::min(value.size(), copy.Bytes.size()), copy.Bytes.begin());
  descriptor = copy;
  return true;
}

int VersionMajor(const TSarvoMemoryMap& map) {
  TSarvoDescriptor d;
  return GetDescriptor(map, d) ? d.Major() : SplitFwVer(map.FwVer()).Major;
}

int VersionMinor(const TSarvoMemoryMap& map) {
  TSarvoDescriptor d;
  return GetDescriptor(map, d) ? d.Minor() : SplitFwVer(map.FwVer()).Minor;
}

int VersionBuild(const TSarvoMemoryMap& map) {
  TSarvoDescriptor d;
  return GetDescriptor(map, d) ? d.Build() : SplitFwVer(map.FwVer()).Build;
}

std::uint16_t VariantWord(const TSarvoMemoryMap& map) {
  TSarvoDescriptor d;
  return GetDescriptor(map, d) ? d.VariantWord() : 0;
}

char VariantLetter(const TSarvoMemoryMap& map) { return static_cast<char>(VariantWord(map) & 0xFF); }

TPartitionGeneration PartitionGeneration(int major, int minor) {
  if ((major == 1 && minor > 7) || (major == 3 && minor > 11)) return TPartitionGeneration::Partitions48;
  if ((major == 1 && minor < 8) || (major == 3 && minor < 12)) return TPartitionGeneration::Partitions16;
  return TPartitionGeneration::None;
}

TPartitionGeneration PartitionGeneration(const TSarvoMemoryMap& map) {
  return PartitionGeneration(VersionMajor(map), VersionMinor(map));
}

}  // namespace SarvoMap
