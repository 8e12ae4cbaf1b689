#pragma once
// Moved to the test-support folder shared by the test programs.
#include "tests/support/SimProcess.h"
