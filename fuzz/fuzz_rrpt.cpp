// Event-log files (.rrpt): any content is loaded or refused with a reason, and a loaded
// reading never holds more than its file did.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "eventlog/EventLogFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto reading = EventLog::TEventLogFile::Parse(std::span(data, size), &error);
  if (!reading) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::size_t held = 0;
  for (const auto& area : reading->Areas)
    if (area) held += static_cast<std::size_t>(area->Size());
  if (held > size || reading->Events.size() * EventLog::kRecordSize > held) std::abort();
  return 0;
}
