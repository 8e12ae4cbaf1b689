// Connection control against the in-process simulator: Online connect identifies and
// reads a 48-partition panel, Demo loads each Demo system, no device and two devices
// take their paths, and unplugging warns once.

#include "GuiTestSupport.h"

#include "configmodel/SarvoMemoryMap.h"
#include "connection/ConnectionControl.h"
#include "connection/PortSelection.h"
#include "link/FakeClock.h"
#include "link/Port.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/pages/RChangeSoftPage.h"
#include "shell/AppSettingsForm.h"
#include "sim/SimProfiles.h"
#include "shell/Localization.h"
#include "shell/MessageBoxes.h"
#include "sim/SimDevice.h"
#include "ports/SimPort.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A transport that finds a given number of devices and never answers.
class TCountingPort : public TPort {
public:
    // Open reports the given number of devices; Read and Write always fail but count calls, so a
    // test can show nothing was sent.
    explicit TCountingPort(int devices) : m_devices(devices) {}
    int Open() override { return m_devices; }
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t*, uint32_t) override { ++Reads; return false; }
    bool Write(const uint8_t*, uint32_t) override { ++Writes; return false; }
    void Purge() override {}
    void Close() override {}
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return 0; }
    uint32_t BytesWritten() override { return 0; }
    int32_t GetUserValue() override { return 0; }
    void SetUserValue(int32_t) override {}
    bool IsOpen() override { return false; }
    int Reads = 0;
    int Writes = 0;

private:
    int m_devices;
};

// Device definitions installed next to the test program.
QString DataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/drv_base");
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onlineConnectReadsSimulatedPanel();
    void demoLoadsEachSystem_data();
    void demoLoadsEachSystem();
    void noDeviceOrTwoDevicesFallBackToDemo_data();
    void noDeviceOrTwoDevicesFallBackToDemo();
    void unplugWarnsOnceAndSendsNothing();
    void firmwareConnectShowsDeviceAndFittingFiles();
    void moduleConnectShowsWordBankAndItsFiles();
    void everyNodeOfEverySimulatedDeviceOpens();
    void failedIdentifyFallsBackToDemo();
    void reconnectsAfterDisconnectAndDemo_data();
    void reconnectsAfterDisconnectAndDemo();

private:
    void MakeWindow(TConnectionControl::TPortFactory factory);
    TFakeClock m_clock;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    // Set by MakeWindow and not reset in cleanup, so each test uses it only after its own
    // MakeWindow.
    TConnectionControl* m_connection = nullptr;
    std::unique_ptr<TScriptedBoxes> m_boxes;
};

void TestConnection::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

void TestConnection::init()
{
    // Stored settings are cleared so every test starts from defaults, such as the default system
    // choice.
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
}

void TestConnection::cleanup()
{
    // The window is destroyed before the settings form it was given.
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
}

void TestConnection::MakeWindow(TConnectionControl::TPortFactory factory)
{
    // The settings form comes first because the window takes a pointer to it; the control is built
    // on the window with the test's port factory and fake clock.
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    m_connection = new TConnectionControl(m_form.get(), std::move(factory), &m_clock);
    m_connection->PumpMessages = false;
}

void TestConnection::onlineConnectReadsSimulatedPanel()
{
    std::string error;
    // A "sim:" spec yields a factory for that simulated type, or null with the reason in error.
    auto factory = PortFactoryFor("sim:QVM-M-e-9", DataFolder().toStdString(), error);
    QVERIFY2(factory, error.c_str());
    MakeWindow(std::move(factory));
    // Online checked and the device settings opened start the online timer and show the "Wait"
    // section without connecting; the test then calls the timer slot itself instead of waiting.
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    QCOMPARE(m_connection->DeviceType(), QString());
    QCOMPARE(m_form->Navigator()->CurrentSection(), QStringLiteral("Wait"));
    QVERIFY(Child<QTimer>(*m_form, "OnlineTimer")->isActive());
    m_connection->OnlineTimerTimer();

    QVERIFY(m_connection->Device().IsConnected());
    QCOMPARE(m_connection->DeviceType(), QStringLiteral("QVM-M-e-9"));
    QCOMPARE(m_form->Navigator()->CurrentSection(), QStringLiteral("QVM-M-e-9"));
    QVERIFY(m_connection->CurrentMap());
    QVERIFY(Command(*m_form, "MenuDisconnectAction")->isVisible());
    QVERIFY(!Command(*m_form, "MenuConnectAction")->isVisible());
    QVERIFY(m_form->StatusText(1).contains(QStringLiteral("ev1.9")));
    QVERIFY(m_boxes->Shown().isEmpty());
    // A freshly read map starts with nothing modified.
    QVERIFY(!m_connection->CurrentMap()->AnyModified());
}

