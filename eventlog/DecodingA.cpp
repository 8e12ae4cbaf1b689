// Decoding of families 1 and 3: every text comes from the message catalogue.
#include "eventlog/DecodingConditions.h"
#include "eventlog/DecodingTables.h"

namespace EventLog {

namespace {

using namespace cells;
using namespace conditions;
using F = TField;

// Wired zone when the key byte is clear, transmitter when the zone byte is.
std::string SourceS1(const TDecodeScope& s) {
  // A zero key byte B3 wins: message 200 with zone B4, even when both are 0. A nonzero B3 with
  // zero B4 gives message 198 with B3. When both are nonzero the cell is empty. For example, B3 =
  // 0 and B4 = 7 uses message 200 with 7.
  if (s.Fields.B3() == 0) return TEventTexts::MessageOf(200, {static_cast<long long>(s.Fields.B4())});
  if (s.Fields.B4() == 0) return TEventTexts::MessageOf(198, {static_cast<long long>(s.Fields.B3())});
  return {};
}

// TM key or code, told apart by bit 5 of b4.
std::string DetailD1(const TDecodeScope& s) {
  // Bit 5 set selects message 219, clear selects 220; B2 is passed as the number in both.
  return TEventTexts::MessageOf(B4Bit5(s) ? 219 : 220, {static_cast<long long>(s.Fields.B2())});
}

std::string ModuleFaultDetail(const TDecodeScope& s) {
  // Rows that call this are limited to B9 values 3, 5 and 7 by KnownModuleFault, so only 7 reaches
  // the default message 204.
  switch (s.Fields.B9()) {
    case 3: return TEventTexts::Message(202);
    case 5: return TEventTexts::Message(203);
    default: return TEventTexts::Message(204);
  }
}

// Selects the row that calls ModuleFaultDetail; any other B9 falls through to the rows after it.
bool KnownModuleFault(const TDecodeScope& s) { return s.Fields.B9() == 3 || s.Fields.B9() == 5 || s.Fields.B9() == 7; }
// Family 1 reports an undelivered telephone message under the module fault codes.
bool UndeliveredMessage(const TDecodeScope& s) { return s.Family == 1 && s.Fields.B2() == 6; }

// W7 is printed as an unsigned short.
std::string MessageNumber(const TDecodeScope& s) {
  return TEventTexts::Format("%hu", {static_cast<unsigned long long>(s.Fields.W7())});
}

// Empty when a zone is named, so the cell shows a transmitter only for events without one.
std::string TransmitterWhenNoZone(const TDecodeScope& s) {
  if (s.Fields.B4() != 0) return {};
  return TEventTexts::MessageOf(198, {static_cast<long long>(s.Fields.B3())});
}

// Bit 5 of B4 chooses between message 339 and 338.
std::string AllDeletedEvent(const TDecodeScope& s) { return TEventTexts::Message(B4Bit5(s) ? 339 : 338); }

// Cells shared by several rows below; Transmitter always formats message 198 with B3 and ignores
// B4.
constexpr TTextCell S1 = Rule(SourceS1);
constexpr TTextCell D1 = Rule(DetailD1);
constexpr TTextCell Transmitter = MOf(198, F::B3);

// Rows are tried in order and the first whose code range and condition match is used. That is why
// the B3Set row for 0x1147 must stay above the unconditional one.
constexpr TDecodingRow kGroup11[] = {
    {0x1110, 0x1110, nullptr, M(216), Part(), MColon(216), S1},
    {0x1118, 0x1118, nullptr, M(215), Part(), MColon(215), S1},
    {0x1121, 0x1121, nullptr, Keep, M(218), MOf(220, F::B2), None},
    {0x1130, 0x1130, nullptr, Keep, Part(), MColon(214), S1},
    {0x1137, 0x1137, nullptr, Keep, Keep, M(208), M(190)},
    {0x1143, 0x1143, nullptr, M(201), Keep, M(209), Dev()},
    {0x1144, 0x1144, nullptr, Keep, Part(), M(208), Transmitter},
    {0x1145, 0x1145, nullptr, Keep, Keep, M(208), Dev()},
    {0x1147, 0x1147, B3Set, Keep, Part(), M(209), Transmitter},
    {0x1147, 0x1147, nullptr, Keep, Keep, M(211), Dev()},
    {0x1148, 0x1148, nullptr, Keep, Part(), M(209), Transmitter},
    {0x1154, 0x1154, nullptr, M(217), Part(), MColon(217), S1},
};

// The three 0x1353–0x1358 rows run from the most specific down. For example, 0x1354 with B9 = 5
// takes the first row and shows message 203. With B9 = 6 in family 1 and B2 = 6, it takes the
// undelivered-message row. Otherwise the last row formats message 205 with B9. The exact 0x1355
// row comes before the range so it wins for that code.
constexpr TDecodingRow kGroup13[] = {
    {0x1300, 0x1300, nullptr, Keep, Keep, M(210), M(190)},
    {0x1301, 0x1301, nullptr, Keep, Keep, M(207), M(190)},
    {0x1302, 0x1302, nullptr, Keep, Keep, M(207), M(192)},
    {0x1311, 0x1311, nullptr, Keep, Keep, M(210), M(194)},
    {0x1313, 0x1313, nullptr, M(213), None, None, None},
    {0x1337, 0x1337, nullptr, Keep, Keep, M(207), Dev()},
    {0x1339, 0x1339, nullptr, Keep, Part(), M(207), Dev()},
    {0x1341, 0x1341, nullptr, Keep, Keep, M(210), Dev()},
    {0x1343, 0x1343, nullptr, Keep, Keep, M(212), Dev()},
    {0x1344, 0x1344, nullptr, Keep, Keep, M(211), Dev()},
    {0x1345, 0x1345, nullptr, Keep, Part(), M(210), Dev()},
    {0x1355, 0x1355, nullptr, Keep, Keep, M(204), Dev()},
    // 0x1353 to 0x1358 without 0x1355, which the row above takes.
    {0x1353, 0x1358, KnownModuleFault, Keep, Keep, Rule(ModuleFaultDetail), Dev()},
    {0x1353, 0x1358, UndeliveredMessage, MOf(205, F::B9), M(171), M(206), Rule(MessageNumber)},
    {0x1353, 0x1358, nullptr, Keep, Keep, MOf(205, F::B9), Dev()},
    {0x1370, 0x1370, nullptr, Keep, Part(), MColon(201), MOf(200, F::B4)},
    {0x1380, 0x1380, nullptr, Keep, Part(), MColon(201), Transmitter},
    {0x1381, 0x1381, nullptr, Keep, Part(), M(209), Transmitter},
    {0x1382, 0x1382, nullptr, Keep, Keep, M(209), Dev()},
    {0x1383, 0x1383, nullptr, Keep, Part(), M(208), Transmitter},
    {0x1384, 0x1384, nullptr, Keep, Part(), M(207), Transmitter},
    {0x1385, 0x1385, nullptr, Keep, Keep, M(209), Dev()},
    {0x1386, 0x1386, nullptr, Keep, Part(), M(209), Dev()},
};

// For 0x1431, a set bit 5 of B4 gives messages 222 and 223 and a clear one gives 224 and 225; the
// conditional row must come first.
constexpr TDecodingRow kGroup14[] = {
    {0x1402, 0x1402, nullptr, M(218), Part(), D1, None},
    {0x1404, 0x1404, nullptr, M(347), M(188), D1, None},
    {0x1405, 0x1405, nullptr, M(413), Part(), D1, None},
    {0x1421, 0x1421, nullptr, M(221), None, None, None},
    {0x1431, 0x1431, B4Bit5, M(222), MOf(223, F::B2), None, None},
    {0x1431, 0x1431, nullptr, M(224), MOf(225, F::B2), None, None},
};

constexpr TDecodingRow kGroup15[] = {
    {0x1531, 0x1531, nullptr, M(239), MOf(169, F::B2), None, None},
    {0x1532, 0x1532, nullptr, M(240), MOf(169, F::B2), None, None},
};

constexpr TDecodingRow kGroup16[] = {
    {0x1604, 0x1604, nullptr, M(201), Part(), M(233), Rule(TransmitterWhenNoZone)},
    {0x1623, 0x1623, nullptr, M(237), None, None, None},
    {0x1624, 0x1624, nullptr, M(238), None, None, None},
    {0x1625, 0x1625, nullptr, M(234), None, None, None},
    {0x1627, 0x1627, nullptr, M(235), M(190), None, None},
    {0x1628, 0x1628, nullptr, M(236), M(190), None, None},
};

constexpr TDecodingRow kGroup31[] = {
    {0x3143, 0x3143, nullptr, M(187), M(188), M(197), Dev()},
};

constexpr TDecodingRow kGroup33[] = {
    {0x3300, 0x3300, nullptr, Keep, Keep, M(193), M(190)},
    {0x3301, 0x3301, nullptr, Keep, Keep, M(191), M(190)},
    {0x3302, 0x3302, nullptr, Keep, Keep, M(191), M(192)},
    {0x3308, 0x3308, nullptr, M(189), M(190), None, None},
    {0x3311, 0x3311, nullptr, Keep, Keep, M(193), M(194)},
    {0x3337, 0x3337, nullptr, Keep, Keep, M(191), Dev()},
    {0x3339, 0x3339, nullptr, Keep, Part(), M(191), Dev()},
    {0x3341, 0x3341, nullptr, Keep, Keep, M(193), Dev()},
    {0x3343, 0x3343, nullptr, Keep, Keep, M(196), Dev()},
    {0x3344, 0x3344, nullptr, Keep, Keep, M(195), Dev()},
    {0x3345, 0x3345, nullptr, Keep, Part(), M(193), Dev()},
    {0x3353, 0x3355, nullptr, Keep, Keep, M(196), Dev()},
    {0x3370, 0x3370, nullptr, Keep, Part(), MColon(187), MOf(200, F::B4)},
    {0x3380, 0x3380, nullptr, Keep, Part(), MColon(187), Transmitter},
    {0x3381, 0x3381, nullptr, Keep, Part(), M(197), Transmitter},
    {0x3382, 0x3382, nullptr, Keep, Keep, M(197), Dev()},
    {0x3383, 0x3383, nullptr, Keep, Part(), M(199), Transmitter},
    {0x3384, 0x3384, nullptr, Keep, Part(), M(191), Transmitter},
    {0x3386, 0x3386, nullptr, Keep, Part(), M(197), Dev()},
};

// The 0x3431 rows run from the narrowest condition to the fallback. B2 set with B4 bit 5 comes
// first, then B2 set, and otherwise AllDeletedEvent.
constexpr TDecodingRow kGroup34[] = {
    {0x3400, 0x3400, nullptr, M(346), M(188), D1, None},
    {0x3402, 0x3402, nullptr, M(226), Part(), D1, None},
    {0x3403, 0x3403, nullptr, M(228), Part(), M(229), None},
    {0x3404, 0x3404, nullptr, M(230), Part(), M(229), None},
    {0x3405, 0x3405, nullptr, M(414), Part(), None, None},
    {0x3431, 0x3431, B2SetB4Bit5, M(231), MOf(223, F::B2), None, None},
    {0x3431, 0x3431, B2Set, M(232), MOf(225, F::B2), None, None},
    {0x3431, 0x3431, nullptr, Rule(AllDeletedEvent), None, None, None},
    {0x3456, 0x3456, nullptr, M(227), Part(), MOf(220, F::B2), None},
};

// Each group's leading byte is the high byte of the codes in its rows, for example 0x13 for
// 0x1300–0x1386. A new row must go into the group that matches its code.
constexpr TDecodingGroup kGroups[] = {
    {0x11, M(214), M(188), Keep, kGroup11},
    {0x13, M(201), M(188), Keep, kGroup13},
    {0x14, Keep, Keep, Keep, kGroup14},
    {0x15, Keep, Keep, Keep, kGroup15},
    {0x16, Keep, Keep, Keep, kGroup16},
    {0x31, Keep, Keep, Keep, kGroup31},
    {0x33, M(187), M(188), Keep, kGroup33},
    {0x34, Keep, Keep, Keep, kGroup34},
};

constexpr TDecodingTable kTable{kGroups};

}  // namespace

// Returns a reference to the constant table in this file, valid for the whole run.
const TDecodingTable& DecodingA() { return kTable; }

}  // namespace EventLog
