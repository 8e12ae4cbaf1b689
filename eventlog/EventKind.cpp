/*
 * Sorts each event code into one of the four timeline kinds by splitting the code's high byte into
 * two hex digits, and gives each kind its caption.
 */
#include "eventlog/EventKind.h"

namespace EventLog {

TEventKind EventKindOf(std::uint16_t code) {
  const unsigned group = code >> 8;
  const unsigned qualifier = group >> 4;
  const unsigned eventClass = group & 0x0F;
  // Arming is tested first, so new events and restorals of class 4 both count as arming. For
  // example, code 0x3412 has group 0x34, qualifier 3 and class 4.
  if (eventClass == 4 && (qualifier == 1 || qualifier == 3)) return TEventKind::Arming;
  if (qualifier != 1) return TEventKind::Service;
  if (eventClass == 1) return TEventKind::Alarm;
  if (eventClass == 3) return TEventKind::Trouble;
  return TEventKind::Service;
}

std::string_view EventKindCaption(TEventKind kind) {
  switch (kind) {
    case TEventKind::Alarm: return "Тревоги";
    case TEventKind::Trouble: return "Неисправности";
    case TEventKind::Arming: return "Постановка/снятие";
    case TEventKind::Service: return "Служебные";
  }
  return {};
}

}  // namespace EventLog
