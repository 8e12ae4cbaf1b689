#pragma once

#include <string>
#include <sys/stat.h>

namespace kelmo {

// Says what a file of the wrong kind is, so a refusal names it: "\"x\" is not a
// regular file (a FIFO)".
inline std::string FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

// The refusal itself, the same for readers and savers.
inline std::string NotRegularFileMessage(const std::string& path, mode_t mode) {
  if (S_ISDIR(mode)) return "\"" + path + "\" is a directory";
  return "\"" + path + "\" is not a regular file (" + FileKindName(mode) + ")";
}

}  // namespace kelmo
