#pragma once

#include <QString>

// What start-up takes from the settings key before any window exists.
struct TStartupSettings {
    QString Language;     // empty when the key could not be opened
    bool FirstRun = false;
};

// Reads "Language" and "FirstRun" and writes "FirstRun" = false.
TStartupSettings ReadStartupSettings(const QString& versionTag);

// Registers the language, loads its translation ("RU" is built in and has none) and
// the message catalogue. Throws when the catalogue cannot be loaded.
void ApplyLanguage(const QString& language);

// The program folder of the running executable, with a trailing slash.
QString ProgramFolderOfExecutable();
