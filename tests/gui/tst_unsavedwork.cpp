// Work that is not on the device yet is not lost and not sent where it does not belong:
// closing the window with an edit still in a control (or restored factory values) offers
// it for writing or saving, every closing question defaults to the answer that loses
// nothing, and a write or save the installer asked for that did not happen keeps the
// window open and the configuration in place; a configuration kept from a file when a
// device is connected goes only to a device it fits, and leaves the panel its own slots.

#include "GuiTestSupport.h"

#include "configmodel/ConfigurationFile.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "connection/ConnectionControl.h"
#include "connection/SettingsTransfer.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/SettingsPage.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "ports/SimPort.h"
#include "shell/AppSettingsForm.h"
#include "shell/FileDialogs.h"
#include "shell/Localization.h"
#include "sim/SimDevice.h"
#include "sim/SimFaultPlan.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using SarvoMap::TSarvoMemoryMap;

namespace {

using GuiTest::Bytes;
using GuiTest::DataFolder;
using GuiTest::MakeSimulator;
using GuiTest::Msg;

// A panel with realistic content (names, codes, keys): its settings are not the factory ones.
std::shared_ptr<TSimDevice> MakeSeededSimulator(const std::string& type)
{
    const TSimDeviceProfile profile = *TSimProfiles::ForDeviceType(type);
    std::string error;
    auto memory = TSimMemoryBuilder(DataFolder().toStdString()).SeededMemory(profile, error);
    return std::make_shared<TSimDevice>(profile, memory.value_or(std::vector<uint8_t>{}));
}

// The USB socket of the test: whatever simulated device is plugged in when the port opens.
class TSocketPort : public TPort {
public:
    explicit TSocketPort(const std::shared_ptr<TSimDevice>* plugged) : m_plugged(plugged) {}
    int Open() override
    {
        m_port = std::make_unique<TSimPort>(*m_plugged);
        m_port->SetRemovalHandler([this] { RaiseRemoval(); });
        ArmRemoval();
        return m_port->Open();
    }
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t* buffer, uint32_t count) override { return m_port && m_port->Read(buffer, count); }
    bool Write(const uint8_t* buffer, uint32_t count) override { return m_port && m_port->Write(buffer, count); }
    void Purge() override {}
    void Close() override
    {
        if (m_port)
            m_port->Close();
    }
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return m_port ? m_port->BytesRead() : 0; }
    uint32_t BytesWritten() override { return m_port ? m_port->BytesWritten() : 0; }
    int32_t GetUserValue() override { return 0; }
    void SetUserValue(int32_t) override {}
    bool IsOpen() override { return m_port && m_port->IsOpen(); }

private:
    const std::shared_ptr<TSimDevice>* m_plugged;
    std::unique_ptr<TSimPort> m_port;
};

} // namespace

class TestUnsavedWork : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closingOffersAnEditStillInItsControl_data();
    void closingOffersAnEditStillInItsControl();
    void closingStaysOpenWhileTheOfferedChangesAreNotKept_data();
    void closingStaysOpenWhileTheOfferedChangesAreNotKept();
    void closingOffersRestoredFactorySettings();
    void openingAFileKeepsChangesWhoseSaveDidNotHappen();
    void keptFileIsCheckedAgainstTheConnectedDevice_data();
    void keptFileIsCheckedAgainstTheConnectedDevice();
    void configurationKeptForOneDeviceIsNotWrittenToTheNext();

private:
    void MakeWindow();
    void ConnectSettings();
    void StartDemo();
    void OpenFile(const QString& path);
    QString MakeFile(const char* definition, uint8_t sound);
    void ChooseFile(const QString& path, int filter);
    void SelectPage(const QString& pageName);

    TFakeClock m_clock;
    QTemporaryDir m_dir;
    std::shared_ptr<TSimDevice> m_plugged;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    TConnectionControl* m_connection = nullptr;
    std::unique_ptr<TScriptedBoxes> m_boxes;
};

