// Settings transfer and configuration files end to end against the in-process
// simulator: read after connect, write and read back on a fresh connection, failed
// reads that keep the configuration, unsupported devices, factory reset, saving and
// opening in every format, and files of another firmware going into a panel.

#include "GuiTestSupport.h"

#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "connection/ConnectionControl.h"
#include "connection/SettingsTransfer.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/SettingsPage.h"
#include "editor/pages/RadioGroup.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "shell/AppSettingsForm.h"
#include "shell/Localization.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryBuilder.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"
#include "shell/FileDialogs.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using SarvoMap::TSarvoMemoryMap;

namespace {

using GuiTest::Bytes;
using GuiTest::DataFolder;
using GuiTest::MakeSimulator;
using GuiTest::Msg;

// Joins the test data folder and the given file name, then opens that definition through the map
// catalogue. Tests edit the returned map and save it as a configuration file that the window then
// opens.
std::unique_ptr<TSarvoMemoryMap> OpenDefinition(const char* file)
{
    return SarvoMap::TMapCatalogue::OpenMapFile((DataFolder() + QLatin1Char('/') + QLatin1String(file)).toStdString());
}

} // namespace

// Each private slot is one Qt Test case, and init and cleanup run around every case. A case builds
// a window over a simulated device, then drives it through menu actions, timers and navigator
// calls. m_boxes scripts the answers to message boxes and records their texts. The file chooser
// hands out a fixed path and records each request in m_requests.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unplugDuringReadAfterConnectSaysSoOnce();
    void writeThenReadBackOnFreshConnection();
    void failedReadKeepsConfiguration();
    void unsupportedPanelTransfersNothing();
    void receiverReadsAndWrites();
    void factoryResetRestoresFactoryValues();
    void saveButtonOnPlainPageKeepsEditedFlag();
    void saveAndOpenInDemo_data();
    void saveAndOpenInDemo();
    void overwriteDeclinedKeepsOldFile();
    void brokenFileLeavesConfiguration();
    void sixteenPartitionFileConvertsIntoConnectedPanel();
    void compatibleFileListsChangesAndCanBeDeclined();
    void openingUnbindsKeysOfTransmitters();
    void keptDemoConfigurationSurvivesConnect();
    void closingAsksAboutUnsavedChanges();
    void unplugDuringReadWarnsAfterTheReadEnds();
    void commandLineFileOpensInDemo();

private:
    void MakeWindow(std::shared_ptr<TSimDevice> device);
    void ConnectSettings();
    void StartDemo(int system);
    void ChooseFile(const QString& path, int filter);
    void SelectPage(const QString& pageName);

    // The connection control is given this clock, so its timers fire only when a test calls the
    // timer handlers itself.
    TFakeClock m_clock;
    // Holds every file the tests save or open; initTestCase stops the run if it could not be
    // created.
    QTemporaryDir m_dir;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    // Built in MakeWindow with the form as its first argument and never deleted here; tests only
    // use it while that form exists.
    TConnectionControl* m_connection = nullptr;
    // Queued Answer and Acknowledge calls are used up by the boxes in the order they appear, and
    // Shown returns the texts of the boxes shown so far.
    std::unique_ptr<TScriptedBoxes> m_boxes;
    // Filled only by the chooser that ChooseFile installs, one entry per file dialog the window
    // opens.
    QList<TFileDialogs::TRequest> m_requests;
};

void TestTransfer::initTestCase()
{
    // Runs once for the whole run, before the first case.
    GuiTest::LoadProgramTexts();
    QVERIFY(m_dir.isValid());
}

void TestTransfer::init()
{
    // Each case starts from empty stored settings, a new box script and no recorded file requests,
    // so nothing carries over from an earlier case.
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
    m_requests.clear();
}

void TestTransfer::cleanup()
{
    // The chooser lambda captures this, so it is removed before anything else. The form goes
    // before the settings form because it was built with a pointer to it.
    TFileDialogs::ResetChooser();
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
}

