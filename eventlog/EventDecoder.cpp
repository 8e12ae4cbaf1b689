/*
 * Chooses the decoding table for the reading's family and turns each raw record into its date,
 * time and four texts. Date and time come from the record bytes for every family, but the four
 * texts need a table.
 */
#include "eventlog/EventDecoder.h"

#include <stdexcept>

#include "eventlog/DecodingTables.h"
#include "eventlog/EventDateTime.h"

namespace EventLog {

namespace {

// Families 1 and 3 share one table; any family not listed has none.
const TDecodingTable* TableOf(int family) {
  switch (family) {
    case 1:
    case 3: return &DecodingA();
    case 5: return &DecodingB();
    case 2: return &DecodingC();
    default: return nullptr;
  }
}

}  // namespace

TDecodedEvent TEventDecoder::Decode(const TRawRecord& raw) const {
  TDecodedEvent decoded;
  decoded.Date = TEventDateTime::DateText(raw);
  decoded.Time = TEventDateTime::TimeText(raw);
  const TDecodingTable* table = TableOf(input_.Family);
  if (!table) return decoded;
  try {
    // The TEventFields wrapper is a temporary that refers to raw and lives until this call
    // returns.
    TEventTextSet texts = table->Decode(TEventFields(raw), texts_, input_.Family);
    decoded.Event = std::move(texts.Event);
    decoded.Range = std::move(texts.Range);
    decoded.Detail = std::move(texts.Detail);
    decoded.Source = std::move(texts.Source);
  } catch (const std::out_of_range& error) {
    // One record pointing past an area must not cost the rest of the log.
    decoded.Malformed = true;
    decoded.Problem = error.what();
  }
  return decoded;
}

TDecodedEvent DecodeEvent(const TDecodeInput& input, std::size_t index) {
  return TEventDecoder(input).Decode(input.Events.at(index).Raw);
}

}  // namespace EventLog
