#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kelmo {

// Who may read a file that a save creates. A file that already exists keeps its own
// mode, owner and group whatever is asked here.
enum class NewFileAccess {
  Shared,   // as the user's umask allows
  Private,  // owner only: the file holds passwords, codes or keys
};

// Replaces a file in one step: the new content goes to a temporary file in the
// target's own folder, is flushed to disk and then renamed over the target. A save
// that fails half way therefore never destroys the file that was there before, and
// leaves no temporary behind. A symbolic link is followed (the file it names is
// replaced); a folder, device node, FIFO or socket at the target is refused.
class AtomicFile {
 public:
  // Fills the temporary file by its name, for libraries that open files themselves.
  using Producer = std::function<bool(const std::filesystem::path& temporary, std::string& error)>;
  using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);

  // Returns true on success; on failure `error` (when given) receives a readable
  // reason with the system's cause, and the target is left as it was. Without an
  // explicit access the file name decides (see AccessFor).
  static bool Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                    std::string* error = nullptr);
  static bool Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error,
                    NewFileAccess access);
  static bool Write(const std::filesystem::path& target, std::string_view text, std::string* error = nullptr);
  static bool Write(const std::filesystem::path& target, std::string_view text, std::string* error,
                    NewFileAccess access);
  static bool WriteThrough(const std::filesystem::path& target, const Producer& produce, std::string* error,
                           NewFileAccess access);

  // Configuration files and registration backups hold the panel's secrets and are
  // created private; everything else shared.
  static NewFileAccess AccessFor(const std::filesystem::path& target);

  // Test seam: every content write goes through this function (::write by default),
  // so a test can make a save fail the way a full disk does. Returns the previous one.
  static WriteFunction ReplaceWriteFunction(WriteFunction function);
};

}  // namespace kelmo
