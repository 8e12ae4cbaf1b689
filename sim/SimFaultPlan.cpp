/*
 * Translates fault kinds to and from their short names through one shared table, so both
 * directions agree.
 */
#include "sim/SimFaultPlan.h"

namespace {
struct TKindName {
    TSimFaultKind Kind;
    const char* Name;
};
constexpr TKindName kNames[] = {
    {TSimFaultKind::None, "none"},         {TSimFaultKind::DropReply, "drop"},
    {TSimFaultKind::CorruptCrc, "crc"},    {TSimFaultKind::TruncateReply, "truncate"},
    {TSimFaultKind::RefuseStatus, "refuse"}, {TSimFaultKind::Unplug, "unplug"},
};
} // namespace

const char* TSimFaultPlan::KindName(TSimFaultKind kind)
{
    for (const TKindName& entry : kNames)
        if (entry.Kind == kind)
            return entry.Name;
    // A value missing from the table comes back as "?".
    return "?";
}

bool TSimFaultPlan::ParseKind(const std::string& text, TSimFaultKind& kind)
{
    for (const TKindName& entry : kNames) {
        // The match is exact and case-sensitive. "none" also parses, and on failure kind is left
        // as it was.
        if (text == entry.Name) {
            kind = entry.Kind;
            return true;
        }
    }
    return false;
}