void TestUnsavedWork::initTestCase()
{
    GuiTest::LoadProgramTexts();
    QVERIFY(m_dir.isValid());
}

void TestUnsavedWork::init()
{
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
}

void TestUnsavedWork::cleanup()
{
    TFileDialogs::ResetChooser();
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
}

void TestUnsavedWork::MakeWindow()
{
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    m_connection = new TConnectionControl(
        m_form.get(), [this]() -> std::unique_ptr<TPort> { return std::make_unique<TSocketPort>(&m_plugged); },
        &m_clock);
    m_connection->PumpMessages = false;
}

void TestUnsavedWork::ConnectSettings()
{
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_connection->OnlineTimerTimer();
    QVERIFY(m_connection->Device().IsConnected());
    QVERIFY(m_connection->CurrentMap());
}

void TestUnsavedWork::StartDemo()
{
    m_settings->DefaultSystemCmb->setCurrentIndex(0); // system 1 panels, the newest firmware
    Command(*m_form, "MenuDemoAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_connection->DemoTimerTimer();
    QVERIFY(m_connection->CurrentMap());
}

void TestUnsavedWork::ChooseFile(const QString& path, int filter)
{
    TFileDialogs::SetChooser([path, filter](const TFileDialogs::TRequest&) { return TFileDialogs::TChoice{path, filter}; });
}

void TestUnsavedWork::OpenFile(const QString& path)
{
    ChooseFile(path, 0);
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(m_form->StatusText(0), Msg(9));
}

// A file of `definition` at factory values with the built-in sounder's time set to `sound`.
QString TestUnsavedWork::MakeFile(const char* definition, uint8_t sound)
{
    auto map = SarvoMap::TMapCatalogue::OpenMapFile((DataFolder() + QLatin1Char('/') + QLatin1String(definition)).toStdString());
    const QString path = m_dir.filePath(QLatin1String(definition) + QStringLiteral(".rcfg"));
    if (!map)
        return path;
    if (SarvoMap::TConfigBlockBase* block = map->Find("internal_sound"))
        block->StoreValue(std::vector<uint8_t>{2, sound});
    map->SaveToFile(path.toStdString(), SarvoMap::TConfigFileFormat::Binary);
    return path;
}

void TestUnsavedWork::SelectPage(const QString& pageName)
{
    const int index = m_form->Navigator()->PageNames().indexOf(pageName);
    QVERIFY2(index >= 0, qPrintable(pageName));
    QTreeWidgetItemIterator it(Child<QTreeWidget>(*m_form, "DevSettingsTV"));
    for (int i = 0; i < index; ++i)
        ++it;
    Child<QTreeWidget>(*m_form, "DevSettingsTV")->setCurrentItem(*it);
    QCOMPARE(m_form->Pages()->Active()->PageName(), pageName);
}

void TestUnsavedWork::closingOffersAnEditStillInItsControl_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("control"); // on the main settings page
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QByteArray>("bytes"); // the block's bytes from its second on
    // The built-in sounder's time is byte 1 of its block.
    QTest::newRow("sounder time, connected") << true << "Timesound" << "57" << "internal_sound" << QByteArray("\x39", 1);
    QTest::newRow("sounder time, no device") << false << "Timesound" << "57" << "internal_sound" << QByteArray("\x39", 1);
    // The administrator password of an "e" panel: its characters, the rest 0xFF.
    QTest::newRow("password, connected") << true << "UserPwdEdit" << "4321" << "user_pw"
                                         << QByteArray("321\xff\xff", 5);
    QTest::newRow("password, no device") << false << "UserPwdEdit" << "4321" << "user_pw"
                                         << QByteArray("321\xff\xff", 5);
}

// Byte 0 of the block is left out: the sounder's mode there is not edited.
static QByteArray FromSecondByte(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()) + 1, int(bytes.size()) - 1);
}

