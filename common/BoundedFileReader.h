#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// Reads files from outside the program without trusting them: only a regular file is
// read (a FIFO, device node or folder is refused at once, without blocking), its size
// is checked before anything is allocated, and reading stops at the caller's limit
// even when the file grows meanwhile. Every failure names the path and its cause.
class BoundedFileReader {
 public:
  // The whole file; a file larger than `maxBytes` is refused.
  static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes,
                                                       std::string* error = nullptr);
  // At most the first `maxBytes` of a file of any size (fewer when it is shorter).
  static std::optional<std::vector<std::uint8_t>> ReadHead(const std::filesystem::path& path,
                                                           std::uintmax_t maxBytes,
                                                           std::string* error = nullptr);
};

}  // namespace kelmo
