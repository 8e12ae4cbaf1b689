#pragma once

#include <string>

namespace SarvoMap {

class TSarvoMemoryMap;

// After a configuration is taken over from a file, touch-memory keys that radio
// transmitters refer to ("rpd_tm_num") would be bound twice: they are removed from
// the key table and the bindings cleared.
class TransmitterKeyUnbinder {
 public:
  // Whether the check applies: panel (305) of variant "e" with major 1 or 3.
  static bool Applies(const TSarvoMemoryMap& map);
  // Unbinds the keys and stores the changed records by the Modified convention.
  // Returns one line "k: CODE\n" per removed key (the text for message 477), or an
  // empty text when nothing was bound, the check does not apply or a block is missing.
  static std::string Unbind(TSarvoMemoryMap& map);
};

}  // namespace SarvoMap
