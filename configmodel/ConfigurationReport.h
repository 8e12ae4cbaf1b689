#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SarvoMap {

class TConfigBlockBase;
class TSarvoMemoryMap;

// Plain-text listing of a configuration, one line per block:
// name, class, address, size, access letters and the value in hex.
class TConfigurationReport {
 public:
  // All blocks, or only `onlyBlock` (TBlockNotFound when it is missing).
  static std::string Describe(const TSarvoMemoryMap& map, std::string_view onlyBlock = {});
  static std::string DescribeBlock(const TConfigBlockBase& block);
  // "rwbf" letters of an access mask, "-" for none.
  static std::string AccessLetters(std::uint32_t access);
};

}  // namespace SarvoMap
