/*
 * Turns bytes of a raw event record into display text and guards access to the reading's area
 * slots; date and time share one helper that prints three chosen bytes as hex pairs.
 */
#include "eventlog/EventLogReading.h"

#include <cstdio>

namespace EventLog {

namespace {

std::string ThreeBytes(const EventElement& event, int first, int second, int third, char separator) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%c%02X%c%02X", event.Raw[first], separator, event.Raw[second],
                separator, event.Raw[third]);
  return text;
}

}  // namespace

const TSarvoTable* TEventLogReading::AreaAt(int slot) const {
  if (slot < 0 || slot >= Area::kCount || !Areas[static_cast<std::size_t>(slot)]) return nullptr;
  return &*Areas[static_cast<std::size_t>(slot)];
}

std::string TEventLogReading::DateText(const EventElement& event, char separator) {
  return ThreeBytes(event, 13, 14, 15, separator);
}

std::string TEventLogReading::TimeText(const EventElement& event, char separator) {
  // Bytes are taken from hour down to second, so 07, 59, 23 at offsets 10 to 12 give "23:59:07".
  return ThreeBytes(event, 12, 11, 10, separator);
}

std::string TEventLogReading::CodeText(const EventElement& event) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", event.Code());
  return text;
}

}  // namespace EventLog
