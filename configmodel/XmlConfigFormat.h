#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "configmodel/SarvoMemoryMapImage.h"

namespace SarvoMap {

class TSarvoMemoryMap;

// The readable XML configuration file (".xcfg"): the descriptor, the memory size and
// every block of the map by name with its class, place, access and value in hex.
// Reading lays the blocks with access into a new image, like a binary file would.
//
//   <KelmoConfiguration format="1" devprefix="..." devtype="305" fwver="..." size="22000">
//     <Descriptor>310165000109000000</Descriptor>
//     <Block name="user_pw" class="TSarvoPassword" address="19" size="6" access="11">818283FFFFFF</Block>
//   </KelmoConfiguration>
class TXmlConfigFormat {
 public:
  static std::string Compose(const TSarvoMemoryMapImage& image, const TSarvoMemoryMap& map);
  static TSarvoMemoryMapImage Parse(std::span<const std::uint8_t> bytes);

  static std::string ToHex(std::span<const std::uint8_t> bytes);
  // Hex digits of either case, blanks ignored; false on anything else or an odd count.
  static bool FromHex(std::string_view text, std::vector<std::uint8_t>& bytes);
};

}  // namespace SarvoMap