void TestUnsavedWork::closingOffersAnEditStillInItsControl()
{
    QFETCH(bool, connected);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, block);
    QFETCH(QByteArray, bytes);
    m_plugged = MakeSimulator("QVM-M-e-9");
    MakeWindow();
    if (connected)
        ConnectSettings();
    else
        StartDemo();
    m_form->show();
    TSarvoMemoryMap& map = *m_connection->CurrentMap();
    const std::string name = block.toStdString();
    const int address = map[name].Address(); // closing frees the map
    QVERIFY2(FromSecondByte(Bytes(map, name.c_str())) != bytes, "the edit changes the block");
    SelectPage(QStringLiteral("RMainSettingsTS"));
    QWidget* edit = m_form->Pages()->Active()->findChild<QWidget*>(control);
    QVERIFY(edit);
    if (auto* spin = qobject_cast<QSpinBox*>(edit))
        spin->setValue(text.toInt());
    else
        qobject_cast<QLineEdit*>(edit)->setText(text);
    // The edit is only in the control: the page has not been left or saved.
    QVERIFY(!map.AnyModified());

    const QString file = m_dir.filePath(QStringLiteral("closing.rcfg"));
    QFile::remove(file);
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes); // quit
    m_boxes->Answer(QMessageBox::Yes); // write or save the changes
    if (connected)
        m_boxes->Acknowledge(); // written
    else
        ChooseFile(file, 0);
    QVERIFY(m_form->close());

    const int offer = connected ? 304 : 305;
    QStringList expected{Msg(258), Msg(offer)};
    if (connected)
        expected << Msg(28);
    QCOMPARE(m_boxes->Shown(), expected);
    // Enter on the quit question keeps the window; on the offer it keeps the changes.
    QCOMPARE(m_boxes->DefaultButtons().at(0), QMessageBox::No);
    QCOMPARE(m_boxes->DefaultButtons().at(1), QMessageBox::Yes);
    if (connected) {
        const auto& memory = m_plugged->Memory();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(memory.data()) + address + 1, bytes.size()), bytes);
    } else {
        const SarvoMap::TMapCatalogue catalogue(DataFolder().toStdString());
        std::string error;
        auto saved = SarvoMap::TConfigurationFile::Open(catalogue, file.toStdString(),
                                                        SarvoMap::TConfigFileFormat::Binary, error);
        QVERIFY2(saved, error.c_str());
        QCOMPARE(FromSecondByte(Bytes(*saved, name.c_str())), bytes);
    }
}

void TestUnsavedWork::closingStaysOpenWhileTheOfferedChangesAreNotKept_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("file"); // the save dialog's answer: empty cancels it
    QTest::addColumn<int>("status");
    QTest::newRow("the write fails") << true << QString() << 29;
    QTest::newRow("the save is cancelled") << false << QString() << 7;
    QTest::newRow("the save fails") << false << QStringLiteral("no-such-folder/x.rcfg") << 6;
}

// The installer said Yes to keeping the changes, and they were not kept: closing then
// would lose them, so the window stays open with the reason in the status bar.
void TestUnsavedWork::closingStaysOpenWhileTheOfferedChangesAreNotKept()
{
    QFETCH(bool, connected);
    QFETCH(QString, file);
    QFETCH(int, status);
    m_plugged = MakeSimulator("QVM-M-e-9");
    MakeWindow();
    if (connected)
        ConnectSettings();
    else
        StartDemo();
    m_form->show();
    TSarvoMemoryMap* map = m_connection->CurrentMap();
    (*map)["internal_sound"].StoreValue(std::vector<uint8_t>{2, 57});
    if (connected) {
        TSimFaultPlan silent;
        silent.Kind = TSimFaultKind::DropReply;
        m_plugged->SetFaultPlan(silent);
    }
    ChooseFile(file.isEmpty() ? QString() : m_dir.filePath(file), 0);
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Answer(QMessageBox::Yes);
    QVERIFY(!m_form->close());
    QCOMPARE(m_boxes->Shown(), (QStringList{Msg(258), Msg(connected ? 304 : 305)}));
    QVERIFY(m_form->isVisible());
    QVERIFY(m_form->StatusText(0).startsWith(Msg(status)));
    QCOMPARE(m_connection->CurrentMap(), map);
    QCOMPARE(Bytes(*map, "internal_sound"), (std::vector<uint8_t>{2, 57}));
    QVERIFY(map->AnyModified());

    // Declining the offer is the installer's choice: then the window closes.
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Answer(QMessageBox::No);
    QVERIFY(m_form->close());
    QCOMPARE(m_boxes->Shown(), (QStringList{Msg(258), Msg(connected ? 304 : 305)}));
}