// Each call replaces the whole window. The port factory builds a new TSimPort over the same shared
// device on every connect, so a second window over the same device reads the memory that the first
// one wrote.
void TestTransfer::MakeWindow(std::shared_ptr<TSimDevice> device)
{
    // The old form holds a pointer to the old settings form, so it goes first.
    m_form.reset();
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    // The lambda copies the shared_ptr, so the device stays alive for as long as the connection
    // can open ports.
    m_connection = new TConnectionControl(
        m_form.get(), [device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); }, &m_clock);
    // With pumping off, a transfer runs start to finish without processing events in between;
    // unplugDuringReadWarnsAfterTheReadEnds turns it on.
    m_connection->PumpMessages = false;
}

// Online mode needs the device settings category to be open; one manual timer tick then connects
// and runs the read that follows a connect. A failed QVERIFY here returns only from this helper,
// and the calling test goes on after the failure is recorded.
void TestTransfer::ConnectSettings()
{
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_connection->OnlineTimerTimer();
    QVERIFY(m_connection->Device().IsConnected());
    QVERIFY(m_connection->CurrentMap());
}

void TestTransfer::StartDemo(int system)
{
    // The default system is taken from the settings form combo, by index, before demo mode starts.
    m_settings->DefaultSystemCmb->setCurrentIndex(system);
    Command(*m_form, "MenuDemoAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    // One demo timer tick builds the demo configuration without any device.
    m_connection->DemoTimerTimer();
    QVERIFY(m_connection->CurrentMap());
}

void TestTransfer::ChooseFile(const QString& path, int filter)
{
    // The chooser stays installed until cleanup, so later Save or Open triggers in the same case
    // reuse this path and filter.
    TFileDialogs::SetChooser([this, path, filter](const TFileDialogs::TRequest& request) {
        m_requests << request;
        return TFileDialogs::TChoice{path, filter};
    });
}

void TestTransfer::SelectPage(const QString& pageName)
{
    // The page's index in PageNames is taken as its position in a pre-order walk of the tree, so
    // the iterator is stepped that many times.
    const int index = m_form->Navigator()->PageNames().indexOf(pageName);
    QVERIFY2(index >= 0, qPrintable(pageName));
    QTreeWidgetItemIterator it(Child<QTreeWidget>(*m_form, "DevSettingsTV"));
    for (int i = 0; i < index; ++i)
        ++it;
    Child<QTreeWidget>(*m_form, "DevSettingsTV")->setCurrentItem(*it);
    // Confirms the walk landed on the requested page, which catches a tree whose order differs
    // from PageNames.
    QCOMPARE(m_form->Pages()->Active()->PageName(), pageName);
}

void TestTransfer::writeThenReadBackOnFreshConnection()
{
    auto device = MakeSimulator("QVM-M-e-9");
    MakeWindow(device);
    ConnectSettings();
    // The read that follows a connect shows no box and leaves both transfers available.
    QVERIFY(m_boxes->Shown().isEmpty());
    QVERIFY(Command(*m_form, "MenuReadAction")->isEnabled());
    QVERIFY(Command(*m_form, "MenuWriteAction")->isEnabled());
    QVERIFY(!m_connection->DemoConfiguration());

    // The installer changes the user password and the built-in sounder on the page.
    SelectPage(QStringLiteral("RMainSettingsTS"));
    TSettingsPage* page = m_form->Pages()->Active();
    page->findChild<QLineEdit*>(QStringLiteral("UserPwdEdit"))->setText(QStringLiteral("4321"));
    // Button 2 and the spin value land in the two bytes of internal_sound, as the reread below
    // shows: {2, 42}.
    page->findChild<TRadioGroup*>(QStringLiteral("InternalSoundRG"))->Button(2)->click();
    page->findChild<QSpinBox*>(QStringLiteral("Timesound"))->setValue(42);
    // The single queued acknowledgement answers the box shown once the write ends.
    m_boxes->Acknowledge();
    Command(*m_form, "MenuWriteAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(28)});
    QCOMPARE(m_form->StatusText(0), Msg(28));
    // After a successful write no block is flagged as modified.
    QVERIFY(!m_connection->CurrentMap()->AnyModified());

    // A new window and connection over the same simulated device, so the values must come from the
    // device's memory, not from the old map.
    MakeWindow(device);
    ConnectSettings();
    const TSarvoMemoryMap& reread = *m_connection->CurrentMap();
    // The four typed characters fill the start of the six-byte field, and the two unused bytes
    // read back as 0xFF.
    QCOMPARE(Bytes(reread, "user_pw"), (std::vector<uint8_t>{'4', '3', '2', '1', 0xFF, 0xFF}));
    QCOMPARE(Bytes(reread, "internal_sound"), (std::vector<uint8_t>{2, 42}));
    SelectPage(QStringLiteral("RMainSettingsTS"));
    page = m_form->Pages()->Active();
    QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("UserPwdEdit"))->text(), QStringLiteral("4321"));
    QCOMPARE(page->findChild<QSpinBox*>(QStringLiteral("Timesound"))->value(), 42);

    // An explicit read informs with a box.
    m_boxes->Clear();
    m_boxes->Acknowledge();
    Command(*m_form, "MenuReadAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(31)});
    QCOMPARE(m_form->StatusText(0), Msg(31));
}

void TestTransfer::failedReadKeepsConfiguration()
{
    auto device = MakeSimulator("QVM-D-e-13");
    MakeWindow(device);
    ConnectSettings();
    TSarvoMemoryMap& map = *m_connection->CurrentMap();
    // A value that differs from the device's is stored first, so the check below shows the failed
    // read did not overwrite it.
    map["internal_sound"].StoreValue(std::vector<uint8_t>{1, 77});
    TSimFaultPlan plan;
    plan.Kind = TSimFaultKind::DropReply;
    plan.FromReply = 3; // the read starts, then the device stops answering
    // With the plan set, the simulator stops replying from reply 3 onward, partway through the
    // read.
    device->SetFaultPlan(plan);
    m_boxes->Clear();
    m_boxes->Acknowledge();
    Command(*m_form, "MenuReadAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(32)});
    QCOMPARE(m_form->StatusText(0), Msg(32));
    QCOMPARE(Bytes(map, "internal_sound"), (std::vector<uint8_t>{1, 77}));
    // A map that did not come from this read must not go back to the panel.
    QVERIFY(Command(*m_form, "MenuReadAction")->isEnabled());
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled());
    const uint64_t before = device->BytesReceived();
    m_boxes->Clear();
    m_boxes->Acknowledge();
    // The handler is called directly because the action is disabled. It must send nothing, show
    // one box and set status Msg(29).
    m_connection->Transfer()->MenuWriteActionExecute();
    QCOMPARE(device->BytesReceived(), before);
    QCOMPARE(m_boxes->Shown().size(), 1);
    QCOMPARE(m_form->StatusText(0), Msg(29));
}

void TestTransfer::unsupportedPanelTransfersNothing()
{
    // A copy of a known profile with the descriptor's Major set to 7. The panel still connects,
    // but the test expects no transfer in either direction.
    TSimDeviceProfile profile = *TSimProfiles::ForDeviceType("QVM-M-e-9");
    profile.Descriptor.Major = 7;
    auto device = MakeSimulator(profile);
    MakeWindow(device);
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_connection->OnlineTimerTimer();
    QVERIFY(m_connection->Device().IsConnected());
    m_boxes->Clear();
    const uint64_t before = device->BytesReceived();
    // The read action is enabled by hand so that the trigger reaches its handler at all.
    Command(*m_form, "MenuReadAction")->setEnabled(true);
    Command(*m_form, "MenuReadAction")->trigger();
    m_connection->Transfer()->MenuWriteActionExecute();
    // Neither the read nor the write sent a byte to the device, and no box appeared.
    QCOMPARE(device->BytesReceived(), before);
    QVERIFY(m_boxes->Shown().isEmpty());
    QVERIFY(Command(*m_form, "MenuReadAction")->isEnabled());
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled());
}

