/*
 * Start-up helpers that run before any window exists. They read the language and the first-run
 * flag from the versioned settings key, switch every text source to one language and find the
 * executable's folder.
 */
#include "shell/Startup.h"

#include "messages/Mui.h"
#include "shell/AppSettingsStore.h"
#include "shell/Localization.h"

#include <QCoreApplication>

TStartupSettings ReadStartupSettings(const QString& versionTag)
{
    TStartupSettings result;
    TAppSettingsStore store(versionTag);
    if (!store.IsOpen())
        return result;
    result.Language = store.ReadString(QStringLiteral("Language"), QStringLiteral("RU"));
    result.FirstRun = store.ReadBool(QStringLiteral("FirstRun"), true);
    // Written back at once, so later starts read false; Flush stores it before any window is
    // built.
    store.WriteBool(QStringLiteral("FirstRun"), false);
    store.Flush();
    return result;
}

void ApplyLanguage(const QString& language)
{
    TLocalization& l10n = TLocalization::Instance();
    l10n.RegisterLanguage(language);
    Mui::SetCurrentLanguage(language.toStdString());
    const QString translation = language == QLatin1String("RU") ? QString() : language;
    l10n.LoadTranslation(translation); // a missing translation leaves the built-in texts
    // Qt's own buttons and dialogs speak the same language ("RU" too: Qt's built-in is English).
    l10n.LoadQtTranslation(language.isEmpty() ? QStringLiteral("RU") : language);
    Mui::LoadMessages(translation.toStdString());
}

QString ProgramFolderOfExecutable()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
