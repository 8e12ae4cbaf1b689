#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace EventLog {

// The kinds the timeline stacks: every event falls into exactly one of them.
enum class TEventKind : std::uint8_t { Alarm, Trouble, Arming, Service };

inline constexpr std::array<TEventKind, 4> kEventKinds{TEventKind::Alarm, TEventKind::Trouble, TEventKind::Arming,
                                                       TEventKind::Service};

// The kind of a decoded event from its code. The high byte is the group: its high digit
// tells a new event (1) from a restoral (3), its low digit the class (1 alarm, 3 trouble,
// 4 arming and disarming). Restorals of alarms and troubles, tests, registrations and
// unknown codes count as service, so an alarm and its restoral are not counted twice.
TEventKind EventKindOf(std::uint16_t code);

// "Тревоги", "Неисправности", "Постановка/снятие", "Служебные".
std::string_view EventKindCaption(TEventKind kind);

}  // namespace EventLog
