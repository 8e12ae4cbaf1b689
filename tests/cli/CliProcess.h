#pragma once
// The kelmo tool and a kelmo-sim process, as the command-line tests use them.
#include "tests/support/KelmoProcess.h"
#include "tests/support/SimProcess.h"

namespace CliProcess {
namespace fs = std::filesystem;
using KelmoProcess::Kelmo;
using KelmoProcess::TRun;
} // namespace CliProcess
