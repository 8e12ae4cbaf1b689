/*
 * Saves a file by writing a uniquely named temporary beside the target, giving it the old file's
 * owner and mode, flushing it and renaming it over the target, so a failed save leaves the old
 * file in place and removes the temporary. Save runs that sequence for every entry point: the byte
 * and text writers fill the open descriptor through WriteAll, while WriteThrough closes it and
 * lets a producer write by name before reopening. SaveTarget decides which path is really
 * replaced, and AccessFor picks private or shared permissions for new files from the extension.
 */
#include "common/AtomicFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "common/SaveTarget.h"

namespace kelmo {
namespace {

// Held atomically so a test can swap the write function through ReplaceWriteFunction while saves
// run; each WriteAll loads it once.
std::atomic<AtomicFile::WriteFunction> gWriteFunction{&::write};

// Fills the open temporary file; may close and reopen `fd` (a producer writing by name).
using Filler = std::function<bool(int& fd, const std::filesystem::path& temporary, std::string& error)>;

std::string Cause(const char* what, const std::filesystem::path& path, int error) {
  return std::string(what) + " \"" + path.string() + "\": " + std::strerror(error);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// For /d/panel.rcfg this gives /d/.panel.rcfg.tmp followed by up to ten decimal digits; staying in
// the same folder keeps the final rename on one file system.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  const auto suffix = std::to_string(generator() & 0xFFFFFFFFu);
  return FolderOf(target) / ("." + target.filename().string() + ".tmp" + suffix);
}

// The temporary starts private when it will replace an existing file, so the new
// content is never readable by more people than the old one was.
int CreateTemporary(const SaveTarget& target, NewFileAccess access, std::filesystem::path& temporary) {
  const mode_t mode = target.Exists() || access == NewFileAccess::Private ? 0600 : 0666;
  // O_EXCL never reuses an existing name and O_NOFOLLOW refuses a link placed there; only a name
  // clash (EEXIST) is retried, up to eight fresh names, and any other error returns at once with
  // errno set.
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = TemporaryNameBeside(target.Path());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  const AtomicFile::WriteFunction write = gWriteFunction.load();
  // Short writes continue from where they stopped and EINTR retries; a write of zero bytes is
  // turned into EIO so the caller's message has a cause.
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Owner and group first: changing them may clear set-id bits that the mode restores.
// Only root may give a file away; for anyone else the file becomes theirs, as any
// editor's save does, and keeps its group where they belong to it.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM) return false;
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  // Only the permission, set-id and sticky bits are copied, not the file type bits.
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a folder that cannot be flushed changes nothing
  ::close(fd);
}

bool Finish(int fd, const SaveTarget& target, std::string& error) {
  const auto& path = target.Path();
  // Owner and mode are applied before fsync so the flushed file already carries them when it is
  // renamed.
  if (target.Exists() && !KeepOwnerAndMode(fd, target.Status())) {
    error = Cause("Cannot keep the mode of", path, errno);
    return false;
  }
  if (::fsync(fd) != 0) {
    error = Cause("Cannot write", path, errno);
    return false;
  }
  return true;
}

bool Save(const std::filesystem::path& requested, NewFileAccess access, std::string* error, const Filler& fill) {
  std::string cause;
  auto report = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (requested.empty() || requested.filename().empty()) return report("No file name given");
  const auto target = SaveTarget::Resolve(requested, cause);
  if (!target) return report(cause);
  std::filesystem::path temporary;
  int fd = CreateTemporary(*target, access, temporary);
  if (fd < 0) return report(Cause("Cannot save", target->Path(), errno));
  // The filler may set fd to -1 after closing it itself; Finish runs only if filling succeeded.
  bool ok = fill(fd, temporary, cause) && Finish(fd, *target, cause);
  // A close failure counts only when everything before succeeded, so an earlier, more specific
  // cause is not overwritten.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    cause = Cause("Cannot write", target->Path(), errno);
    ok = false;
  }
  if (ok && std::rename(temporary.c_str(), target->Path().c_str()) != 0) {
    cause = Cause("Cannot replace", target->Path(), errno);
    ok = false;
  }
  // Any failure up to and including the rename removes the temporary; the target is untouched
  // because nothing was renamed over it.
  if (!ok) {
    ::unlink(temporary.c_str());
    return report(cause);
  }
  // The folder is flushed after the rename so the new directory entry reaches the disk.
  SyncFolder(FolderOf(target->Path()));
  return true;
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       std::string* error) {
  return Write(target, bytes, error, AccessFor(target));
}

bool AtomicFile::Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error,
                       NewFileAccess access) {
  return Save(target, access, error, [&](int& fd, const std::filesystem::path&, std::string& cause) {
    if (WriteAll(fd, bytes.data(), bytes.size())) return true;
    cause = Cause("Cannot write", target, errno);
    return false;
  });
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view text, std::string* error) {
  return Write(target, text, error, AccessFor(target));
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view text, std::string* error,
                       NewFileAccess access) {
  // Text is saved as its raw bytes, with no change of encoding.
  return Write(target,
               std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
               error, access);
}

bool AtomicFile::WriteThrough(const std::filesystem::path& target, const Producer& produce, std::string* error,
                              NewFileAccess access) {
  return Save(target, access, error, [&](int& fd, const std::filesystem::path& temporary, std::string& cause) {
    // The producer opens the file by name; it may even replace it, so the file is
    // opened again afterwards rather than trusting the descriptor from before.
    ::close(fd);
    fd = -1;
    if (!produce(temporary, cause)) return false;
    // Reopened read-write without following links so Finish can set the mode and flush the file
    // the producer left.
    fd = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) return true;
    cause = Cause("Cannot write", target, errno);
    return false;
  });
}

NewFileAccess AtomicFile::AccessFor(const std::filesystem::path& target) {
  static constexpr std::array<std::string_view, 7> kPrivate = {".rcfg", ".tcfg", ".xcfg", ".cfg",
                                                                ".cfg1", ".rrg",  ".rrg1"};
  // The comparison ignores case: BACKUP.RRG yields .rrg and is private, while a name with no
  // extension is shared.
  const std::string extension = LowerExtension(target);
  const bool secret = std::find(kPrivate.begin(), kPrivate.end(), extension) != kPrivate.end();
  return secret ? NewFileAccess::Private : NewFileAccess::Shared;
}

AtomicFile::WriteFunction AtomicFile::ReplaceWriteFunction(WriteFunction function) {
  // A null function restores ::write.
  return gWriteFunction.exchange(function ? function : &::write);
}

}  // namespace kelmo
