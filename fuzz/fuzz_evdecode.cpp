// Decoding of event-log files: whatever records a loaded file holds, every event
// gives one list row, and only a record that points outside the reading is marked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "eventlog/DecodeInput.h"
#include "eventlog/EventList.h"
#include "eventlog/EventLogFile.h"
#include "messages/Mui.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The shipped catalogue, so the formats of the decodings are exercised too.
  Mui::SetProgramFolder(KELMO_SOURCE_DIR "/");
  Mui::LoadMessages("RU");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reading = EventLog::TEventLogFile::Parse(std::span(data, size));
  if (!reading) return 0;
  const auto input = EventLog::TDecodeInput::FromReading(*reading);
  const auto fill = EventLog::TEventList::Fill(input, 2025);
  if (fill.Rows.size() != reading->Events.size()) std::abort();
  if (!fill.MalformedEvents.empty() && reading->Family() != 2) std::abort();
  return 0;
}
