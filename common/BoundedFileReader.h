#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// Reads a whole file, refusing files larger than the caller can justify, so a
// malformed or hostile file never makes the program allocate without limit.
class BoundedFileReader {
 public:
  static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes,
                                                       std::string* error = nullptr);
};

}  // namespace kelmo
