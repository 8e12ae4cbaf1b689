#pragma once

#include <string>
#include <string_view>

namespace kelmo {

// The devices and the older text files use the Windows-1251 ("ANSI") code page,
// while every string inside the program is UTF-8.
class Cp1251Codec {
 public:
  static std::string ToUtf8(std::string_view cp1251);
  // Characters that Windows-1251 cannot represent, and invalid UTF-8, become `replacement`.
  static std::string FromUtf8(std::string_view utf8, char replacement = '?');
};

}  // namespace kelmo
