/*
 * Reads a file only after opening it and confirming through fstat on the same descriptor that it
 * is a regular file, then copies it in 64 KiB chunks up to a byte limit. ReadBounded serves both
 * entry points: Read refuses a file whose reported size or actual content exceeds the limit,
 * ReadHead returns just the first bytes. OpenFile closes the descriptor on every exit path.
 */
#include "common/BoundedFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/FileKind.h"

namespace kelmo {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::optional<Bytes> Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return std::nullopt;
}

// Closes the descriptor however the read ends.
struct OpenFile {
  int Fd = -1;
  std::uintmax_t Size = 0;
  ~OpenFile() {
    if (Fd >= 0) ::close(Fd);
  }
};

// O_NONBLOCK keeps a FIFO without a writer from blocking the open; the type check on
// the open descriptor then refuses it, with no window for the path to change between.
bool OpenRegular(const std::filesystem::path& path, OpenFile& file, std::string* error) {
  file.Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file.Fd < 0) {
    Fail(error, Quoted(path) + ": " + std::strerror(errno));
    return false;
  }
  struct stat status {};
  if (::fstat(file.Fd, &status) != 0) {
    Fail(error, Quoted(path) + ": " + std::strerror(errno));
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    Fail(error, NotRegularFileMessage(path.string(), status.st_mode));
    return false;
  }
  // Size is what fstat reports at open; the file may still grow or shrink while it is read.
  file.Size = static_cast<std::uintmax_t>(status.st_size);
  return true;
}

// Reads until the end of the file or `limit` bytes; `overflow` tells whether more was there.
bool ReadUpTo(int fd, std::uintmax_t limit, Bytes& bytes, bool& overflow) {
  overflow = false;
  std::uint8_t chunk[65536];
  while (true) {
    const std::uintmax_t room = limit - bytes.size();
    // One byte beyond the remaining room is requested so reaching the limit can be told apart from
    // passing it: with limit 100 and nothing read yet, up to 101 bytes are asked for, and if 101
    // arrive, 100 are kept and overflow is set.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, room + 1));
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    const auto taken = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(got), room);
    bytes.insert(bytes.end(), chunk, chunk + taken);
    if (static_cast<std::uintmax_t>(got) > room) {
      overflow = true;
      return true;
    }
  }
}

std::string TooLarge(const std::filesystem::path& path, std::uintmax_t size, std::uintmax_t maxBytes) {
  return Quoted(path) + " is too large (" + std::to_string(size) + " bytes, at most " +
         std::to_string(maxBytes) + " expected)";
}

std::optional<Bytes> ReadBounded(const std::filesystem::path& path, std::uintmax_t maxBytes, bool wholeFile,
                                 std::string* error) {
  OpenFile file;
  if (!OpenRegular(path, file, error)) return std::nullopt;
  // Checked before reserving memory, so an oversized file never causes a large allocation.
  if (wholeFile && file.Size > maxBytes) return Fail(error, TooLarge(path, file.Size, maxBytes));
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(std::min(file.Size, maxBytes)));
  bool overflow = false;
  if (!ReadUpTo(file.Fd, maxBytes, bytes, overflow))
    return Fail(error, "Cannot read " + Quoted(path) + ": " + std::strerror(errno));
  // A file that grew past the limit after fstat is refused too; the reported size is at least
  // maxBytes + 1, so the message never shows a size within the limit.
  if (wholeFile && overflow) return Fail(error, TooLarge(path, std::max(file.Size, maxBytes + 1), maxBytes));
  return bytes;
}

}  // namespace

std::optional<Bytes> BoundedFileReader::Read(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                             std::string* error) {
  return ReadBounded(path, maxBytes, true, error);
}

std::optional<Bytes> BoundedFileReader::ReadHead(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                 std::string* error) {
  return ReadBounded(path, maxBytes, false, error);
}

}  // namespace kelmo
