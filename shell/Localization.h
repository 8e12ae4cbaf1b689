#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// The localization layer: which translations lie beside the executable, the
// language registered for the executable, and the translation loaded now.
// Translations are Qt .qm files named "kelmo-r_<CODE>.qm" in the program folder;
// "RU" is the built-in language and has none.
class TLocalization {
public:
    static TLocalization& Instance();

    void SetProgramFolder(const QString& folderWithSlash);
    QString ProgramFolder() const { return m_programFolder; }

    // Codes of the translations found beside the executable, in directory order.
    QStringList AvailableTranslations() const;
    // Integer identifier of a language code (the QLocale::Language value).
    static int LocaleId(const QString& code);
    static QString EnglishName(const QString& code);
    static QString NativeName(const QString& code);

    QString RegisteredLanguage() const { return m_registered; }
    void RegisterLanguage(const QString& code) { m_registered = code; }

    // Loads and installs the translation of a language; an empty code removes it.
    bool LoadTranslation(const QString& code);
    // Qt's own texts (Yes/No, "Show Details...", file dialogs) in a language, from Qt's
    // translations folder ("qtbase_<code>.qm"); false when Qt has none for it.
    bool LoadQtTranslation(const QString& code);
    QString TranslationFile(const QString& code) const;

private:
    TLocalization() = default;
    QString m_programFolder;
    QString m_registered;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};
