// kelmo-r: configuration of the panels and radio devices of the "Сарво ЗК М" family.

#include "connection/ConnectionControl.h"
#include "connection/EventLogActions.h"
#include "connection/PortSelection.h"
#include "link/AtmUsbPipe.h"
#include "messages/Mui.h"
#include "session/ConfigSession.h"
#include "shell/AppSettingsStore.h"
#include "shell/MessageBoxes.h"
#include "shell/AboutBox.h"
#include "shell/AppSettingsForm.h"
#include "shell/FirstPaintProbe.h"
#include "shell/Localization.h"
#include "shell/Startup.h"
#include "shell/VersionInfo.h"
#include "shell/WaitFrm.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string>

namespace {

struct TCommandLine {
    QString Port;
    QString File;
};

TCommandLine ParseCommandLine(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelmo-R"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Device port: usb, sim:<device type> or unix:<socket path>."),
                      QStringLiteral("port")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A configuration (.rcfg) or an event-log reading (.rrpt) to open."));
    parser.process(app);
    TCommandLine line;
    line.Port = parser.value(QStringLiteral("port"));
    if (!parser.positionalArguments().isEmpty())
        line.File = parser.positionalArguments().first();
    return line;
}

// The port comes from the option, else from the "Port" setting, else USB.
QString ChoosePort(const TCommandLine& line, const QString& versionTag)
{
    if (!line.Port.isEmpty())
        return line.Port;
    return TAppSettingsStore(versionTag).ReadString(QStringLiteral("Port"), QStringLiteral("usb"));
}

int Run(QApplication& app)
{
    const TCommandLine line = ParseCommandLine(app);
    const QString programFolder = ProgramFolderOfExecutable();
    QDir::setCurrent(programFolder);
    TLocalization::Instance().SetProgramFolder(programFolder);
    Mui::SetProgramFolder(programFolder.toStdString());

    const QString versionTag = TVersionInfo::Current().Tag();
    const TStartupSettings startup = ReadStartupSettings(versionTag);
    ApplyLanguage(startup.Language);

    // The window owns its dialogs; it is the only object on the stack, so each one is
    // freed exactly once, with the window.
    auto* settings = new TAppSettingsForm(versionTag);
    auto* about = new TAboutBox(versionTag);
    TZDevSettingsForm mainWindow(settings, about, versionTag);
    settings->setParent(&mainWindow, settings->windowFlags());
    about->setParent(&mainWindow, about->windowFlags());
    new TWaitFrm(&mainWindow);

    std::string portError;
    const QString port = ChoosePort(line, versionTag);
    TPortOptions portOptions;
    // The family's USB ids are a setting ("VVVV:PPPP", hexadecimal); empty: the defaults.
    const QString usbId = TAppSettingsStore(versionTag).ReadString(QStringLiteral("UsbDeviceId"), QString());
    if (!usbId.isEmpty()
        && !TAtmUsbPipe::ParseUsbId(usbId.toStdString(), portOptions.UsbVendorId, portOptions.UsbProductId))
        throw std::runtime_error("the setting UsbDeviceId must read VVVV:PPPP in hexadecimal");
    portOptions.Reporter = [&mainWindow](const std::string&, const std::string& text) {
        TMessageBoxes::Error(&mainWindow, QString::fromStdString(text));
    };
    auto factory = PortFactoryFor(port.toStdString(), (programFolder + QStringLiteral("drv_base")).toStdString(),
                                  portError, portOptions);
    if (!factory)
        throw std::runtime_error(portError);
    auto* connection = new TConnectionControl(&mainWindow, std::move(factory));
    // Neighbouring ranges are read in one window unless the setting asks for the exact
    // ranges (a device that misbehaves on the bytes between them).
    connection->Config().SetExactRanges(TAppSettingsStore(versionTag).ReadBool(QStringLiteral("ExactRanges"), false));

    if (startup.FirstRun)
        settings->OKBitBtnClick(); // the defaults now in the dialog become the stored settings

    // The mode comes first: whatever opens a category afterwards must find it set.
    if (settings->DefaultModeCmB->currentIndex() == 0)
        mainWindow.SetCommandChecked(TWindowCommand::Demo, true);
    else
        mainWindow.SetCommandChecked(TWindowCommand::Online, true);
    mainWindow.RestoreWindowState();
    InstallFirstPaintProbe(&mainWindow);
    mainWindow.show();
    mainWindow.SetStatusText(0, QString());
    mainWindow.SetStatusText(1, QString());

    if (line.File.endsWith(QLatin1String(".rcfg"))) {
        if (!connection->OpenCommandLineFile(line.File)) {
            TMessageBoxes::Error(&mainWindow, TMessageBoxes::Text({10}));
            return 1;
        }
    } else if (line.File.endsWith(QLatin1String(".rrpt"), Qt::CaseInsensitive)) {
        // A reading that does not open leaves the program in its event-log area,
        // with the reason shown.
        connection->EventLogArea()->OpenCommandLineFile(line.File);
    } else if (port.startsWith(QLatin1String("sim:")) && !line.Port.isEmpty()) {
        // Started against the simulator: connect in the settings area straight away.
        mainWindow.SetCommandChecked(TWindowCommand::Online, true);
        if (mainWindow.OpenedCategory() != TCategory::DeviceSettings)
            mainWindow.OpenCategory(TCategory::DeviceSettings);
    }
    return app.exec();
}


// --help and --version answer on the terminal without a display or a window.
bool AnswersWithoutWindow(int argc, char* argv[], int& exitCode)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--version" || argument == "-v") {
            std::printf("kelmo-r %s\n", TVersionInfo::Current().FourPart().toStdString().c_str());
            exitCode = 0;
            return true;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf("Usage: kelmo-r [--port usb|sim:<device type>|unix:<socket path>] [file.rcfg|file.rrpt]\n\n"
                        "Configures the panels and radio devices of the \"Сарво ЗК М\" family.\n\n"
                        "  --port PORT   device port (default: the setting \"Port\", else usb)\n"
                        "  --version     prints the version\n"
                        "  --help        prints this text\n");
            exitCode = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    int exitCode = 0;
    if (AnswersWithoutWindow(argc, argv, exitCode))
        return exitCode;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    // No display name: the platform would append it to a caption that already names the program.
    try {
        return Run(app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelmo-r: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("Kelmo-R"), QString::fromUtf8(error.what()));
        return 1;
    }
}
