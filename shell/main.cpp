// kelmo-r: configuration of the panels and radio devices of the "Сарво ЗК М" family.

#include "messages/Mui.h"
#include "shell/AboutBox.h"
#include "shell/AppSettingsForm.h"
#include "shell/Localization.h"
#include "shell/Startup.h"
#include "shell/VersionInfo.h"
#include "shell/WaitFrm.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <exception>

namespace {

int Run(QApplication& app)
{
    const QString programFolder = ProgramFolderOfExecutable();
    // From here on, relative paths resolve against the executable's folder.
    QDir::setCurrent(programFolder);
    TLocalization::Instance().SetProgramFolder(programFolder);
    Mui::SetProgramFolder(programFolder.toStdString());

    // The same tag goes to the start-up read, the about box, the settings dialog and the main
    // window.
    const QString versionTag = TVersionInfo::Current().Tag();
    const TStartupSettings startup = ReadStartupSettings(versionTag);
    ApplyLanguage(startup.Language);

    TAboutBox about(versionTag);
    TAppSettingsForm settings(versionTag);
    TZDevSettingsForm mainWindow(&settings, &about, versionTag);
    // Reparented while keeping their own window flags, so they stay separate windows that belong
    // to the main window.
    settings.setParent(&mainWindow, settings.windowFlags());
    about.setParent(&mainWindow, about.windowFlags());
    TWaitFrm wait(&mainWindow);

    if (startup.FirstRun)
        settings.OKBitBtnClick(); // the defaults now in the dialog become the stored settings

    mainWindow.RestoreWindowState();
    mainWindow.show();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before Run, since the settings store opens QSettings under these organization and
    // application names.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelmo-R"));
    // Any std::exception from start-up or the event loop, such as TSettingsTypeError or a
    // catalogue that fails to load, ends here with exit code 1 after a line on stderr and a
    // critical box.
    try {
        return Run(app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelmo-r: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("Kelmo-R"), QString::fromUtf8(error.what()));
        return 1;
    }
}
