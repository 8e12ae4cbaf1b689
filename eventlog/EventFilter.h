#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "eventlog/EventQuery.h"

namespace EventLog {

class TEventTexts;

struct TCalendarDate {
  int Year = 2000;
  int Month = 1;
  int Day = 1;
  auto operator<=>(const TCalendarDate&) const = default;
};

// What the filter dialog holds when "Применить" is pressed.
struct TFilterChoice {
  static constexpr int kItemCount = 4;
  static constexpr int kTypeCount = 17;

  int Family = 0;
  std::array<bool, kItemCount> Checked{};  // source, partition/object, period, type
  int FocusedItem = -1;
  std::string PartitionName;
  TCalendarDate PeriodStart, PeriodEnd;
  bool Panel = false, Rpu = false, Rpd = false, Gsm = false, Tel = false;
  int RpuIndex = 0;  // 0 "Все", 1 to 4 the receivers
  int RpdIndex = 0;  // 0 "Все", 1 to 192 the transmitters
  std::array<bool, kTypeCount> Types{};
};

// One entry of the dialog's filter list: its caption (a message) and its page.
struct TFilterItem {
  int CaptionMessage = 0;
  int Page = 0;
};

// The queries of the event filters, with every text as a bound parameter.
class TEventFilter {
 public:
  // The filters offered for a family (none outside 1, 3 and 5).
  static std::vector<TFilterItem> Items(int family);
  // The page shown for item `item` of `family`, or -1.
  static int PageOf(int family, int item);
  // Captions of type list A (families 1 and 3) or B (family 5).
  static const std::array<const char*, TFilterChoice::kTypeCount>& TypeCaptions(int family);
  // The partitions the partition filter offers: every non-empty PartitionText(n)
  // for n below `nameCount`, then the system.
  static std::vector<std::string> PartitionChoices(const TEventTexts& texts, size_t nameCount);
  // A period whose start lies after its end starts at its end; true when changed.
  static bool CorrectPeriod(TFilterChoice& choice);

  // The query of the chosen filter, or none when no filter applies.
  static std::optional<TEventQuery> Build(const TFilterChoice& choice);

  // The parts, for the dialog and for tests: each appends its parameters.
  static std::string SourceCondition(const TFilterChoice& choice, std::vector<std::string>& parameters);
  static std::string PartitionCondition(const TFilterChoice& choice, std::vector<std::string>& parameters);
  static std::string PeriodCondition(const TFilterChoice& choice, std::vector<std::string>& parameters);
  static std::string TypeCondition(const TFilterChoice& choice, std::vector<std::string>& parameters);

 private:
  static TEventQuery Single(const TFilterChoice& choice, int item);
  static TEventQuery Nested(const TFilterChoice& choice);
  static std::string ItemCondition(const TFilterChoice& choice, int item, bool nested,
                                   std::vector<std::string>& parameters);
};

}  // namespace EventLog
