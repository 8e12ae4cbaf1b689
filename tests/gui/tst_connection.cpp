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
#include "editor/SettingsNavigator.h"
#include "shell/AppSettingsForm.h"
#include "shell/Localization.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A transport that finds a given number of devices and never answers.
class TCountingPort : public TPort {
public:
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

private:
    void MakeWindow(TConnectionControl::TPortFactory factory);
    TFakeClock m_clock;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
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
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
}

void TestConnection::cleanup()
{
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
}

void TestConnection::MakeWindow(TConnectionControl::TPortFactory factory)
{
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    m_connection = new TConnectionControl(m_form.get(), std::move(factory), &m_clock);
    m_connection->PumpMessages = false;
}

void TestConnection::onlineConnectReadsSimulatedPanel()
{
    std::string error;
    auto factory = PortFactoryFor("sim:QVM-M-e-9", DataFolder().toStdString(), error);
    QVERIFY2(factory, error.c_str());
    MakeWindow(std::move(factory));
    m_form->MenuOnlineAction->setChecked(true);
    m_form->CategoryPanelGroup1->Expand(m_form->CategoryPanel2);
    QCOMPARE(m_connection->DeviceType(), QString());
    QCOMPARE(m_form->Navigator->CurrentSection(), QStringLiteral("Wait"));
    QVERIFY(m_form->OnlineTimer->isActive());
    m_connection->OnlineTimerTimer();

    QVERIFY(m_connection->Device().IsConnected());
    QCOMPARE(m_connection->DeviceType(), QStringLiteral("QVM-M-e-9"));
    QCOMPARE(m_form->Navigator->CurrentSection(), QStringLiteral("QVM-M-e-9"));
    QVERIFY(m_connection->CurrentMap());
    QVERIFY(m_form->MenuDisconnectAction->isVisible());
    QVERIFY(!m_form->MenuConnectAction->isVisible());
    QVERIFY(m_form->StatusPanel(1)->text().contains(QStringLiteral("ev1.9")));
    QVERIFY(m_boxes->Shown().isEmpty());
    QVERIFY(!m_connection->CurrentMap()->AnyModified());
}

void TestConnection::demoLoadsEachSystem_data()
{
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
    MakeWindow([] { return std::make_unique<TCountingPort>(0); });
    m_settings->DefaultSystemCmb->setCurrentIndex(system);
    m_form->MenuDemoAction->setChecked(true);
    m_form->CategoryPanelGroup1->Expand(m_form->CategoryPanel2);
    QVERIFY(m_form->DemoTimer->isActive());
    m_connection->DemoTimerTimer();
    QVERIFY2(m_connection->DeviceType().startsWith(prefix), qPrintable(m_connection->DeviceType()));
    QVERIFY(m_connection->CurrentMap());
    QVERIFY(!m_form->Navigator->PageNames().isEmpty());
}

void TestConnection::noDeviceOrTwoDevicesFallBackToDemo_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("firstMessage");
    QTest::newRow("none") << 0 << 13;
    QTest::newRow("two") << 2 << 15;
}

void TestConnection::noDeviceOrTwoDevicesFallBackToDemo()
{
    QFETCH(int, devices);
    QFETCH(int, firstMessage);
    TCountingPort* port = nullptr;
    MakeWindow([&port, devices] {
        auto p = std::make_unique<TCountingPort>(devices);
        port = p.get();
        return p;
    });
    m_form->WorkArea = 3;
    m_connection->MenuConnectActionExecute();
    QCOMPARE(m_boxes->Shown().size(), 1);
    QVERIFY(m_boxes->Shown().first().startsWith(QString::fromStdString(Mui::MessageText(firstMessage))));
    QVERIFY(m_boxes->Shown().first().endsWith(QString::fromStdString(Mui::MessageText(17))));
    QVERIFY(m_form->DemoTimer->isActive());
    QCOMPARE(m_form->DemoTimer->interval(), 300);
    QCOMPARE(port->Writes, 0); // nothing was opened, nothing sent
}

void TestConnection::unplugWarnsOnceAndSendsNothing()
{
    std::string error;
    auto factory = PortFactoryFor("sim:QVM-M-e", DataFolder().toStdString(), error);
    MakeWindow(std::move(factory));
    m_connection->DeviceRemoved(); // not connected: no message
    QVERIFY(m_boxes->Shown().isEmpty());
    m_form->MenuOnlineAction->setChecked(true);
    m_form->CategoryPanelGroup1->Expand(m_form->CategoryPanel2);
    m_connection->OnlineTimerTimer();
    QVERIFY(m_connection->Device().IsConnected());
    m_boxes->Clear();
    m_connection->DeviceRemoved();
    m_connection->DeviceRemoved();
    QCOMPARE(m_boxes->Shown().size(), 1);
    QCOMPARE(m_boxes->Shown().first(), QString::fromStdString(Mui::MessageText(25)));
    QVERIFY(!m_connection->Device().IsConnected());
    QVERIFY(m_form->MenuConnectAction->isVisible());
}

int main(int argc, char* argv[])
{
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connection.moc"
