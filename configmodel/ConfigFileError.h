#pragma once

#include <stdexcept>
#include <string>

namespace SarvoMap {

// A configuration file that cannot be read or written; the text says why. A text
// that names the file itself (it could not be opened) needs no file name before it.
class TConfigFileError : public std::runtime_error {
 public:
  explicit TConfigFileError(const std::string& text, bool namesTheFile = false)
      : std::runtime_error(text), namesTheFile_(namesTheFile) {}
  bool NamesTheFile() const { return namesTheFile_; }

 private:
  bool namesTheFile_;
};

}  // namespace SarvoMap
