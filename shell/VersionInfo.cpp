/*
 * Builds the version from compile-time macros, or all zeros without them, and formats it.
 */
#include "shell/VersionInfo.h"

TVersionInfo TVersionInfo::Current()
{
#ifdef KELMO_VERSION_MAJOR
    return {KELMO_VERSION_MAJOR, KELMO_VERSION_MINOR, KELMO_VERSION_PATCH, KELMO_VERSION_TWEAK};
#else
    return {};
#endif
}

QString TVersionInfo::Tag() const
{
    if (!IsKnown())
        return {};
    return QStringLiteral("v%1_%2").arg(Major).arg(Minor);
}

QString TVersionInfo::FourPart() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}