void TestTransfer::receiverReadsAndWrites()
{
    auto device = MakeSimulator("QVM-RPU");
    MakeWindow(device);
    ConnectSettings();
    TSarvoMemoryMap& map = *m_connection->CurrentMap();
    // Change the first writable block and see it arrive in the device's memory.
    SarvoMap::TConfigBlockBase* changed = nullptr;
    for (const auto& block : map.Blocks())
        if ((block->Access() & SarvoMap::kAccessWrite) && !TSarvoMemoryMap::IsSystemBlock(block->Name())) {
            changed = block.get();
            break;
        }
    QVERIFY(changed);
    std::vector<uint8_t> value(changed->CurrentValue().begin(), changed->CurrentValue().end());
    // XOR with 0x5A always changes the byte: 0x00 becomes 0x5A and 0x5A becomes 0x00.
    value[0] = static_cast<uint8_t>(value[0] ^ 0x5A);
    changed->StoreValue(value);
    m_boxes->Clear();
    m_boxes->Acknowledge();
    Command(*m_form, "MenuWriteAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(28)});
    // The device memory at the block's address now holds the changed first byte.
    QCOMPARE(device->Memory()[changed->Address()], value[0]);
}

void TestTransfer::factoryResetRestoresFactoryValues()
{
    MakeWindow(MakeSimulator("QVM-M-e-9"));
    StartDemo(0);
    TSarvoMemoryMap& map = *m_connection->CurrentMap();
    // The demo map's starting value is taken as the factory value that the reset must bring back.
    const std::vector<uint8_t> factory = Bytes(map, "internal_sound");
    map["internal_sound"].StoreValue(std::vector<uint8_t>{2, 99});
    // Enabled by hand so the trigger reaches the handler in demo mode.
    Command(*m_form, "SetFactorySettingsAction")->setEnabled(true);
    m_boxes->Acknowledge();
    Command(*m_form, "SetFactorySettingsAction")->trigger();
    QCOMPARE(Bytes(map, "internal_sound"), factory);
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(363)});
}

