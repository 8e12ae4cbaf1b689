#include "GuiTestSupport.h"

#include "messages/Mui.h"
#include "shell/Localization.h"
#include "shell/MessageBoxes.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

void InitGuiTestEnvironment()
{
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void ClearStoredSettings()
{
    QSettings settings(QStringLiteral("Orvek"), QStringLiteral("KelmoR"));
    settings.clear();
    settings.sync();
}

TScriptedBoxes::TScriptedBoxes()
{
    TMessageBoxes::SetAnswerer([this](QMessageBox::Icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
        m_shown << text;
        if (m_answers.empty())
            return defaultButton;
        const QMessageBox::StandardButton answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

TScriptedBoxes::~TScriptedBoxes()
{
    TMessageBoxes::ResetAnswerer();
}
