/*
 * Follows symbolic links from the requested path with lstat and readlink, one hop at a time, until
 * it reaches a regular file or a missing name; anything else is refused.
 */
#include "common/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "common/FileKind.h"

namespace kelmo {
namespace {

// The kernel's own limit on links followed in one lookup; more means a loop.
constexpr int kMaxLinkHops = 40;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::optional<std::filesystem::path> LinkContent(const std::filesystem::path& link, std::string& error) {
  std::vector<char> buffer(PATH_MAX);
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
  // A result that fills the whole buffer may be truncated, so it is refused as ENAMETOOLONG.
  if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
    error = "Cannot follow the link " + Quoted(link) + ": " + std::strerror(length < 0 ? errno : ENAMETOOLONG);
    return std::nullopt;
  }
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

}  // namespace

std::optional<SaveTarget> SaveTarget::Resolve(const std::filesystem::path& requested, std::string& error) {
  std::filesystem::path current = requested;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    SaveTarget target;
    target.path_ = current;
    if (::lstat(current.c_str(), &target.status_) != 0) {
      // A missing name is a valid target for a new file; exists_ stays false, so a dangling link
      // leads to creating the file it names.
      if (errno == ENOENT) return target;
      error = "Cannot save " + Quoted(requested) + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (S_ISREG(target.status_.st_mode)) {
      target.exists_ = true;
      return target;
    }
    if (!S_ISLNK(target.status_.st_mode)) {
      error = "Cannot save: " + NotRegularFileMessage(current.string(), target.status_.st_mode);
      return std::nullopt;
    }
    const auto content = LinkContent(current, error);
    if (!content) return std::nullopt;
    // A relative link is resolved against the link's own folder: d/link holding conf.cfg leads to
    // d/conf.cfg.
    current = content->is_absolute() ? *content : current.parent_path() / *content;
  }
  error = "Cannot save " + Quoted(requested) + ": " + std::strerror(ELOOP);
  return std::nullopt;
}

}  // namespace kelmo
