#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace kelmo {
namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " \"" + path.string() + "\": " + std::strerror(errno);
}

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  const auto suffix = std::to_string(generator() & 0xFFFFFFFFu);
  auto name = "." + target.filename().string() + ".tmp" + suffix;
  return target.parent_path() / name;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       std::string* error) {
  if (target.empty() || target.filename().empty()) {
    SetError(error, "No file name given");
    return false;
  }
  const auto temporary = TemporaryNameBeside(target);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, SystemError("Cannot create", temporary));
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  if (!ok) SetError(error, SystemError("Cannot write", temporary));
  if (ok && ::fsync(fd) != 0) {
    SetError(error, SystemError("Cannot flush", temporary));
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    SetError(error, SystemError("Cannot close", temporary));
    ok = false;
  }
  if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
    SetError(error, SystemError("Cannot replace", target));
    ok = false;
  }
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return ok;
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view text, std::string* error) {
  return Write(target,
               std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
               error);
}

}  // namespace kelmo