void TestTransfer::saveButtonOnPlainPageKeepsEditedFlag()
{
    MakeWindow(MakeSimulator("QVM-M-e-9"));
    StartDemo(0);
    // SelectSubMenuTS is shown through the navigator; on that page the save button must leave the
    // edited flag set.
    m_form->Navigator()->ShowPage(QStringLiteral("SelectSubMenuTS"));
    m_form->SetPageEdited(true);
    m_form->Navigator()->SaveSettingsButtonClick();
    QVERIFY(m_form->PageEdited());
}

void TestTransfer::saveAndOpenInDemo_data()
{
    QTest::addColumn<int>("saveFilter");
    QTest::addColumn<int>("openFilter");
    QTest::addColumn<QString>("name");
    // Each row saves with one filter index and opens with another; for the xml row the open index
    // is 3, not 2.
    QTest::newRow("binary") << 0 << 0 << "demo.rcfg";
    QTest::newRow("text") << 1 << 1 << "demo.tcfg";
    QTest::newRow("xml") << 2 << 3 << "demo.xcfg";
}

void TestTransfer::saveAndOpenInDemo()
{
    QFETCH(int, saveFilter);
    QFETCH(int, openFilter);
    QFETCH(QString, name);
    MakeWindow(MakeSimulator("QVM-M-e-9"));
    StartDemo(1); // system 3 panels
    TSarvoMemoryMap& map = *m_connection->CurrentMap();
    map["internal_sound"].StoreValue(std::vector<uint8_t>{2, 12});
    const QString path = m_dir.filePath(name);
    // Removing the file first keeps the overwrite question from appearing during the save.
    QFile::remove(path);
    ChooseFile(path, saveFilter);
    Command(*m_form, "FileSaveAction")->setEnabled(true);
    Command(*m_form, "FileSaveAction")->trigger();
    QCOMPARE(m_form->StatusText(0), Msg(5));
    QVERIFY(QFile::exists(path));
    QVERIFY(!map.AnyModified()); // saved: closing has nothing to ask
    // The save dialog proposes a name that starts with the map's device prefix and an underscore.
    QVERIFY(m_requests.first().ProposedName.startsWith(QString::fromStdString(map.DevPrefix()) + QLatin1Char('_')));

    // A change made after saving leaves the map modified, so opening asks about it first, and the
    // queued No discards it.
    map["internal_sound"].StoreValue(std::vector<uint8_t>{0, 1});
    const QString captionBefore = m_form->windowTitle();
    m_boxes->Answer(QMessageBox::No); // the unsaved change is not kept
    ChooseFile(path, openFilter);
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(m_form->StatusText(0), Msg(9));
    // The opened file restores the value saved earlier, {2, 12}, not the later {0, 1}.
    QCOMPARE(Bytes(*m_connection->CurrentMap(), "internal_sound"), (std::vector<uint8_t>{2, 12}));
    // After opening, the window title is the old title followed by " - " and more text.
    QVERIFY(m_form->windowTitle().startsWith(captionBefore + QStringLiteral(" - ")));
}

