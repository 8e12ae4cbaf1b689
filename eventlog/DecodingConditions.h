/*
 * Predicates over record bytes and words, used as the When condition of table rows and tried in
 * row order by FindRow. "Set" means nonzero; B3All holds only when byte 3 is 0xFF, B4Bit5 tests
 * mask 0x20 of byte 4, and B2SetB4Bit5 needs both of its parts.
 */
#pragma once
// Row conditions shared by the decoding tables.

#include "eventlog/DecodingTable.h"

namespace EventLog::conditions {

inline bool B2Set(const TDecodeScope& s) { return s.Fields.B2() != 0; }
inline bool B3Set(const TDecodeScope& s) { return s.Fields.B3() != 0; }
inline bool B3Clear(const TDecodeScope& s) { return s.Fields.B3() == 0; }
inline bool B3All(const TDecodeScope& s) { return s.Fields.B3() == 0xFF; }
inline bool B4Set(const TDecodeScope& s) { return s.Fields.B4() != 0; }
inline bool B4Bit5(const TDecodeScope& s) { return (s.Fields.B4() & 0x20) != 0; }
inline bool B9Set(const TDecodeScope& s) { return s.Fields.B9() != 0; }
inline bool W7Set(const TDecodeScope& s) { return s.Fields.W7() != 0; }
inline bool B2SetB4Bit5(const TDecodeScope& s) { return B2Set(s) && B4Bit5(s); }

}  // namespace EventLog::conditions
