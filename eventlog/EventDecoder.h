#pragma once

#include <cstddef>
#include <string>

#include "eventlog/DecodeInput.h"
#include "eventlog/EventTexts.h"

namespace EventLog {

struct TDecodedEvent {
  std::string Date;
  std::string Time;
  std::string Event;
  std::string Range;
  std::string Detail;
  std::string Source;
  // The record referred to data the reading does not hold (a zone type beyond
  // the zone-type area); its four texts are left empty and Problem says why.
  bool Malformed = false;
  std::string Problem;
};

// Turns raw events of one reading into texts, by the decoding of its family:
// 1 and 3 share one, 5 and 2 have their own; other families give no texts.
class TEventDecoder {
 public:
  explicit TEventDecoder(const TDecodeInput& input) : input_(input), texts_(input) {}

  TDecodedEvent Decode(const TRawRecord& raw) const;
  const TEventTexts& Texts() const { return texts_; }

 private:
  const TDecodeInput& input_;
  TEventTexts texts_;
};

// The event at `index` of the input's events.
TDecodedEvent DecodeEvent(const TDecodeInput& input, std::size_t index);

}  // namespace EventLog
