#pragma once

#include <QString>

// One language offered by the settings dialog.
struct TLangItem {
    int LocaleId = 0;
    QString Code;        // "RU", "EN", ...
    QString EnglishName;
    QString NativeName;  // what the combo box shows
};
