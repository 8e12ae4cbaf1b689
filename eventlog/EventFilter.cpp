/*
 * Builds the SQL query behind the event list's filter from the user's choices, passing each value
 * as a parameter in the order of its placeholder. Build uses a single item's condition, or joins
 * every checked item with "and"; each item condition comes from SourceCondition,
 * PartitionCondition, PeriodCondition or TypeCondition. Only families 1, 3 and 5 have filters, and
 * family 5 uses its own message numbers and type table. Items, PageOf and TypeCaptions supply the
 * filter form.
 */
#include "eventlog/EventFilter.h"

#include <algorithm>
#include <cstdio>

#include "eventlog/EventTexts.h"

namespace EventLog {

namespace {

// The condition is placed between these two strings, so it must be a complete boolean expression.
constexpr const char* kSelect = "select * from CurrentLog where\n";
constexpr const char* kOrder = "\norder by mesDate, mesTime, mesCode";
// Marks a family and item that have no page; PageOf also returns it for indexes out of range.
constexpr int kNoPage = -1;

// Pages by family (0 to 5) and item (0 to 4).
constexpr int kPages[6][5] = {
    {kNoPage, kNoPage, kNoPage, kNoPage, kNoPage}, {5, 2, 1, 6, kNoPage}, {0, 1, 2, 3, 4},
    {5, 2, 1, 6, kNoPage},                         {kNoPage, kNoPage, kNoPage, kNoPage, kNoPage},
    {5, 7, 1, 8, kNoPage},
};

bool IsObjectFamily(int family) { return family == 5; }
bool HasFilters(int family) { return family == 1 || family == 3 || family == 5; }

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
  // A byte of the form 10xxxxxx continues a character, so each step passes one lead byte and its
  // continuation bytes. A text of two-byte characters cut to 3 characters keeps 6 bytes; a shorter
  // text is returned whole.
  size_t end = 0;
  for (size_t characters = 0; end < text.size() && characters < count; ++characters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

std::string Like(const char* column, std::string pattern, std::vector<std::string>& parameters) {
  // The pattern goes in as a parameter, so the pushes must follow the order of the "?" marks in
  // the final SQL.
  parameters.push_back(std::move(pattern));
  return std::string(column) + " like ?";
}

// One event type: a column that begins with a message, and for some types a second
// column that begins with (the first characters of) another message.
struct TTypeClause {
  const char* Column;
  int Message;
  const char* ExtraColumn = nullptr;
  int ExtraMessage = 0;
  size_t ExtraCharacters = 0;  // 0: the whole message
};

// Indexed in the same order as kCaptionsA. The two entries with a second column also require
// mesSource to begin with the first 3 characters of message 198; kTypesB uses 244 there.
constexpr TTypeClause kTypesA[TFilterChoice::kTypeCount] = {
    {"mesEvent", 226},  {"mesEvent", 218},  {"mesEvent", 214},  {"mesEvent", 216},
    {"mesDetail", 207}, {"mesDetail", 208}, {"mesDetail", 211}, {"mesDetail", 209},
    {"mesEvent", 201, "mesSource", 198, 3},
    {"mesDetail", 191}, {"mesDetail", 193}, {"mesDetail", 195}, {"mesDetail", 197},
    {"mesEvent", 187, "mesSource", 198, 3},
    {"mesEvent", 215},  {"mesDetail", 233}, {"mesDetail", 217},
};

// The first fourteen entries match kTypesA apart from that source message. The last three also
// test mesRange, where a count of 0 uses the whole message.
constexpr TTypeClause kTypesB[TFilterChoice::kTypeCount] = {
    {"mesEvent", 226},  {"mesEvent", 218},  {"mesEvent", 214},  {"mesEvent", 216},
    {"mesDetail", 207}, {"mesDetail", 208}, {"mesDetail", 211}, {"mesDetail", 209},
    {"mesEvent", 201, "mesSource", 244, 3},
    {"mesDetail", 191}, {"mesDetail", 193}, {"mesDetail", 195}, {"mesDetail", 197},
    {"mesEvent", 187, "mesSource", 244, 3},
    {"mesEvent", 249, "mesRange", 251, 6},
    {"mesDetail", 256, "mesRange", 255, 0},
    {"mesDetail", 254, "mesRange", 253, 0},
};

constexpr std::array<const char*, TFilterChoice::kTypeCount> kCaptionsA = {
    "взятие", "снятие", "тревога", "пожар", "неисправность питания", "вскрытие", "блокировка РК", "нет связи",
    "неисправность общая (РПД)", "восстановление питания", "восстановление вскрытия", "восстановление РК",
    "восстановление связи", "восстановление неисправности (РПД)", "внимание!", "тест пожар", "авария",
};

// Differs from kCaptionsA only in the last three captions, which match the last three entries of
// kTypesB.
constexpr std::array<const char*, TFilterChoice::kTypeCount> kCaptionsB = {
    "взятие", "снятие", "тревога", "пожар", "неисправность питания", "вскрытие", "блокировка РК", "нет связи",
    "неисправность общая (РПД)", "восстановление питания", "восстановление вскрытия", "восстановление РК",
    "восстановление связи", "восстановление неисправности (РПД)", "принял по коду", "включен в обслуживание",
    "исключен из обслуживания",
};

std::string TypeClause(const TTypeClause& type, std::vector<std::string>& parameters) {
  // The trailing "%" turns each message into a prefix match.
  std::string clause = Like(type.Column, TEventTexts::Message(type.Message) + "%", parameters);
  if (!type.ExtraColumn) return clause;
  std::string extra = TEventTexts::Message(type.ExtraMessage);
  if (type.ExtraCharacters) extra = FirstCharacters(extra, type.ExtraCharacters);
  return clause + " and " + Like(type.ExtraColumn, extra + "%", parameters);
}

// A receiver or transmitter text: the numbered one, or with "Все" every one
// whose text begins like the message.
std::string DevicePattern(int message, int index) {
  const std::string text = TEventTexts::Message(message);
  // A positive index formats the message with that number for an exact match; 0 or less matches
  // every text that begins with the message's first 3 characters.
  if (index > 0) return TEventTexts::Format(text, {static_cast<long long>(index)});
  return FirstCharacters(text, 3) + "%";
}

std::string IsoDate(const TCalendarDate& date) {
  char text[16];
  // Uses the stored date form, so "between" compares the texts in date order.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

}  // namespace

std::vector<TFilterItem> TEventFilter::Items(int family) {
  if (!HasFilters(family)) return {};
  // The caption of item 1 depends on whether the family is 5.
  const int captions[] = {310, IsObjectFamily(family) ? 312 : 311, 313, 314};
  std::vector<TFilterItem> items;
  for (int item = 0; item < TFilterChoice::kItemCount; ++item) items.push_back({captions[item], PageOf(family, item)});
  return items;
}

int TEventFilter::PageOf(int family, int item) {
  // Families outside 0 to 5 and items outside 0 to 4 get no page.
  if (family < 0 || family > 5 || item < 0 || item > 4) return kNoPage;
  return kPages[family][item];
}

const std::array<const char*, TFilterChoice::kTypeCount>& TEventFilter::TypeCaptions(int family) {
  return IsObjectFamily(family) ? kCaptionsB : kCaptionsA;
}

std::vector<std::string> TEventFilter::PartitionChoices(const TEventTexts& texts, size_t nameCount) {
  std::vector<std::string> choices;
  for (size_t n = 0; n < nameCount; ++n) {
    // Names with an empty text are left out, and message 362 is added last in every case.
    std::string text = texts.PartitionText(static_cast<unsigned>(n));
    if (!text.empty()) choices.push_back(std::move(text));
  }
  choices.push_back(TEventTexts::Message(362));
  return choices;
}

bool TEventFilter::CorrectPeriod(TFilterChoice& choice) {
  // Returns true only when the start was after the end and has been moved to the end, so the
  // caller knows the dates changed; equal dates are left alone.
  if (choice.PeriodStart <= choice.PeriodEnd) return false;
  choice.PeriodStart = choice.PeriodEnd;
  return true;
}

std::optional<TEventQuery> TEventFilter::Build(const TFilterChoice& choice) {
  if (!HasFilters(choice.Family)) return std::nullopt;
  // Two or more checked items are combined. With one or none checked, the first item that is
  // checked or focused is used alone, so a focused item placed before the checked one wins. With
  // nothing checked and nothing focused there is no query.
  const auto checkedCount = std::count(choice.Checked.begin(), choice.Checked.end(), true);
  if (checkedCount > 1) return Nested(choice);
  for (int item = 0; item < TFilterChoice::kItemCount; ++item)
    if (choice.Checked[item] || choice.FocusedItem == item) return Single(choice, item);
  return std::nullopt;
}

TEventQuery TEventFilter::Single(const TFilterChoice& choice, int item) {
  TEventQuery query;
  query.Sql = kSelect + ItemCondition(choice, item, false, query.Parameters) + kOrder;
  return query;
}

TEventQuery TEventFilter::Nested(const TFilterChoice& choice) {
  TEventQuery query;
  query.Sql = kSelect;
  for (int item = 0; item < TFilterChoice::kItemCount; ++item)
    if (choice.Checked[item]) query.Sql += "(\n" + ItemCondition(choice, item, true, query.Parameters) + "\n) and\n";
  query.Sql += std::string("true") + kOrder;
  return query;
}

std::string TEventFilter::ItemCondition(const TFilterChoice& choice, int item, bool nested,
                                        std::vector<std::string>& parameters) {
  switch (item) {
    case 0: return SourceCondition(choice, parameters);
    // Inside a combined filter the object page of family 5 restricts nothing.
    case 1: return nested && IsObjectFamily(choice.Family) ? "true" : PartitionCondition(choice, parameters);
    case 2: return PeriodCondition(choice, parameters);
    // Every item past 2 builds the type condition.
    default: return TypeCondition(choice, parameters);
  }
}

std::string TEventFilter::SourceCondition(const TFilterChoice& choice, std::vector<std::string>& parameters) {
  const bool objects = IsObjectFamily(choice.Family);
  // Only the first selected choice counts, in the order Panel, Rpu, Rpd, Gsm, Tel. With none
  // selected the result is "false", which matches nothing.
  if (choice.Panel) {
    parameters.push_back(TEventTexts::Message(190));
    return "mesRange = ?";
  }
  if (choice.Rpu) {
    const std::string pattern = DevicePattern(objects ? 241 : 169, choice.RpuIndex);
    // The pattern is pushed twice because it fills two placeholders.
    return Like("mesRange", pattern, parameters) + " or " + Like("mesSource", pattern, parameters);
  }
  if (choice.Rpd) return Like("mesSource", DevicePattern(objects ? 244 : 198, choice.RpdIndex), parameters);
  if (choice.Gsm) return Like("mesSource", TEventTexts::Message(170), parameters);
  if (choice.Tel) return Like("mesSource", TEventTexts::Message(171), parameters);
  return "false";
}

std::string TEventFilter::PartitionCondition(const TFilterChoice& choice, std::vector<std::string>& parameters) {
  // Requires an exact match between the range text and the chosen name.
  parameters.push_back(choice.PartitionName);
  return "mesRange = ?";
}

std::string TEventFilter::PeriodCondition(const TFilterChoice& choice, std::vector<std::string>& parameters) {
  parameters.push_back(IsoDate(choice.PeriodStart));
  parameters.push_back(IsoDate(choice.PeriodEnd));
  // SQL's between includes both ends, so events dated on the end day are selected.
  return "mesDate between ? and ?";
}

std::string TEventFilter::TypeCondition(const TFilterChoice& choice, std::vector<std::string>& parameters) {
  const TTypeClause* types = IsObjectFamily(choice.Family) ? kTypesB : kTypesA;
  std::string condition;
  for (int type = 0; type < TFilterChoice::kTypeCount; ++type)
    if (choice.Types[type]) condition += TypeClause(types[type], parameters) + " or\n";
  return condition + "false";
}

}  // namespace EventLog