// Restoring the factory settings changes the configuration in memory like any edit: it
// is offered on closing.
void TestUnsavedWork::closingOffersRestoredFactorySettings()
{
    m_plugged = MakeSeededSimulator("QVM-M-e-9");
    MakeWindow();
    ConnectSettings();
    QVERIFY(!m_connection->CurrentMap()->AnyModified());
    m_boxes->Clear();
    m_boxes->Acknowledge(); // restored
    Command(*m_form, "SetFactorySettingsAction")->setEnabled(true);
    Command(*m_form, "SetFactorySettingsAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(363)});
    const std::vector<uint8_t> before = m_plugged->Memory();

    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Acknowledge(); // written
    QVERIFY(m_form->close());
    QCOMPARE(m_boxes->Shown(), (QStringList{Msg(258), Msg(304), Msg(28)}));
    QVERIFY2(m_plugged->Memory() != before, "the factory settings went to the panel");
}

// Opening a file offers the unsaved changes first; when the installer wanted them saved
// and the save did not happen, the file does not replace them.
void TestUnsavedWork::openingAFileKeepsChangesWhoseSaveDidNotHappen()
{
    m_plugged = MakeSimulator("QVM-M-e-9");
    MakeWindow();
    StartDemo();
    TSarvoMemoryMap* map = m_connection->CurrentMap();
    (*map)["internal_sound"].StoreValue(std::vector<uint8_t>{2, 57});
    const QString file = MakeFile("305_e_1_9_4.xml", 0x47);
    QList<bool> dialogs; // Save of each file dialog shown
    TFileDialogs::SetChooser([&dialogs, file](const TFileDialogs::TRequest& request) {
        dialogs << request.Save;
        return TFileDialogs::TChoice{request.Save ? QString() : file, 0}; // the save is cancelled
    });
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(305)});
    QCOMPARE(dialogs, QList<bool>{true});
    QCOMPARE(m_form->StatusText(0), Msg(7));
    QCOMPARE(m_connection->CurrentMap(), map);
    QCOMPARE(Bytes(*map, "internal_sound"), (std::vector<uint8_t>{2, 57}));
}

void TestUnsavedWork::keptFileIsCheckedAgainstTheConnectedDevice_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("answerYes");
    // The plugged panel is a system 1 panel of firmware 1.9.4.
    QTest::newRow("same layout, kept") << "305_e_1_9_2.xml" << 320 << false;
    QTest::newRow("same layout, read") << "305_e_1_9_2.xml" << 320 << true;
    QTest::newRow("16-partition firmware, declined") << "305_e_1_7_5.xml" << 321 << false;
    QTest::newRow("16-partition firmware, read") << "305_e_1_7_5.xml" << 321 << true;
    QTest::newRow("system 3, declined") << "305_e_3_13_3.xml" << 321 << false;
    QTest::newRow("radio receiver, declined") << "18_d_10_4.xml" << 321 << false;
}