void TestConnection::demoLoadsEachSystem_data()
{
    // Each row gives the index in the default system list and the prefix the loaded device type
    // must have.
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("305M") << 0 << "QVM-M";
    QTest::newRow("305 M") << 1 << "QVM-D";
    QTest::newRow("305") << 2 << "QV-D";
    QTest::newRow("RPU") << 3 << "QVM-RPU";
}

void TestConnection::demoLoadsEachSystem()
{
    QFETCH(int, system);
    QFETCH(QString, prefix);
    // The port finds no device, since Demo works without one.
    MakeWindow([] { return std::make_unique<TCountingPort>(0); });
    m_settings->DefaultSystemCmb->setCurrentIndex(system);
    Command(*m_form, "MenuDemoAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    QVERIFY(Child<QTimer>(*m_form, "DemoTimer")->isActive());
    m_connection->DemoTimerTimer();
    QVERIFY2(m_connection->DeviceType().startsWith(prefix), qPrintable(m_connection->DeviceType()));
    QVERIFY(m_connection->CurrentMap());
    QVERIFY(!m_form->Navigator()->PageNames().isEmpty());
}

void TestConnection::noDeviceOrTwoDevicesFallBackToDemo_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("firstMessage");
    // Each row gives the number of devices found and the message the box must start with.
    QTest::newRow("none") << 0 << 13;
    QTest::newRow("two") << 2 << 15;
}

void TestConnection::noDeviceOrTwoDevicesFallBackToDemo()
{
    QFETCH(int, devices);
    QFETCH(int, firstMessage);
    TCountingPort* port = nullptr;
    // Records the port the control creates, so its write count can be checked.
    MakeWindow([&port, devices] {
        auto p = std::make_unique<TCountingPort>(devices);
        port = p.get();
        return p;
    });
    m_form->SetWorkArea(WorkAreaDeviceSettings);
    // One OK is scripted for the single box expected.
    m_boxes->Acknowledge();
    m_connection->MenuConnectActionExecute();
    QCOMPARE(m_boxes->Shown().size(), 1);
    QVERIFY(m_boxes->Shown().first().startsWith(QString::fromStdString(Mui::MessageText(firstMessage))));
    QVERIFY(m_boxes->Shown().first().endsWith(QString::fromStdString(Mui::MessageText(17))));
    QVERIFY(Child<QTimer>(*m_form, "DemoTimer")->isActive());
    // The fallback is the demo timer at 300 ms.
    QCOMPARE(Child<QTimer>(*m_form, "DemoTimer")->interval(), 300);
    QCOMPARE(port->Writes, 0); // nothing was opened, nothing sent
}

void TestConnection::unplugWarnsOnceAndSendsNothing()
{
    std::string error;
    auto factory = PortFactoryFor("sim:QVM-M-e", DataFolder().toStdString(), error);
    MakeWindow(std::move(factory));
    m_connection->DeviceRemoved(); // not connected: no message
    QVERIFY(m_boxes->Shown().isEmpty());
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_connection->OnlineTimerTimer();
    QVERIFY(m_connection->Device().IsConnected());
    m_boxes->Clear();
    m_boxes->Acknowledge();
    m_connection->DeviceRemoved();
    // A second removal after the link is already closed shows nothing, so only one box appears.
    m_connection->DeviceRemoved();
    QCOMPARE(m_boxes->Shown().size(), 1);
    QCOMPARE(m_boxes->Shown().first(), QString::fromStdString(Mui::MessageText(25)));
    QVERIFY(!m_connection->Device().IsConnected());
    QVERIFY(Command(*m_form, "MenuConnectAction")->isVisible());
}

namespace {

// A failed open fails the test; the file is flushed and closed when it goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An extended firmware image for a panel of the given major version.
QByteArray PanelImage(char major)
{
    // Only the fifth byte varies, carrying the major version; the fixed parts contain a zero byte
    // and so are given with explicit lengths.
    return QByteArray("\x31\x01\x65\x44", 4) + QByteArray(1, major) + QByteArray("\x09\x04\x00\x01\x02", 5);
}

TRChangeSoftPage* FirmwarePage(TZDevSettingsForm* form)
{
    // Null when the page is missing or of another class, because of qobject_cast.
    return qobject_cast<TRChangeSoftPage*>(form->Pages()->Find(QStringLiteral("RChangeSoftTS")));
}

// The texts are sorted so the list's row order does not matter.
QStringList Column(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    texts.sort();
    return texts;
}

} // namespace