void TestTransfer::overwriteDeclinedKeepsOldFile()
{
    MakeWindow(MakeSimulator("QVM-M-e-9"));
    StartDemo(0);
    const QString path = m_dir.filePath(QStringLiteral("keep.rcfg"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An existing file with known contents, so the test can check that declining the overwrite
        // leaves it as it was.
        file.write("old");
    }
    ChooseFile(path, 0);
    // The queued No answers the overwrite question, which is the only box shown.
    m_boxes->Answer(QMessageBox::No);
    Command(*m_form, "FileSaveAction")->setEnabled(true);
    Command(*m_form, "FileSaveAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(4)});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TestTransfer::brokenFileLeavesConfiguration()
{
    MakeWindow(MakeSimulator("QVM-M-e-9"));
    StartDemo(0);
    TSarvoMemoryMap* before = m_connection->CurrentMap();
    // Clearing every modified flag lets the last check show that the failed open set none again.
    before->SetModifiedAll(false);
    const QString path = m_dir.filePath(QStringLiteral("broken.rcfg"));
    {
        // A header that announces far more bytes than follow.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Nine zero bytes, then the four header bytes, then ten bytes of 0x01: 23 bytes in all.
        QByteArray header(9, '\0');
        header += QByteArray("\xff\xff\x00\x00", 4);
        file.write(header + QByteArray(10, '\1'));
    }
    ChooseFile(path, 0);
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    // The status starts with Msg(10), and more text may follow it.
    QVERIFY(m_form->StatusText(0).startsWith(Msg(10)));
    // The same map object is still current, so the failed open replaced nothing.
    QCOMPARE(m_connection->CurrentMap(), before);
    QVERIFY(!before->AnyModified());
}

void TestTransfer::sixteenPartitionFileConvertsIntoConnectedPanel()
{
    // A 16-partition file of the same device type with two named partitions.
    auto source = OpenDefinition("305_e_1_7_5.xml");
    QVERIFY(source);
    std::vector<uint8_t> names(source->operator[]("partition_name").CurrentValue().begin(),
                               source->operator[]("partition_name").CurrentValue().end());
    // Offsets 0 and 16 of the source name field get 'A' and 'B'; after conversion they are
    // expected at offsets 0 and 48.
    names[0] = 'A';
    names[16] = 'B';
    source->operator[]("partition_name").StoreValue(names);
    const QString path = m_dir.filePath(QStringLiteral("sixteen.rcfg"));
    QVERIFY(source->SaveToFile(path.toStdString(), SarvoMap::TConfigFileFormat::Binary));

    MakeWindow(MakeSimulator("QVM-M-e-9"));
    ConnectSettings();
    m_boxes->Clear();
    // Yes accepts the conversion question, and the acknowledgement answers the box that follows
    // it.
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Acknowledge();
    ChooseFile(path, 0);
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    // The question lists what changes, then the share of settings carried over.
    QCOMPARE(m_boxes->Shown().size(), 2);
    QVERIFY(m_boxes->Shown()[0].contains(QStringLiteral("partition_name")));
    // Msg(319) has a placeholder, so only its text before the first '%' is compared.
    QVERIFY(m_boxes->Shown()[1].startsWith(Msg(319).section(QLatin1Char('%'), 0, 0)));
    QCOMPARE(m_form->StatusText(0), Msg(9));
    const std::vector<uint8_t> converted = Bytes(*m_connection->CurrentMap(), "partition_name");
    QCOMPARE(converted[0], uint8_t('A'));
    QCOMPARE(converted[48], uint8_t('B')); // partition 17's name lives at 48 in the 48-partition record
}

void TestTransfer::compatibleFileListsChangesAndCanBeDeclined()
{
    auto source = OpenDefinition("305_e_1_9_4.xml");
    // One value differs from the simulator's, so the opened file has a change to list.
    source->operator[]("internal_sound").StoreValue(std::vector<uint8_t>{2, 55});
    const QString path = m_dir.filePath(QStringLiteral("same.rcfg"));
    QVERIFY(source->SaveToFile(path.toStdString(), SarvoMap::TConfigFileFormat::Binary));

    MakeWindow(MakeSimulator("QVM-M-e-9"));
    ConnectSettings();
    TSarvoMemoryMap* before = m_connection->CurrentMap();
    const std::vector<uint8_t> sound = Bytes(*before, "internal_sound");
    m_boxes->Clear();
    // No declines the question that lists the changes; the status becomes Msg(7) and the current
    // map and its value stay the same.
    m_boxes->Answer(QMessageBox::No);
    ChooseFile(path, 0);
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(m_boxes->Shown().size(), 1);
    QVERIFY(m_boxes->Shown()[0].startsWith(Msg(322)));
    QVERIFY(m_boxes->Shown()[0].contains(QStringLiteral("internal_sound")));
    QCOMPARE(m_form->StatusText(0), Msg(7));
    QCOMPARE(m_connection->CurrentMap(), before);
    QCOMPARE(Bytes(*before, "internal_sound"), sound);

    // Accepted, the file's values replace the configuration.
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    // The chooser installed above is still active, so this trigger opens the same file again.
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(Bytes(*m_connection->CurrentMap(), "internal_sound"), (std::vector<uint8_t>{2, 55}));
}

void TestTransfer::openingUnbindsKeysOfTransmitters()
{
    // A file of an "e" panel in which transmitters 1 and 2 are bound to keys 3 and 7.
    auto source = OpenDefinition("305_e_1_9_4.xml");
    auto& keys = (*source)["tm_keys"];
    // The tm_keys field is split into 96 equal slots, and stride is the size of one slot in bytes.
    const int stride = keys.Size() / 96;
    std::vector<uint8_t> keyBytes(keys.CurrentValue().begin(), keys.CurrentValue().end());
    // Key 3 gets bytes 0x30 to 0x35 at offset 2 * stride, and key 7 gets 0x70 to 0x75 at offset 6
    // * stride.
    for (int k : {3, 7})
        for (int i = 0; i < 6; ++i)
            keyBytes[(k - 1) * stride + i] = static_cast<uint8_t>(0x10 * k + i);
    keys.StoreValue(keyBytes);
    // A zero-filled bindings field in which transmitters 1 and 2 point at keys 3 and 7.
    std::vector<uint8_t> bindings((*source)["rpd_tm_num"].Size(), 0);
    bindings[0] = 3;
    bindings[1] = 7;
    (*source)["rpd_tm_num"].StoreValue(bindings);
    (*source)["tm_keys_count"].StoreValue(std::vector<uint8_t>{2});
    const QString path = m_dir.filePath(QStringLiteral("keys.rcfg"));
    QVERIFY(source->SaveToFile(path.toStdString(), SarvoMap::TConfigFileFormat::Binary));

    MakeWindow(MakeSimulator("QVM-M-e-9"));
    StartDemo(0);
    ChooseFile(path, 0);
    // The single acknowledgement answers the warning about the keys being unbound.
    m_boxes->Acknowledge();
    Command(*m_form, "FileOpenAction")->setEnabled(true);
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(m_boxes->Shown().size(), 1);
    const QString warning = m_boxes->Shown().first();
    // Each key is listed by number, then its six bytes in hex with the highest offset first: 0x35
    // down to 0x30 for key 3.
    QVERIFY2(warning.contains(QStringLiteral("3: 353433323130")), qPrintable(warning));
    QVERIFY2(warning.contains(QStringLiteral("7: 757473727170")), qPrintable(warning));
    const TSarvoMemoryMap& opened = *m_connection->CurrentMap();
    // After opening, no keys are counted, transmitter 1 has no binding and the first byte of key
    // 3's slot is 0xFF.
    QCOMPARE(Bytes(opened, "tm_keys_count"), std::vector<uint8_t>{0});
    QCOMPARE(Bytes(opened, "rpd_tm_num")[0], uint8_t(0));
    QCOMPARE(Bytes(opened, "tm_keys")[2 * stride], uint8_t(0xFF));
}

void TestTransfer::keptDemoConfigurationSurvivesConnect()
{
    auto device = MakeSimulator("QVM-M-e-9");
    MakeWindow(device);
    StartDemo(0);
    QVERIFY(m_connection->DemoConfiguration());
    TSarvoMemoryMap* demo = m_connection->CurrentMap();
    demo->operator[]("internal_sound").StoreValue(std::vector<uint8_t>{2, 66});

    // Connecting asks before the device's configuration replaces the edited one; No keeps it.
    m_boxes->Answer(QMessageBox::No);
    // The queued No answers the Msg(320) question; the device connects, but the edited demo map
    // stays current.
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Device().IsConnected());
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(320)});
    QCOMPARE(m_connection->CurrentMap(), demo);
    QCOMPARE(Bytes(*demo, "internal_sound"), (std::vector<uint8_t>{2, 66}));
    QVERIFY(Command(*m_form, "MenuReadAction")->isEnabled());
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled()); // nothing was read on this connection yet

    // A read that fails keeps it too.
    m_connection->MenuDisconnectActionExecute();
    TSimFaultPlan plan;
    plan.Kind = TSimFaultKind::DropReply;
    plan.FromReply = 3;
    m_boxes->Clear();
    // Yes accepts the question this time, and the acknowledgement answers the box of the read that
    // then fails.
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Acknowledge(); // the read fails
    device->SetFaultPlan(plan);
    m_connection->MenuConnectActionExecute();
    // Other boxes may appear as well, so the test only checks that Msg(32) is among them, and it
    // joins all texts for the failure message.
    QVERIFY2(m_boxes->Shown().contains(Msg(32)), qPrintable(m_boxes->Shown().join(QLatin1Char('|'))));
    QCOMPARE(m_connection->CurrentMap(), demo);
    QCOMPARE(Bytes(*demo, "internal_sound"), (std::vector<uint8_t>{2, 66}));
}