void TestUnsavedWork::keptFileIsCheckedAgainstTheConnectedDevice()
{
    QFETCH(QString, definition);
    QFETCH(int, question);
    QFETCH(bool, answerYes);
    m_plugged = MakeSimulator("QVM-M-e-9");
    MakeWindow();
    StartDemo();
    const QString file = MakeFile(qPrintable(definition), 0x47);
    OpenFile(file);
    // The panel's receiver slots (receivers 2, 3, 4, 1) and their protocols.
    constexpr int kSlots = 44;
    const std::vector<uint8_t> panelSlots{2, 3, 4, 1, 1, 0, 1, 1};
    std::copy(panelSlots.begin(), panelSlots.end(), m_plugged->Memory().begin() + kSlots);
    const std::vector<uint8_t> memory = m_plugged->Memory();

    m_boxes->Clear();
    m_boxes->Answer(answerYes ? QMessageBox::Yes : QMessageBox::No);
    m_connection->MenuConnectActionExecute();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(question)});
    QVERIFY2(m_plugged->Memory() == memory, "connecting writes nothing");

    const bool kept = question == 320 && !answerYes;
    if (answerYes) {
        // The device's own configuration replaces the file's.
        QVERIFY(m_connection->Device().IsConnected());
        QCOMPARE(QString::fromStdString(m_connection->CurrentMap()->DefinitionPath().filename().string()),
                 QStringLiteral("305_e_1_9_4.xml"));
        const int sound = (*m_connection->CurrentMap())["internal_sound"].Address();
        QCOMPARE(Bytes(*m_connection->CurrentMap(), "internal_sound"),
                 (std::vector<uint8_t>{memory[sound], memory[sound + 1]}));
    } else if (kept) {
        // It fits the panel, so writing it (as closing offers to) sends it there.
        QVERIFY(m_connection->Device().IsConnected());
        QVERIFY(m_connection->MapWritable());
        m_boxes->Clear();
        m_boxes->Acknowledge();
        m_connection->Transfer()->MenuWriteActionExecute();
        QCOMPARE(m_boxes->Shown(), QStringList{Msg(28)});
        const int sound = (*m_connection->CurrentMap())["internal_sound"].Address();
        QCOMPARE(int(m_plugged->Memory()[sound + 1]), 0x47);
        QCOMPARE(std::vector<uint8_t>(m_plugged->Memory().begin() + kSlots, m_plugged->Memory().begin() + kSlots + 8),
                 panelSlots);
    } else {
        // Declined: the device is let go and the file's configuration stays, unwritten.
        QVERIFY(!m_connection->Device().IsConnected());
        QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled());
        QVERIFY(m_connection->ConfigurationOpen());
        QVERIFY(!m_connection->MapWritable());
    }
}

// The installer keeps a file's configuration for one panel, then plugs in another of a
// different firmware: the configuration is checked again and never reaches that panel.
void TestUnsavedWork::configurationKeptForOneDeviceIsNotWrittenToTheNext()
{
    m_plugged = MakeSimulator("QVM-M-e-9");
    MakeWindow();
    StartDemo();
    OpenFile(MakeFile("305_e_1_9_4.xml", 0x47));
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::No); // keep the file's configuration
    m_connection->MenuConnectActionExecute();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(320)});
    QVERIFY(m_connection->MapWritable());
    m_connection->MenuDisconnectActionExecute();

    for (const bool answerYes : {false, true}) {
        m_plugged = MakeSimulator("QVM-M-e"); // firmware 1.7.5, 16 partitions
        const std::vector<uint8_t> memory = m_plugged->Memory();
        m_boxes->Clear();
        m_boxes->Answer(answerYes ? QMessageBox::Yes : QMessageBox::No);
        m_connection->MenuConnectActionExecute();
        QCOMPARE(m_boxes->Shown(), QStringList{Msg(321)});
        QVERIFY2(m_plugged->Memory() == memory, "connecting writes nothing");
        if (!answerYes) {
            QVERIFY(!m_connection->Device().IsConnected());
            QVERIFY(!m_connection->MapWritable());
            continue;
        }
        QCOMPARE(QString::fromStdString(m_connection->CurrentMap()->DefinitionPath().filename().string()),
                 QStringLiteral("305_e_1_7_5.xml"));
        QVERIFY(m_connection->MapWritable());
    }
}

int main(int argc, char* argv[])
{
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestUnsavedWork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsavedwork.moc"
