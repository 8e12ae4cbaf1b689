#pragma once

#include <stdexcept>
#include <string>

namespace SarvoMap {

// A configuration file that cannot be read or written; the text says why.
class TConfigFileError : public std::runtime_error {
 public:
  explicit TConfigFileError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace SarvoMap
