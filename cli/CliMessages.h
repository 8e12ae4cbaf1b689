#pragma once

#include "cli/CommandRegistry.h"

#include <string>

// Reports a failure on stderr as "kelmo: <text>" and returns the exit code to leave with.
int CliFail(TCliContext& context, const std::string& text, int code = CliExit::kDeviceError);
// Loads the message catalogue beside the data folder, for commands that print the texts
// the window shows; false (with the reason on stderr) when it cannot be read.
bool LoadCliCatalogue(TCliContext& context);
