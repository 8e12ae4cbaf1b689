#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace kelmo {

// The file a save really replaces. A symbolic link is followed to the file it names,
// so the link stays and its target gets the new content; anything that exists there
// and is not a regular file (a folder, a device node, a FIFO, a socket) is refused,
// because renaming over it would either fail late or destroy something that is not
// ours to replace.
class SaveTarget {
 public:
  static std::optional<SaveTarget> Resolve(const std::filesystem::path& requested, std::string& error);

  const std::filesystem::path& Path() const { return path_; }
  bool Exists() const { return exists_; }
  // Mode, owner and group of the file being replaced (valid when it exists).
  const struct stat& Status() const { return status_; }

 private:
  std::filesystem::path path_;
  bool exists_ = false;
  struct stat status_ {};
};

}  // namespace kelmo