void TestTransfer::closingAsksAboutUnsavedChanges()
{
    // Connected: 258 first, then 304; Yes writes the change to the panel.
    auto device = MakeSimulator("QVM-D-e-13");
    MakeWindow(device);
    ConnectSettings();
    TSarvoMemoryMap& map = *m_connection->CurrentMap();
    map["internal_sound"].StoreValue(std::vector<uint8_t>{2, 88});
    const int soundAddress = map["internal_sound"].Address(); // closing frees the map
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    // Yes to Msg(258), Yes to Msg(304), then an acknowledgement for Msg(28) after the write.
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Acknowledge(); // written
    QVERIFY(m_form->close());
    QCOMPARE(m_boxes->Shown(), (QStringList{Msg(258), Msg(304), Msg(28)}));
    // The second byte of internal_sound, at its address plus one, reached the device as 88.
    QCOMPARE(device->Memory()[soundAddress + 1], uint8_t(88));

    // Not connected: 305 offers to save; No closes without saving. "No" to 258 keeps the window.
    MakeWindow(device);
    StartDemo(0);
    m_form->show();
    m_connection->CurrentMap()->operator[]("internal_sound").StoreValue(std::vector<uint8_t>{2, 89});
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::No);
    // No to Msg(258) cancels the close, and close returns false.
    QVERIFY(!m_form->close());
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(258)});
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::Yes);
    // Yes to Msg(258), then No to the save offer Msg(305), and the window closes.
    m_boxes->Answer(QMessageBox::No);
    QVERIFY(m_form->close());
    QCOMPARE(m_boxes->Shown(), (QStringList{Msg(258), Msg(305)}));
}

