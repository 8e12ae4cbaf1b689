#pragma once

#include <QString>

// The program's own file version (major.minor.release.build). The settings of each
// major.minor version live apart, under the version tag.
struct TVersionInfo {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;

    static TVersionInfo Current();
    // "v%d_%d"; empty when the version is unknown (all zero).
    QString Tag() const;
    // "%d.%d.%d.%d", shown by the about box.
    QString FourPart() const;
    bool IsKnown() const { return Major || Minor || Release || Build; }
};
