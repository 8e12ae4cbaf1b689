/*
 * Turns the decoded event records into list rows and sorts them the way the list's columns do.
 * Fill passes each record through a single decoder. It collects the numbers of malformed events,
 * sets the invalid-date warning at most once in value, and reports progress from 50 to 100. Sort
 * uses the row number for column 0. For other columns it uses the column's text after FoldCase, so
 * rows that differ only in letter case sort together.
 */
#include "eventlog/EventList.h"

#include <algorithm>

#include "eventlog/EventDateTime.h"
#include "eventlog/EventDecoder.h"

namespace EventLog {

namespace {

TEventRow RowOf(const EventElement& record, TDecodedEvent&& decoded) {
  TEventRow row;
  row.Number = record.Number;
  // The code is the first two raw bytes, read little-endian.
  row.Code = static_cast<std::uint16_t>(record.Raw[0] | (record.Raw[1] << 8));
  row.Date = std::move(decoded.Date);
  row.Time = std::move(decoded.Time);
  row.Event = std::move(decoded.Event);
  row.Range = std::move(decoded.Range);
  row.Detail = std::move(decoded.Detail);
  row.Source = std::move(decoded.Source);
  return row;
}

std::string ColumnText(const TEventRow& row, int column) {
  switch (column) {
    case 1: return row.CodeText();
    case 2: return row.DateTimeText();
    case 3: return row.Event;
    case 4: return row.Range;
    case 5: return row.Detail;
    default: return row.Source;
  }
}

}  // namespace

void TEventList::Sort(std::vector<TEventRow>& rows, int column) {
  if (column <= 0) {
    // Column 0 and any negative column sort by event number instead of by text.
    std::stable_sort(rows.begin(), rows.end(), [](const TEventRow& a, const TEventRow& b) { return a.Number < b.Number; });
    return;
  }
  std::vector<std::pair<std::string, TEventRow>> keyed;
  keyed.reserve(rows.size());
  // Each row is moved into a pair with its key, so `rows` holds moved-from rows until the copy
  // back below.
  for (TEventRow& row : rows) keyed.emplace_back(FoldCase(ColumnText(row, column)), std::move(row));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].second);
}

std::string TEventList::FoldCase(const std::string& text) {
  std::string folded = text;
  for (size_t i = 0; i < folded.size(); ++i) {
    auto& c = reinterpret_cast<unsigned char&>(folded[i]);
    if (c >= 'A' && c <= 'Z') {
      // ASCII capitals and small letters differ by exactly 32.
      c = static_cast<unsigned char>(c + 32);
    } else if (i + 1 < folded.size() && (c == 0xD0 || c == 0xD1)) {
      // U+0400..U+047F as two bytes: map the capitals onto the small letters.
      const unsigned codePoint = ((c & 0x1F) << 6) | (static_cast<unsigned char>(folded[i + 1]) & 0x3F);
      // The code point comes from the two-byte UTF-8 form. For example, bytes D0 90 give 0x410,
      // which becomes 0x430 and is written back as D0 B0. Other lead bytes pass through unchanged.
      unsigned lower = codePoint;
      if (codePoint >= 0x410 && codePoint <= 0x42F) lower = codePoint + 0x20;
      else if (codePoint >= 0x400 && codePoint <= 0x40F) lower = codePoint + 0x50;
      folded[i] = static_cast<char>(0xC0 | (lower >> 6));
      folded[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
      // Skipping the continuation byte keeps it from being read as a lead byte.
      ++i;
    }
  }
  return folded;
}

TEventListFill TEventList::Fill(const TDecodeInput& input, int currentYear, const TProgress& progress) {
  TEventListFill fill;
  const TEventDecoder decoder(input);
  const size_t count = input.Events.size();
  fill.Rows.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const EventElement& record = input.Events[i];
    TDecodedEvent decoded = decoder.Decode(record.Raw);
    if (decoded.Malformed) fill.MalformedEvents.push_back(record.Number);
    // One bad date or time is enough to set the warning; later bad rows only set the same value
    // again.
    if (!TEventDateTime::IsPlausibleDate(decoded.Date, currentYear) || !TEventDateTime::IsValidTime(decoded.Time))
      fill.WarningMessage = kInvalidDateMessage;
    fill.Rows.push_back(RowOf(record, std::move(decoded)));
    // Progress is reported on every tenth record. For example, record 20 of 40 gives 20*50/40+50 =
    // 75. The loop only runs when count is nonzero, so the division never divides by zero.
    if (progress && i % 10 == 0) progress(static_cast<int>(i * 50 / count + 50));
  }
  if (progress) progress(100);
  return fill;
}

}  // namespace EventLog