void TestConnection::firmwareConnectShowsDeviceAndFittingFiles()
{
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("305_e_1_9_5.tsk")), PanelImage(1));
    WriteFile(folder.filePath(QStringLiteral("305_e_3_13_4.tsk")), PanelImage(3));
    WriteFile(folder.filePath(QStringLiteral("qvm-rpu_10_4.tsk")), QByteArray("\x12\x00\x00\x64\x0a\x04\x00", 7));
    std::string error;
    MakeWindow(PortFactoryFor("sim:QVM-M-e-9", DataFolder().toStdString(), error));
    m_settings->FirmwarePath->setText(folder.path());
    m_form->SetWorkArea(WorkAreaDeviceFirmware);
    m_connection->MenuConnectActionExecute();
    TRChangeSoftPage* page = FirmwarePage(m_form.get());
    QVERIFY(page);
    QCOMPARE(page->DeviceInfo()->topLevelItemCount(), 1);
    QCOMPARE(page->DeviceInfo()->topLevelItem(0)->text(0), QString::fromStdString(Mui::MessageText(20)));
    QCOMPARE(page->DeviceInfo()->topLevelItem(0)->text(2), QStringLiteral("ev1.9.4"));
    // Of the three files only the image built with major 1 is listed for this panel.
    QCOMPARE(Column(page->FileList(), 1), QStringList{QStringLiteral("305_e_1_9_5.tsk")});
    QVERIFY(Command(*m_form, "WriteFirmwareAction")->isVisible());
    QVERIFY(Command(*m_form, "WriteFirmwareAction")->isEnabled());
    QVERIFY(Command(*m_form, "OpenFirmwareFileAction")->isVisible());
    // Disconnecting clears the device row and disables writing.
    m_connection->MenuDisconnectActionExecute();
    QCOMPARE(page->DeviceInfo()->topLevelItemCount(), 0);
    QVERIFY(!Command(*m_form, "WriteFirmwareAction")->isEnabled());
}

void TestConnection::moduleConnectShowsWordBankAndItsFiles()
{
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("370_bank_1_2.bin")), QByteArray("RIFF\x10\x00\x00\x00", 8));
    WriteFile(folder.filePath(QStringLiteral("370_voice.tsk")), QByteArray("\x55\x55\x1a\x15", 4));
    std::string error;
    MakeWindow(PortFactoryFor("sim:QVM-M-e-9", DataFolder().toStdString(), error));
    m_settings->FirmwarePath->setText(folder.path());
    m_form->SetWorkArea(WorkAreaModuleFirmware);
    // Without a module chosen nothing is connected.
    m_connection->MenuConnectActionExecute();
    QCOMPARE(m_form->StatusText(0), QString::fromStdString(Mui::MessageText(7)));
    QVERIFY(!m_connection->Device().IsConnected());

    // The action's data selects the module; after connecting it is reset to 0 and the module menu
    // is hidden.
    Command(*m_form, "MenuConnectAction")->setData(2); // the word bank of the voice module
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Device().IsConnected());
    TRChangeSoftPage* page = FirmwarePage(m_form.get());
    QCOMPARE(page->DeviceInfo()->topLevelItemCount(), 1);
    QCOMPARE(page->DeviceInfo()->topLevelItem(0)->text(1), QString::fromStdString(Mui::MessageText(153)));
    QCOMPARE(Column(page->FileList(), 1), QStringList{QStringLiteral("370_bank_1_2.bin")});
    // The version column is taken from the name "370_bank_1_2.bin" as "1.2".
    QCOMPARE(Column(page->FileList(), 2), QStringList{QStringLiteral("1.2")});
    QVERIFY(!Child<QMenu>(*m_form, "DConnectBM")->menuAction()->isVisible());
    QCOMPARE(Command(*m_form, "MenuConnectAction")->data().toInt(), 0);
}

