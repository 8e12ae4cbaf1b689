// Decoding of family 2: the texts are the program's own, not catalogue messages.
#include "eventlog/DecodingConditions.h"
#include "eventlog/DecodingTables.h"

namespace EventLog {

namespace {

using namespace cells;
using namespace conditions;

// Formats the value with the pattern "#%0003d" through TEventTexts::Format, which takes its
// arguments as a list of long long; SourceE2 and SourceA2 append the result after a device text.
std::string Number3(unsigned value) { return TEventTexts::Format("#%0003d", {static_cast<long long>(value)}); }

// A device carried in the record: its type and its number.
std::string SourceE2(const TDecodeScope& s) {
  // The device type text comes from byte 9 and the number from byte 3 of the record.
  return TEventTexts::DeviceTypeText(s.Fields.B9()) + Number3(s.Fields.B3());
}

// A registered device of the panel, by address.
std::string SourceA2(const TDecodeScope& s) {
  // The device text is looked up by byte 2, and the number shown is byte 2 plus one, so address 0
  // appears as number 1.
  return s.Texts.DeviceText(s.Fields.B2()) + Number3(s.Fields.B2() + 1u);
}

// A code or key: the owner kind in the high nibble, the number in the low one.
std::string SourceK2(const TDecodeScope& s) {
  // Byte 4 is split in two: for 0x25 the owner kind is 2 and the number is 5. The number uses its
  // own pattern, not Number3.
  return TEventTexts::CodeOwnerText(s.Fields.B4() >> 4) +
         TEventTexts::Format("#%002d", {static_cast<long long>(s.Fields.B4() & 0x0F)});
}

// An input of the panel itself; input 3 is the SOS button.
std::string SourceP2(const TDecodeScope& s) {
  if (s.Fields.B4() == 3) return "SOS";
  // Every other value of byte 4, 0 included, is printed as a numbered panel input.
  return TEventTexts::Format("ППК/%002d", {static_cast<long long>(s.Fields.B4())});
}

// The result is empty unless byte 4 is zero, so the source of code 0x1110 names the carried device
// only in that case.
std::string E2WhenNoZone(const TDecodeScope& s) { return s.Fields.B4() == 0 ? SourceE2(s) : std::string(); }
// P2OrE2 and E2OrP2 both choose the panel input when byte 9 is zero and the carried device
// otherwise; they differ only in how the test is written.
std::string P2OrE2(const TDecodeScope& s) { return s.Fields.B9() == 0 ? SourceP2(s) : SourceE2(s); }
std::string E2OrP2(const TDecodeScope& s) { return s.Fields.B9() != 0 ? SourceE2(s) : SourceP2(s); }
// Reads the event text through the reference held in the scope. Decode applies a row's event
// before its detail, so this returns the event that the same row has just chosen.
std::string SameAsEvent(const TDecodeScope& s) { return s.Event; }

std::string User(const TDecodeScope& s) {
  return TEventTexts::Format("Пользователь %0003d", {static_cast<long long>(s.Fields.W2())});
}

// The zone type is looked up by word 7. Only types 0 and 4 get a text; any other type gives an
// empty event. A zone type beyond the zone-type area ends with TEventDecoder marking the record as
// malformed.
std::string ZoneAlarm(const TDecodeScope& s) {
  switch (s.Texts.ZoneType(s.Fields.W7())) {
    case 0: return "Тревога";
    case 4: return "Нарушение";
    default: return {};
  }
}

// Uses the same lookup as ZoneAlarm. Types 2 and 3 share the fire-test text, and any type other
// than 0, 2 and 3 gives an empty text.
std::string ZoneTest(const TDecodeScope& s) {
  switch (s.Texts.ZoneType(s.Fields.W7())) {
    case 0: return "Тестовая тревога";
    case 2:
    case 3: return "Тестовый пожар";
    default: return {};
  }
}

// Any nonzero byte 9 selects the battery-compartment text.
std::string TamperDetail(const TDecodeScope& s) { return s.Fields.B9() != 0 ? "Вскрытие отсека АКБ" : "Вскрытие"; }

// Byte 9 values 0, 1 and 2 have their own texts; larger values fall back to the unknown text.
std::string FirmwareSource(const TDecodeScope& s) {
  switch (s.Fields.B9()) {
    case 0: return "ППК";
    case 1: return "Встроенных модулей";
    case 2: return "Радиоустройств";
    default: return "Неизвестно";
  }
}

// Only bit 7 of byte 4 matters: when set it gives the short-circuit text, when clear the
// open-circuit text.
std::string CircuitDetail(const TDecodeScope& s) { return (s.Fields.B4() & 0x80) ? "КЗ" : "Обрыв цепи"; }

// The second number is the short-circuit bit left in place (0 or 128), as the panel's
// own software prints it.
std::string CircuitSource(const TDecodeScope& s) {
  // For byte 2 = 4 and byte 4 = 0x85, the two numbers are 5 and 128, written after the device text
  // of address 4.
  return s.Texts.DeviceText(s.Fields.B2()) +
         TEventTexts::Format("#%0003d/%002d", {static_cast<long long>(s.Fields.B2() + 1),
                                               static_cast<long long>(s.Fields.B4() & 0x80)});
}

std::string CircuitRestoredSource(const TDecodeScope& s) {
  // The layout matches CircuitSource, but the second number is byte 9 plus one, so byte 9 = 0
  // prints 1.
  return s.Texts.DeviceText(s.Fields.B2()) +
         TEventTexts::Format("#%0003d/%002d", {static_cast<long long>(s.Fields.B2() + 1),
                                               static_cast<long long>(s.Fields.B9() + 1)});
}

// The device kind registered at the address in byte 2 decides: kind 352 gives the battery texts of
// PowerFault and PowerRestored, and any other kind gives the general power texts.
bool BatteryPowered(const TDecodeScope& s) { return s.Texts.DeviceKindOf(s.Fields.B2()) == 352; }
std::string PowerFault(const TDecodeScope& s) { return BatteryPowered(s) ? "Неисправность АКБ" : "Неисправность питания"; }
std::string PowerRestored(const TDecodeScope& s) {
  return BatteryPowered(s) ? "Восстановление АКБ" : "Восстановление питания";
}

// This test reads byte 9 of the record itself, which must equal 226, rather than the registered
// device kind.
bool SounderWithBattery(const TDecodeScope& s) { return s.Fields.B9() == 226; }
std::string DevicePowerFault(const TDecodeScope& s) {
  return SounderWithBattery(s) ? "Неисправность АКБ" : "Неисправность питания";
}
std::string DevicePowerRestored(const TDecodeScope& s) {
  return SounderWithBattery(s) ? "Восстановление АКБ" : "Восстановление питания";
}

// Byte 9 values 3, 5 and 7 have their own texts; every other value, 0 included, gives the general
// fault text.
std::string ModuleFault(const TDecodeScope& s) {
  switch (s.Fields.B9()) {
    case 3: return "Нет SIM";
    case 5: return "Нет PIN";
    case 7: return "Нет РК";
    default: return "Неисправность";
  }
}

// The restore texts mirror ModuleFault for 3, 5 and 7. Other values print byte 9 itself, so 9
// gives the general restore text followed by 9.
std::string ModuleRestored(const TDecodeScope& s) {
  switch (s.Fields.B9()) {
    case 3: return "Установка SIM";
    case 5: return "Ввод PIN";
    case 7: return "Восстановление РК";
    default: return TEventTexts::Format("Восстановление неисправности %d", {static_cast<long long>(s.Fields.B9())});
  }
}

// Used only for code 0x1353. When it holds, the row sets the range to the informational text;
// otherwise the group's default range stays.
bool NoPinCode(const TDecodeScope& s) { return s.Fields.B9() == 5; }

// The number comes from word 5, which is bytes 5 and 6, and shares byte 5 with word 4.
std::string UndeliveredSource(const TDecodeScope& s) {
  return TEventTexts::Format("#%00004d", {static_cast<long long>(s.Fields.W5())});
}

// Byte 9 values 0 and 1 have texts; larger values leave the detail empty.
std::string TamperRestoredDetail(const TDecodeScope& s) {
  switch (s.Fields.B9()) {
    case 0: return "Восстановление вскрытия";
    case 1: return "Восстановление отсека АКБ";
    default: return {};
  }
}

std::string MainsRestoredDetail(const TDecodeScope& s) {
  return s.Fields.B9() != 0 ? "Восстановление сети(220В)" : "Восстановление питания";
}

// The number printed after the fixed text is word 2 (bytes 2 and 3); Deleted below prints it the
// same way.
std::string Registered(const TDecodeScope& s) {
  return TEventTexts::Format("Зарегистрирован %0003d", {static_cast<long long>(s.Fields.W2())});
}

std::string Deleted(const TDecodeScope& s) {
  return TEventTexts::Format("Удален %0003d", {static_cast<long long>(s.Fields.W2())});
}

// The device text is looked up by word 4, while the number shown is byte 2 plus one.
std::string RadioDeviceSource(const TDecodeScope& s) {
  return s.Texts.DeviceText(s.Fields.W4()) + Number3(s.Fields.B2() + 1u);
}

// These cells are reused across rows. Each Rule cell stores a plain function pointer, so the rows
// can stay constexpr.
constexpr TTextCell E2 = Rule(SourceE2);
constexpr TTextCell A2 = Rule(SourceA2);
constexpr TTextCell K2 = Rule(SourceK2);
constexpr TTextCell UserW2 = Rule(User);
constexpr TTextCell Info = Text("Информационное");
constexpr TTextCell System = Text("Система");
constexpr TTextCell Panel = Text("ППК");

// Part() shows the partition of word 7. Row 0x1130 sets its detail to the zone-alarm event it has
// just chosen.
constexpr TDecodingRow kGroup11[] = {
    {0x1110, 0x1110, nullptr, Text("Пожар"), Part(), Text("Пожар"), Rule(E2WhenNoZone)},
    {0x1118, 0x1118, nullptr, Text("Внимание"), Part(), Text("Внимание"), E2},
    {0x1130, 0x1130, nullptr, Rule(ZoneAlarm), Part(), Rule(SameAsEvent), Rule(P2OrE2)},
};

// Rows that share a code are tried from the top, so the conditioned rows must come before the
// conditionless fallback. For 0x1311, a nonzero word 7 gives the partition and carried device;
// otherwise a nonzero byte 2 gives the registered device; otherwise the panel. For 0x1344 with
// byte 3 other than 0xFF, all four texts are emptied, group defaults included.
constexpr TDecodingRow kGroup13[] = {
    {0x1300, 0x1300, nullptr, Keep, Keep, Rule(TamperDetail), Panel},
    {0x1301, 0x1301, B9Set, Info, Keep, Text("Нет сети 220В"), Panel},
    {0x1301, 0x1301, nullptr, Keep, Keep, Text("Неисправность питания"), Panel},
    {0x1302, 0x1302, nullptr, Keep, Keep, Text("Разряд АКБ"), Panel},
    {0x1306, 0x1306, nullptr, Info, Keep, Text("Смена ПО"), Rule(FirmwareSource)},
    {0x1309, 0x1309, nullptr, Keep, Keep, Text("Неисправность АКБ"), Panel},
    {0x1311, 0x1311, W7Set, Info, Part(), Text("Нет АКБ"), E2},
    {0x1311, 0x1311, B2Set, Info, Keep, Text("Нет АКБ"), A2},
    {0x1311, 0x1311, nullptr, Info, Keep, Text("Нет АКБ"), Panel},
    {0x1313, 0x1313, nullptr, Info, Keep, Text("Восстановление настроек"), Panel},
    {0x1324, 0x1324, nullptr, Info, Part(), Rule(CircuitDetail), Rule(CircuitSource)},
    {0x1337, 0x1337, nullptr, Keep, Keep, Rule(PowerFault), A2},
    {0x1338, 0x1338, W7Set, Keep, Part(), Text("Разряд АКБ"), E2},
    {0x1338, 0x1338, nullptr, Keep, Keep, Text("Разряд АКБ"), A2},
    {0x1341, 0x1341, nullptr, Keep, Keep, Text("Вскрытие"), A2},
    {0x1342, 0x1342, B3All, Info, Keep, Text("Нет сети 220В"), A2},
    {0x1342, 0x1342, nullptr, Info, Part(), Text("Нет сети 220В"), E2},
    {0x1344, 0x1344, B3All, Keep, Keep, Text("Блокирование РК"), A2},
    {0x1344, 0x1344, nullptr, None, None, None, None},
    {0x1353, 0x1353, NoPinCode, Info, Keep, Rule(ModuleFault), A2},
    {0x1353, 0x1353, nullptr, Keep, Keep, Rule(ModuleFault), A2},
    {0x1354, 0x1354, nullptr, Info, Keep, Text("Событие не доставлено"), Rule(UndeliveredSource)},
    {0x1370, 0x1370, nullptr, Keep, Part(), Rule(SameAsEvent), Rule(E2OrP2)},
    {0x1380, 0x1380, nullptr, Keep, Part(), Text("Неисправность общая"), E2},
    {0x1381, 0x1381, nullptr, Keep, Part(), Text("Нет связи"), E2},
    {0x1382, 0x1382, nullptr, Keep, Keep, Text("Нет связи"), A2},
    {0x1383, 0x1383, nullptr, Keep, Part(), Text("Вскрытие"), E2},
    {0x1384, 0x1384, nullptr, Keep, Part(), Rule(DevicePowerFault), E2},
};

// Group 0x14 sets no defaults, so a code here without a row leaves all four texts empty. The
// listed rows show the user number from word 2 and the code owner from byte 4.
constexpr TDecodingRow kGroup14[] = {
    {0x1402, 0x1402, nullptr, Text("Снят"), Part(), UserW2, K2},
    {0x1421, 0x1421, nullptr, Info, System, Text("Попытка доступа"), Text("Подбор пароля")},
    {0x1431, 0x1431, nullptr, Info, System, Rule(Registered), K2},
    {0x1463, 0x1463, nullptr, Text("Перевзят"), Part(), UserW2, K2},
};

// The range row 0x1500 to 0x15FF must stay last: FindRow takes the first match, so placed earlier
// it would hide 0x1531 and 0x1532. Other codes in the group get an empty detail and the
// radio-device source.
constexpr TDecodingRow kGroup15[] = {
    {0x1531, 0x1531, nullptr, Info, System, Text("Зарегистрирован новый"), Rule(RadioDeviceSource)},
    {0x1532, 0x1532, nullptr, Info, System, Text("Удален"), Rule(RadioDeviceSource)},
    {0x1500, 0x15FF, nullptr, Info, System, None, Rule(RadioDeviceSource)},
};

// The group's defaults supply the informational event and the system range, so the rows here
// mostly set detail and source.
constexpr TDecodingRow kGroup16[] = {
    {0x1604, 0x1604, nullptr, Keep, Part(), Rule(ZoneTest), E2},
    {0x1625, 0x1625, nullptr, Keep, Keep, Text("Изменение"), Text("Дата/Время")},
    {0x1627, 0x1627, nullptr, Keep, Keep, Text("Вход инженера"), Panel},
    {0x1628, 0x1628, nullptr, Keep, Keep, Text("Выход инженера"), Panel},
};

// Source cells marked Keep show the group's default panel text. The range row 0x3343 to 0x3344
// comes after the two byte-3 rows; when byte 3 is not 0xFF, it empties event, range and detail
// while keeping the panel source.
constexpr TDecodingRow kGroup33[] = {
    {0x3300, 0x3300, nullptr, Keep, Keep, Rule(TamperRestoredDetail), Keep},
    {0x3301, 0x3301, nullptr, Keep, Keep, Rule(MainsRestoredDetail), Keep},
    {0x3302, 0x3302, nullptr, Keep, Keep, Text("Восстановление заряда АКБ"), Keep},
    {0x3308, 0x3308, nullptr, Keep, Keep, Text("Включение питания"), Keep},
    {0x3309, 0x3309, nullptr, Keep, Keep, Text("Восстановление АКБ"), Keep},
    {0x3311, 0x3311, W7Set, Keep, Part(), Text("Установка АКБ"), E2},
    {0x3311, 0x3311, B2Set, Keep, Keep, Text("Установка АКБ"), A2},
    {0x3311, 0x3311, nullptr, Keep, Keep, Text("Установка АКБ"), Keep},
    {0x3324, 0x3324, nullptr, Keep, Part(), Text("Восстановление цепи"), Rule(CircuitRestoredSource)},
    {0x3337, 0x3337, nullptr, Keep, Keep, Rule(PowerRestored), A2},
    {0x3338, 0x3338, W7Set, Keep, Part(), Text("Восстановление заряда"), E2},
    {0x3338, 0x3338, nullptr, Keep, Keep, Text("Восстановление заряда"), A2},
    {0x3341, 0x3341, nullptr, Keep, Keep, Text("Восстановление вскрытия"), A2},
    {0x3342, 0x3342, B3All, Keep, Keep, Text("Восстановление сети (220В)"), A2},
    {0x3342, 0x3342, nullptr, Keep, Part(), Text("Восстановление питания"), E2},
    {0x3343, 0x3343, B3All, Keep, Keep, Text("Восстановление синхронизации"), A2},
    {0x3344, 0x3344, B3All, Keep, Keep, Text("Восстановление РК"), A2},
    {0x3343, 0x3344, nullptr, None, None, None, Keep},
    {0x3353, 0x3353, nullptr, Keep, Keep, Rule(ModuleRestored), A2},
    {0x3370, 0x3370, nullptr, Keep, Part(), Text("Восстановление"), Rule(E2OrP2)},
    {0x3380, 0x3380, nullptr, Keep, Part(), Text("Восстановление общее"), E2},
    {0x3381, 0x3381, nullptr, Keep, Part(), Text("Восстановление связи"), E2},
    {0x3382, 0x3382, nullptr, Keep, Keep, Text("Восстановление связи"), A2},
    {0x3383, 0x3383, nullptr, Keep, Part(), Text("Восстановление вскрытия"), E2},
    {0x3384, 0x3384, nullptr, Keep, Part(), Rule(DevicePowerRestored), E2},
};

// As in group 0x14, the rows show the user from word 2 and the code from byte 4, and the group
// sets no defaults.
constexpr TDecodingRow kGroup34[] = {
    {0x3402, 0x3402, nullptr, Text("Взят"), Part(), UserW2, K2},
    {0x3403, 0x3403, nullptr, Text("Взят автоматически"), Part(), Text("Автовзятие"), None},
    {0x3431, 0x3431, nullptr, Info, System, Rule(Deleted), K2},
    {0x3456, 0x3456, nullptr, Text("Взят #"), Part(), UserW2, K2},
};

// Group numbers match the high byte of the code, which is byte 1 of the record. Decode applies the
// three default cells before any row is looked up; records of an unlisted group get no texts.
constexpr TDecodingGroup kGroups[] = {
    {0x11, Keep, Keep, Keep, kGroup11},
    {0x13, Text("Неисправность"), System, Keep, kGroup13},
    {0x14, Keep, Keep, Keep, kGroup14},
    {0x15, Keep, Keep, Keep, kGroup15},
    {0x16, Info, System, Keep, kGroup16},
    {0x33, Info, System, Panel, kGroup33},
    {0x34, Keep, Keep, Keep, kGroup34},
};

// The span points at kGroups, which has static storage, so the reference returned below stays
// valid for the whole run.
constexpr TDecodingTable kTable{kGroups};

}  // namespace

const TDecodingTable& DecodingC() { return kTable; }

}  // namespace EventLog
