#pragma once
#include "cli/CommandRegistry.h"

// --format text (the default) or json, for the commands that print what they found.
namespace CliFormat {
// False (with a message on the error stream) when --format names neither.
bool Parse(TCliContext& context, bool& json);
} // namespace CliFormat