void TestTransfer::unplugDuringReadWarnsAfterTheReadEnds()
{
    auto device = MakeSimulator("QVM-M-e-9");
    MakeWindow(device);
    ConnectSettings();
    TSarvoMemoryMap* map = m_connection->CurrentMap();
    map->operator[]("internal_sound").StoreValue(std::vector<uint8_t>{2, 31});
    // Events run between packets, as in the program: the removal arrives mid-read.
    m_connection->PumpMessages = true;
    TSimFaultPlan plan;
    plan.Kind = TSimFaultKind::Unplug;
    // The unplug comes after 40 packets, which falls during the read.
    plan.AfterPackets = 40;
    device->SetFaultPlan(plan);
    m_boxes->Clear();
    m_boxes->Acknowledge(2); // the failed read, then the removal
    Command(*m_form, "MenuReadAction")->trigger();
    // QTRY_COMPARE processes events and polls until the count is 1 or its timeout runs out,
    // because the removal is reported from the event loop.
    QTRY_COMPARE(m_boxes->Shown().count(Msg(25)), 1);
    QVERIFY(!m_connection->Device().IsConnected());
    QVERIFY(m_boxes->Shown().contains(Msg(32)));
    // The failed read kept the same map and the value set before it.
    QCOMPARE(m_connection->CurrentMap(), map);
    QCOMPARE(Bytes(*map, "internal_sound"), (std::vector<uint8_t>{2, 31}));
}

