#pragma once
#include <functional>
#include <string>

// Shows an error to the user (a message box in the GUI, stderr in the CLI).
using TErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;
