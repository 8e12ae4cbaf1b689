// Decoding of family 5 (objects instead of partitions): catalogue texts.
#include "eventlog/DecodingConditions.h"
#include "eventlog/DecodingTables.h"

namespace EventLog {

namespace {

using namespace cells;
using namespace conditions;
using F = TField;

// The object of the event, or the whole system when it names none.
std::string RangeR5(const TDecodeScope& s) {
  // A nonzero object number W5 gives message 242 with that number. Zero gives message 243, the
  // whole system.
  if (s.Fields.W5() != 0) return TEventTexts::MessageOf(242, {static_cast<long long>(s.Fields.W5())});
  return TEventTexts::Message(243);
}

// Formats the B4 partition mask through the shared PartitionBits helper.
std::string Bits(const TDecodeScope& s) { return TEventTexts::PartitionBits(s.Fields.B4()); }

std::string BitsOrNoPartitions(const TDecodeScope& s) {
  // A zero mask shows message 248 instead of an empty bit list.
  return s.Fields.B4() != 0 ? Bits(s) : TEventTexts::Message(248);
}

// Both details switch on B4: losing a link gives 247 or 209, and restoring it gives 245 or 197.
std::string LinkLostDetail(const TDecodeScope& s) { return TEventTexts::Message(s.Fields.B4() != 0 ? 247 : 209); }
std::string LinkRestoredDetail(const TDecodeScope& s) { return TEventTexts::Message(s.Fields.B4() != 0 ? 245 : 197); }

// Bit 5 of b2 tells a user key from a user code; the low five bits number it.
std::string IdentifiedUser(const TDecodeScope& s) {
  // For example, B2 = 0x25 has bit 0x20 set, so message 250 is used with user 5.
  const long long user = s.Fields.B2() & 0x1F;
  return TEventTexts::MessageOf((s.Fields.B2() & 0x20) ? 250 : 251, {user});
}

// W5 counts from 0, while the shown number counts from 1: W5 = 0 prints "1".
std::string IdentificationSource(const TDecodeScope& s) { return std::to_string(s.Fields.W5() + 1); }

// Cells shared by the rows below: R5 is the object or system, U5 a number from B3, A5 a number
// from B2, and Number is message 246 with B3.
constexpr TTextCell R5 = Rule(RangeR5);
constexpr TTextCell U5 = MOf(244, F::B3);
constexpr TTextCell A5 = MOf(241, F::B2);
constexpr TTextCell Number = MOf(246, F::B3);

// Rows are matched in order, so each B3Set row for 0x1143 and 0x1147 must stay above its
// unconditional fallback.
constexpr TDecodingRow kGroup11[] = {
    {0x1110, 0x1110, nullptr, M(216), R5, Number, Rule(BitsOrNoPartitions)},
    {0x1130, 0x1130, nullptr, Keep, R5, Number, Rule(BitsOrNoPartitions)},
    {0x1137, 0x1137, nullptr, Keep, Keep, M(208), M(190)},
    {0x1143, 0x1143, B3Set, Keep, R5, M(247), U5},
    {0x1143, 0x1143, nullptr, Keep, Keep, M(209), A5},
    {0x1144, 0x1144, nullptr, Keep, R5, M(208), U5},
    {0x1145, 0x1145, nullptr, Keep, Keep, M(208), A5},
    {0x1147, 0x1147, B3Set, Keep, R5, M(209), U5},
    {0x1147, 0x1147, nullptr, Keep, Keep, M(211), A5},
};

constexpr TDecodingRow kGroup13[] = {
    {0x1300, 0x1300, nullptr, Keep, Keep, M(210), M(190)},
    {0x1301, 0x1301, nullptr, Keep, Keep, M(207), M(190)},
    {0x1302, 0x1302, nullptr, Keep, Keep, M(207), M(192)},
    {0x1311, 0x1311, nullptr, Keep, Keep, M(210), M(194)},
    {0x1337, 0x1337, nullptr, Keep, Keep, M(207), A5},
    {0x1341, 0x1341, nullptr, Keep, Keep, M(210), A5},
    {0x1344, 0x1344, nullptr, Keep, Keep, M(211), A5},
    {0x1350, 0x1350, nullptr, Keep, Keep, M(209), A5},
    {0x1370, 0x1370, nullptr, Keep, R5, Number, Rule(Bits)},
    {0x1381, 0x1381, nullptr, Keep, R5, Rule(LinkLostDetail), U5},
    {0x1383, 0x1383, nullptr, Keep, R5, M(208), U5},
    {0x1384, 0x1384, nullptr, Keep, R5, M(207), U5},
};

constexpr TDecodingRow kGroup14[] = {
    {0x1402, 0x1402, nullptr, M(218), R5, Number, Rule(Bits)},
    {0x1406, 0x1406, nullptr, M(249), Rule(IdentifiedUser), M(252), Rule(IdentificationSource)},
};

// 0x1570 puts the object or system text in the first cell, which the other groups' rows leave as
// Keep or a fixed message.
constexpr TDecodingRow kGroup15[] = {
    {0x1570, 0x1570, nullptr, R5, M(253), M(254), None},
};

constexpr TDecodingRow kGroup33[] = {
    {0x3300, 0x3300, nullptr, Keep, Keep, M(193), M(190)},
    {0x3301, 0x3301, nullptr, Keep, Keep, M(191), M(190)},
    {0x3302, 0x3302, nullptr, Keep, Keep, M(191), M(192)},
    {0x3308, 0x3308, nullptr, M(189), M(190), None, None},
    {0x3311, 0x3311, nullptr, Keep, Keep, M(193), M(194)},
    {0x3337, 0x3337, nullptr, Keep, Keep, M(191), A5},
    {0x3341, 0x3341, nullptr, Keep, Keep, M(193), A5},
    {0x3344, 0x3344, nullptr, Keep, Keep, M(195), A5},
    {0x3350, 0x3350, nullptr, Keep, Keep, M(197), A5},
    {0x3370, 0x3370, nullptr, Keep, R5, Number, Rule(Bits)},
    {0x3381, 0x3381, nullptr, Keep, R5, Rule(LinkRestoredDetail), U5},
    {0x3383, 0x3383, nullptr, Keep, R5, M(199), U5},
    {0x3384, 0x3384, nullptr, Keep, R5, M(191), U5},
};

constexpr TDecodingRow kGroup34[] = {
    {0x3402, 0x3402, nullptr, M(226), R5, Number, Rule(Bits)},
    {0x3403, 0x3403, nullptr, M(228), R5, Number, Rule(Bits)},
};

constexpr TDecodingRow kGroup35[] = {
    {0x3570, 0x3570, nullptr, R5, M(255), M(256), None},
};

// Same layout as the family 1 and 3 table. Here groups 0x16 and 0x31 are absent and 0x35 is added,
// so codes in those ranges match no row in this table.
constexpr TDecodingGroup kGroups[] = {
    {0x11, M(214), M(188), Keep, kGroup11},
    {0x13, M(201), M(188), Keep, kGroup13},
    {0x14, Keep, Keep, Keep, kGroup14},
    {0x15, Keep, Keep, Keep, kGroup15},
    {0x33, M(187), M(188), Keep, kGroup33},
    {0x34, Keep, Keep, Keep, kGroup34},
    {0x35, Keep, Keep, Keep, kGroup35},
};

constexpr TDecodingTable kTable{kGroups};

}  // namespace

// Returns a reference to the constant table in this file, valid for the whole run.
const TDecodingTable& DecodingB() { return kTable; }

}  // namespace EventLog