void TestTransfer::commandLineFileOpensInDemo()
{
    // A file saved from a definition for another firmware, opened the way a command-line argument
    // would be.
    auto source = OpenDefinition("305_e_3_11_4.xml");
    source->operator[]("internal_sound").StoreValue(std::vector<uint8_t>{1, 21});
    const QString path = m_dir.filePath(QStringLiteral("start.rcfg"));
    QVERIFY(source->SaveToFile(path.toStdString(), SarvoMap::TConfigFileFormat::Binary));
    MakeWindow(MakeSimulator("QVM-D-e"));
    // Opening a file without a connection switches to demo mode, selects the QVM-D-e section and
    // puts "ev3.11.4" in the title.
    QVERIFY(m_connection->OpenCommandLineFile(path));
    QVERIFY(Command(*m_form, "MenuDemoAction")->isChecked());
    QCOMPARE(m_form->Navigator()->CurrentSection(), QStringLiteral("QVM-D-e"));
    QCOMPARE(Bytes(*m_connection->CurrentMap(), "internal_sound"), (std::vector<uint8_t>{1, 21}));
    QVERIFY(m_form->windowTitle().contains(QStringLiteral("ev3.11.4")));
    // A path that does not exist makes the call return false.
    QVERIFY(!m_connection->OpenCommandLineFile(m_dir.filePath(QStringLiteral("absent.rcfg"))));
}

// The device goes away part-way through the read that follows a connect: the status
// says the read failed, the removal is reported once, and nothing can be written.
void TestTransfer::unplugDuringReadAfterConnectSaysSoOnce()
{
    auto device = MakeSimulator("QVM-M-e-9");
    MakeWindow(device);
    TSimFaultPlan plan;
    plan.Kind = TSimFaultKind::Unplug;
    plan.AfterPackets = 40; // identification passes, the configuration read does not
    device->SetFaultPlan(plan);
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->OpenCategory(TCategory::DeviceSettings);
    m_boxes->Acknowledge(2); // the failed read, then the removal
    // One manual tick connects, and the read that follows it fails because of the unplug.
    m_connection->OnlineTimerTimer();
    // The status already shows the failed read when the tick returns, before the removal is
    // reported.
    QCOMPARE(m_form->StatusText(0), Msg(32));
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled());
    QTRY_COMPARE(m_boxes->Shown().count(Msg(25)), 1);
    QVERIFY(!m_connection->Device().IsConnected());
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isEnabled());
    RunDueEvents(); // the removal is reported once, not again by what was still queued
    QCOMPARE(m_boxes->Shown().count(Msg(25)), 1);
}

int main(int argc, char* argv[])
{
    // The test environment is set up before QApplication is constructed.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    // The organization and application names are set before any test runs, so every window built
    // later sees the same names.
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestTransfer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transfer.moc"
