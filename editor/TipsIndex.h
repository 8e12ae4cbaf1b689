#pragma once

#include <string>

// The help page of a page key or work-area key from tips.xml, relative to help/, for
// a language (the element named by the lower-case code). "null.htm" when the key or
// the language has no entry or the file cannot be read.
std::string HelpFileOf(const std::string& tipsPath, const std::string& key, const std::string& language);
