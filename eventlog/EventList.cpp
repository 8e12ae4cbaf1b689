#include "eventlog/EventList.h"

#include "eventlog/EventDateTime.h"
#include "eventlog/EventDecoder.h"

namespace EventLog {

namespace {

TEventRow RowOf(const TNumberedRecord& record, TDecodedEvent&& decoded) {
  TEventRow row;
  row.Number = record.Number;
  row.Code = static_cast<std::uint16_t>(record.Raw[0] | (record.Raw[1] << 8));
  row.Date = std::move(decoded.Date);
  row.Time = std::move(decoded.Time);
  row.Event = std::move(decoded.Event);
  row.Range = std::move(decoded.Range);
  row.Detail = std::move(decoded.Detail);
  row.Source = std::move(decoded.Source);
  return row;
}

}  // namespace

TEventListFill TEventList::Fill(const TDecodeInput& input, int currentYear, const TProgress& progress) {
  TEventListFill fill;
  const TEventDecoder decoder(input);
  const size_t count = input.Events.size();
  fill.Rows.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const TNumberedRecord& record = input.Events[i];
    TDecodedEvent decoded = decoder.Decode(record.Raw);
    if (decoded.Malformed) fill.MalformedEvents.push_back(record.Number);
    if (!TEventDateTime::IsPlausibleDate(decoded.Date, currentYear) || !TEventDateTime::IsValidTime(decoded.Time))
      fill.WarningMessage = kInvalidDateMessage;
    fill.Rows.push_back(RowOf(record, std::move(decoded)));
    if (progress && i % 10 == 0) progress(static_cast<int>(i * 50 / count + 50));
  }
  if (progress) progress(100);
  return fill;
}

}  // namespace EventLog
