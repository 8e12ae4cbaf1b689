/*
 * Prints the row's event code as hex text: code 418 gives "0x01A2".
 */
#include "eventlog/EventRow.h"

#include <cstdio>

namespace EventLog {

std::string TEventRow::CodeText() const {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(Code));
  return text;
}

}  // namespace EventLog
