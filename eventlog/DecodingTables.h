#pragma once

#include "eventlog/DecodingTable.h"

namespace EventLog {

// Families 1 and 3: catalogue texts.
const TDecodingTable& DecodingA();
// Family 5: catalogue texts.
const TDecodingTable& DecodingB();
// Family 2: fixed texts of the program.
const TDecodingTable& DecodingC();

}  // namespace EventLog