void TestConnection::everyNodeOfEverySimulatedDeviceOpens()
{
    // Each simulated type gets a new window, replacing the previous one.
    for (const std::string& type : TSimProfiles::DeviceTypes()) {
        std::string error;
        MakeWindow(PortFactoryFor("sim:" + type, DataFolder().toStdString(), error));
        Command(*m_form, "MenuOnlineAction")->setChecked(true);
        m_form->OpenCategory(TCategory::DeviceSettings);
        m_connection->OnlineTimerTimer();
        QVERIFY2(m_connection->Device().IsConnected(), type.c_str());
        m_boxes->Clear();
        // Select every node, then the first again (the last page is stored on leaving).
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(*m_form, "DevSettingsTV")); *it; ++it)
            nodes << *it;
        QVERIFY2(!nodes.isEmpty(), type.c_str());
        // The first node is added again so the last page is also left and stored.
        nodes << nodes.first();
        for (QTreeWidgetItem* node : nodes)
            Child<QTreeWidget>(*m_form, "DevSettingsTV")->setCurrentItem(node);
        QVERIFY2(m_boxes->Shown().isEmpty(), qPrintable(QString::fromStdString(type) + QLatin1Char(' ')
                                                        + m_boxes->Shown().join(QLatin1Char('|'))));
        QVERIFY2(!Child<QTextBrowser>(*m_form, "TipBrowser")->source().isEmpty(), type.c_str());
        // With every page built, the window still fits a small screen (800×600).
        const QSize smallest = m_form->minimumSizeHint().expandedTo(m_form->minimumSize());
        QVERIFY2(smallest.width() <= 800 && smallest.height() <= 600,
                 qPrintable(QStringLiteral("%1: %2×%3").arg(QString::fromStdString(type)).arg(smallest.width())
                                .arg(smallest.height())));
        // Visiting pages without touching a control changes nothing.
        QVERIFY2(!m_connection->CurrentMap() || !m_connection->CurrentMap()->AnyModified(), type.c_str());
    }
}

void TestConnection::failedIdentifyFallsBackToDemo()
{
    const auto profile = TSimProfiles::ForDeviceType("QVM-D-e-13");
    // The memory is MemorySize bytes of 0xFF, and the plan drops every reply, so identification
    // gets no answer.
    auto device = std::make_shared<TSimDevice>(*profile, std::vector<uint8_t>(profile->MemorySize, 0xFF));
    TSimFaultPlan silent;
    silent.Kind = TSimFaultKind::DropReply; // the device never answers
    device->SetFaultPlan(silent);
    MakeWindow([device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); });
    m_form->SetWorkArea(WorkAreaDeviceSettings);
    m_boxes->Acknowledge();
    m_connection->MenuConnectActionExecute();
    QVERIFY(!m_connection->Device().IsConnected());
    // One box whose text joins messages 14 and 17.
    QCOMPARE(m_boxes->Shown(), QStringList{TMessageBoxes::Text({14, 17})});
    QCOMPARE(m_form->StatusText(0), QString::fromStdString(Mui::MessageText(12)));
    QVERIFY(Child<QTimer>(*m_form, "DemoTimer")->isActive());
    QCOMPARE(Child<QTimer>(*m_form, "DemoTimer")->interval(), 300);
    QVERIFY(Command(*m_form, "MenuConnectAction")->isVisible());
    QVERIFY(!Command(*m_form, "MenuReadAction")->isEnabled());
}

void TestConnection::reconnectsAfterDisconnectAndDemo_data()
{
    // Each row names the action that ends the connection.
    QTest::addColumn<QString>("ending");
    QTest::newRow("Разорвать связь") << QStringLiteral("MenuDisconnectAction");
    QTest::newRow("Демо") << QStringLiteral("MenuDemoAction");
}

// After the connection ends, "Установить связь" works again at once (toolbar, menu and
// F5 share the action) and the status bar no longer names the device.
void TestConnection::reconnectsAfterDisconnectAndDemo()
{
    QFETCH(QString, ending);
    std::string error;
    MakeWindow(PortFactoryFor("sim:QVM-M-e-9", DataFolder().toStdString(), error));
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_connection->OnlineTimerTimer();
    QVERIFY(m_connection->Device().IsConnected());

    // Ends the connection through that action, as a menu click would.
    m_form->findChild<QAction*>(ending)->trigger();
    QVERIFY(!m_connection->Device().IsConnected());
    QVERIFY(m_form->StatusText(1).isEmpty());
    QVERIFY(Command(*m_form, "MenuConnectAction")->isVisible());
    QVERIFY(Command(*m_form, "MenuConnectAction")->isEnabled());
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled());

    // The same action serves toolbar, menu and F5, so triggering it reconnects.
    Command(*m_form, "MenuConnectAction")->trigger();
    QVERIFY(m_connection->Device().IsConnected());
    QVERIFY(m_form->StatusText(1).contains(QStringLiteral("ev1.9")));
    QVERIFY(Command(*m_form, "MenuWriteAction")->isEnabled());
}

int main(int argc, char* argv[])
{
    // Set up before QApplication exists, as InitGuiTestEnvironment requires.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connection.moc"
