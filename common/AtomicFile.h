#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kelmo {

// Replaces a file in one step: the new content goes to a temporary file in the
// target's own folder, is flushed to disk and then renamed over the target. A save
// that fails half way therefore never destroys the file that was there before.
class AtomicFile {
 public:
  // Returns true on success; on failure `error` (when given) receives a readable
  // reason and the target is left as it was.
  static bool Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                    std::string* error = nullptr);
  static bool Write(const std::filesystem::path& target, std::string_view text,
                    std::string* error = nullptr);
};

}  // namespace kelmo
