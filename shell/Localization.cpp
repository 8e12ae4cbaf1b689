/*
 * Keeps one process-wide instance with the program folder, the registered language code and two
 * optional translators, the program's own and Qt's. SetProgramFolder has to come first, because
 * AvailableTranslations and TranslationFile build paths by plain concatenation with it. Each Load
 * call removes its previous translator before trying the new one, so a failed load leaves that
 * kind uninstalled.
 */
#include "shell/Localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString kPrefix = QStringLiteral("kelmo-r_");
const QString kSuffix = QStringLiteral(".qm");
}

TLocalization& TLocalization::Instance()
{
    static TLocalization instance;
    return instance;
}

void TLocalization::SetProgramFolder(const QString& folderWithSlash)
{
    m_programFolder = folderWithSlash;
}

QStringList TLocalization::AvailableTranslations() const
{
    QStringList codes;
    const QDir dir(m_programFolder);
    const QStringList files = dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Strips prefix and suffix: "kelmo-r_EN.qm" gives "EN"; "RU" is dropped even if such a
        // file exists.
        const QString code = file.mid(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
        if (!code.isEmpty() && code != QLatin1String("RU"))
            codes << code;
    }
    return codes;
}

int TLocalization::LocaleId(const QString& code)
{
    // Lower-cased for QLocale's name parsing, e.g. "EN" becomes "en".
    return static_cast<int>(QLocale(code.toLower()).language());
}

QString TLocalization::EnglishName(const QString& code)
{
    return QLocale::languageToString(QLocale(code.toLower()).language());
}

QString TLocalization::NativeName(const QString& code)
{
    const QLocale locale(code.toLower());
    const QString territory = locale.nativeTerritoryName();
    // With a territory the result reads "<language> (<territory>)" in the locale's own language;
    // without one, only the language name.
    return territory.isEmpty() ? locale.nativeLanguageName()
                               : QStringLiteral("%1 (%2)").arg(locale.nativeLanguageName(), territory);
}

QString TLocalization::TranslationFile(const QString& code) const
{
    return m_programFolder + kPrefix + code + kSuffix;
}

bool TLocalization::LoadTranslation(const QString& code)
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (code.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(TranslationFile(code)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

bool TLocalization::LoadQtTranslation(const QString& code)
{
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    // Unlike LoadTranslation, an empty code reports false here, after the previous Qt translator
    // has already been removed.
    if (code.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + code.toLower(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
    return true;
}
