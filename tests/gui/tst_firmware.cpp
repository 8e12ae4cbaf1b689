// Writing firmware from the two firmware areas against the in-process simulator: a
// panel update followed by its configuration step, a voice-module update, a removal in
// the middle of a transfer, and the files the areas refuse.

#include "GuiTestSupport.h"

#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "connection/ConnectionControl.h"
#include "connection/FirmwareActions.h"
#include "editor/PageRegistry.h"
#include "editor/pages/RChangeSoftPage.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "ports/SimPort.h"
#include "session/DeviceConnection.h"
#include "shell/AppSettingsForm.h"
#include "shell/FileDialogs.h"
#include "shell/Localization.h"
#include "sim/SimDevice.h"
#include "sim/SimFirmwareBuilder.h"
#include "sim/SimProfiles.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Looks up a numbered message in the language chosen in initTestCase, so expectations are compared
// with the same catalogue the window uses to build its boxes.
QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

// Counts the boxes whose text begins with the given prefix, for messages that carry extra detail
// after their fixed text, where an exact match would fail; e.g. shown {"A x", "B", "A y"} with
// text "A" gives 2.
int CountStartingWith(const QStringList& shown, const QString& text)
{
    int count = 0;
    for (const QString& box : shown)
        if (box.startsWith(text))
            ++count;
    return count;
}

// Packs two characters into 16 bits, 'e' in the low byte and 'M' in the high byte, and is used as
// the variant of the extended images built below; the refused-files test builds a second variant
// the same way with 'D' in the high byte.
constexpr uint16_t kVariantMe = 'e' | ('M' << 8);

} // namespace

// Each slot builds its own window, simulated device and firmware folder through MakeWindow and
// WriteFile, and init and cleanup replace them, so no device memory, file or scripted answer
// carries over from one slot to the next.
class TestFirmware : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panelUpdateConfiguresAndComesBackWithTheNewVersion();
    void voiceModuleFileDroppedOnTheDeviceIsWritten();
    void removalMidTransferFailsOnceAndDisconnects();
    void filesThatDoNotFitOrAreListedAreRefused();

private:
    void MakeWindow(const std::string& deviceType);
    void WriteFile(const QString& name, const std::vector<uint8_t>& bytes);
    void ConnectArea(int area, int moduleData = 0);
    TRChangeSoftPage* Page() const;
    void SelectFile(const QString& name);

    // Handed to the connection control; the removal test resets it and then reads the total sleep
    // time to show that nothing waited on a device that was gone.
    TFakeClock m_clock;
    // Shared with the port factory, so every port the connection opens talks to this one device,
    // and its memory and write count can still be read after the link is closed.
    std::shared_ptr<TSimDevice> m_device;
    // Holds the firmware files a test writes; MakeWindow sets its path as the firmware path in the
    // settings, which is where the page's file list comes from.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    TConnectionControl* m_connection = nullptr;
    // Scripted message-box answers: a test queues them in the order the boxes are expected, then
    // reads Shown for the texts and Unanswered to confirm that every queued answer was used.
    std::unique_ptr<TScriptedBoxes> m_boxes;
};

void TestFirmware::initTestCase()
{
    // Both the localization and the message catalogue read from the test binary's own folder, and
    // the program folder is set before the messages are loaded.
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

void TestFirmware::init()
{
    // Stored settings are cleared before each slot, so a firmware path or any other setting from
    // an earlier slot cannot reach this window.
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestFirmware::cleanup()
{
    // The file chooser is reset because the refused-files test installs a stub that would
    // otherwise answer later dialogs, and the form is released before the settings it was given a
    // pointer to.
    TFileDialogs::ResetChooser();
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
    m_device.reset();
    m_folder.reset();
}

void TestFirmware::MakeWindow(const std::string& deviceType)
{
    // One simulated device is built from the profile for the given device type; the form, and then
    // the connection control with its port factory, are created around it.
    m_device = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType(deviceType), std::vector<uint8_t>{});
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    // The page lists the files in this folder, so a file written with WriteFile before the window
    // is made is offered for writing.
    m_settings->FirmwarePath->setText(m_folder->path());
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    // The lambda captures a copy of the shared pointer, so each connect gets a new TSimPort over
    // the same simulated device, including a reconnect after a firmware update.
    auto device = m_device;
    m_connection = new TConnectionControl(
        m_form.get(), [device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); }, &m_clock);
    m_connection->PumpMessages = false;
}

void TestFirmware::WriteFile(const QString& name, const std::vector<uint8_t>& bytes)
{
    // Writes the raw image bytes under the given name inside the test's temporary firmware folder.
    QFile file(m_folder->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void TestFirmware::ConnectArea(int area, int moduleData)
{
    // The work area is set first and the module value is stored on the connect action before
    // connecting; the tests pass 3 for the voice module and 0 where no module is named.
    m_form->SetWorkArea(static_cast<TWorkArea>(area));
    Command(*m_form, "MenuConnectAction")->setData(moduleData);
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Link().IsConnected());
    // Every firmware test relies on these checks: a live link, a visible and enabled write action,
    // and a visible open-file action.
    QVERIFY(Command(*m_form, "WriteFirmwareAction")->isVisible());
    QVERIFY(Command(*m_form, "WriteFirmwareAction")->isEnabled());
    QVERIFY(Command(*m_form, "OpenFirmwareFileAction")->isVisible());
}

TRChangeSoftPage* TestFirmware::Page() const
{
    // Finds the firmware page by its registered name; qobject_cast gives null if the page found is
    // of another type.
    return qobject_cast<TRChangeSoftPage*>(m_form->Pages()->Find(QStringLiteral("RChangeSoftTS")));
}

void TestFirmware::SelectFile(const QString& name)
{
    // Matches exactly in column 1, the column that holds the file name, and requires exactly one
    // match before making it current; the write action acts on the current item, and with none
    // current it shows message 160.
    const QList<QTreeWidgetItem*> found = Page()->FileList()->findItems(name, Qt::MatchExactly, 1);
    QCOMPARE(found.size(), 1);
    Page()->FileList()->setCurrentItem(found.first());
}

// A panel 1.7 updated to 1.9: the board-error question applies, the factory settings of
// the new firmware are written, and the panel comes back identified as 1.9.
void TestFirmware::panelUpdateConfiguresAndComesBackWithTheNewVersion()
{
    // The image carries code 305, the packed variant and version 1.9.4, and the confirmation box
    // is expected to show it as ev1.9.4.
    WriteFile(QStringLiteral("305_e_1_9_4.tsk"), TSimFirmwareBuilder::Extended({305, kVariantMe, 1, 9, 4}, 2000));
    MakeWindow("QVM-M-e");
    ConnectArea(1);
    // Row 0, column 2 of the device information shows the running version before the update,
    // ev1.7.5 for the QVM-M-e profile.
    QCOMPARE(Page()->DeviceInfo()->topLevelItem(0)->text(2), QStringLiteral("ev1.7.5"));
    SelectFile(QStringLiteral("305_e_1_9_4.tsk"));
    // The highest value the main gauge reaches is recorded, because the checks run only after the
    // write has finished and a single read at that point would not show that progress was
    // reported.
    int gaugePeak = 0;
    connect(Child<QProgressBar>(*m_form, "MainProgressGauge"), &QProgressBar::valueChanged, this,
            [&gaugePeak](int value) { gaugePeak = std::max(gaugePeak, value); });

    // Answers are queued in the order the four boxes are expected; Unanswered being 0 afterwards
    // shows that each box appeared and used its answer.
    m_boxes->Answer(QMessageBox::Yes); // 293: check the board
    m_boxes->Answer(QMessageBox::Yes); // 161: write
    m_boxes->Answer(QMessageBox::Yes); // 290: factory settings of the new firmware
    m_boxes->Acknowledge();            // 167
    Command(*m_form, "WriteFirmwareAction")->trigger();

    // These checks run as soon as trigger returns, so the write, its configuration step and the
    // disconnect all finish inside that call.
    QCOMPARE(m_boxes->Unanswered(), 0);
    const QStringList& shown = m_boxes->Shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0], Msg(293));
    // The file and the device it replaces are shown side by side before anything is sent.
    QVERIFY(shown[1].startsWith(Msg(161)));
    QVERIFY2(shown[1].contains(QStringLiteral("ev1.9.4")) && shown[1].contains(QStringLiteral("ev1.7.5")),
             qPrintable(shown[1]));
    QCOMPARE(shown[2], Msg(290));
    QCOMPARE(shown[3], Msg(167));
    QVERIFY(gaugePeak > 0);
    // Exactly one firmware image reached the device, and the link was closed after the update.
    QCOMPARE(m_device->FirmwareWrites(), 1u);
    QVERIFY(!m_connection->Link().IsConnected());
    QVERIFY(!m_connection->Busy());
    QVERIFY(!Command(*m_form, "WriteFirmwareAction")->isEnabled());
    QVERIFY(Command(*m_form, "OpenFirmwareFileAction")->isEnabled());
    // The configuration step wrote the new firmware's settings with the board check on.
    const auto newMap = SarvoMap::TMapCatalogue::OpenMapFile(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/drv_base/305_e_1_9_4.xml")).toStdString());
    QVERIFY(newMap);
    const auto& board = (*newMap)["board_error"];
    // Checks that the address lies inside the simulated memory before that memory is indexed.
    QVERIFY(board.Address() < m_device->Memory().size());
    QCOMPARE(m_device->Memory()[board.Address()], uint8_t{1});

    // Reconnecting identifies the device again; ev1.9.4 shows that the simulator now reports the
    // firmware that was written.
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Link().IsConnected());
    QCOMPARE(Page()->DeviceInfo()->topLevelItem(0)->text(2), QStringLiteral("ev1.9.4"));
}

// Area 2 on the voice module; the file line is dropped on the device line.
void TestFirmware::voiceModuleFileDroppedOnTheDeviceIsWritten()
{
    // A classic image for the voice module, expected to appear as dv3.1 in the confirmation box.
    WriteFile(QStringLiteral("370_3_1.tsk"), TSimFirmwareBuilder::Classic(26, 31, 40));
    MakeWindow("QVM-D-e-13");
    ConnectArea(2, 3); // the voice module
    SelectFile(QStringLiteral("370_3_1.tsk"));
    // A drop whose source is the device information list is refused and shows no box.
    QVERIFY(!Page()->DropOnDevice(Page()->DeviceInfo())); // only the file list is a source
    QVERIFY(m_boxes->Shown().isEmpty());

    // Two boxes are queued for the drop from the file list: the write confirmation and then the
    // completion message.
    m_boxes->Answer(QMessageBox::Yes); // 161
    m_boxes->Acknowledge();            // 167
    QVERIFY(Page()->DropOnDevice(Page()->FileList()));

    QCOMPARE(m_boxes->Unanswered(), 0);
    QCOMPARE(m_boxes->Shown().size(), 2);
    QVERIFY(m_boxes->Shown()[0].contains(QStringLiteral("dv3.1")));
    QCOMPARE(m_boxes->Shown()[1], Msg(167));
    // The firmware actions report success, and the link is closed afterwards as in the panel
    // update.
    QVERIFY(m_connection->Firmware()->LastResult().Ok);
    QVERIFY(!m_connection->Link().IsConnected());
}

// The device goes away part-way through: one failure box, the connection ends, and
// nothing waits for a device that is gone.
void TestFirmware::removalMidTransferFailsOnceAndDisconnects()
{
    WriteFile(QStringLiteral("370_3_1.tsk"), TSimFirmwareBuilder::Classic(26, 31, 40));
    MakeWindow("QVM-D-e-13");
    ConnectArea(2, 3);
    SelectFile(QStringLiteral("370_3_1.tsk"));
    // The clock is reset so that TotalSleptMs counts only the sleeps made during this write.
    m_clock.Reset();
    // An unplug fault is planned on the simulated device before the write starts.
    m_device->SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 25});
    m_boxes->Answer(QMessageBox::Yes); // 161
    // Two acknowledgements are queued: one for the 168 failure box and one for the removal box,
    // which arrives later from the event loop.
    m_boxes->Acknowledge(2);           // 168, then the removal
    Command(*m_form, "WriteFirmwareAction")->trigger();

    QCOMPARE(CountStartingWith(m_boxes->Shown(), Msg(168)), 1);
    QVERIFY(!m_connection->Firmware()->LastResult().Ok);
    QVERIFY(!m_connection->Link().IsConnected());
    QVERIFY(!m_connection->Busy());
    // Less than one second of sleep in total shows that nothing retried or waited on the removed
    // device.
    QVERIFY(m_clock.TotalSleptMs() < 1000u);
    QTRY_COMPARE(m_boxes->Shown().count(Msg(25)), 1); // the removal arrives from the event loop
    // Runs the remaining due events, so a late second failure box would show up in the checks that
    // follow.
    RunDueEvents();
    QCOMPARE(CountStartingWith(m_boxes->Shown(), Msg(168)), 1); // 168 is not repeated
    QCOMPARE(m_boxes->Shown().count(Msg(25)), 1);
    QCOMPARE(m_boxes->Unanswered(), 0);
    QVERIFY(!m_connection->Link().IsConnected());
    // No write completed on the device, because the transfer never finished.
    QCOMPARE(m_device->FirmwareWrites(), 0u);
}

void TestFirmware::filesThatDoNotFitOrAreListedAreRefused()
{
    WriteFile(QStringLiteral("305_e_1_9_4.tsk"), TSimFirmwareBuilder::Extended({305, kVariantMe, 1, 9, 4}, 2000));
    // These files sit outside the firmware folder, so they reach the list only through the
    // open-file action; the list starts with the single file from the firmware folder.
    QTemporaryDir elsewhere;
    const QString receiverFile = elsewhere.filePath(QStringLiteral("qvm-rpu_10_5.tsk"));
    const QString sameName = elsewhere.filePath(QStringLiteral("305_e_1_9_4.tsk"));
    const QString otherPanel = elsewhere.filePath(QStringLiteral("305_e_3_13_4.tsk"));
    // Writes three files: a classic image, a copy of the listed file under the same name, and an
    // extended image with the 'D' variant and version 3.13.4.
    for (const auto& [path, bytes] :
         {std::pair{receiverFile, TSimFirmwareBuilder::Classic(18, 105, 2)},
          std::pair{sameName, TSimFirmwareBuilder::Extended({305, kVariantMe, 1, 9, 4}, 2000)},
          std::pair{otherPanel, TSimFirmwareBuilder::Extended({305, 'e' | ('D' << 8), 3, 13, 4}, 100)}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    MakeWindow("QVM-M-e");
    ConnectArea(1);
    QTreeWidget* list = Page()->FileList();
    QCOMPARE(list->topLevelItemCount(), 1);

    struct TCase {
        QString Path;
        int Message;
    };
    // The classic image and the other panel's file are both refused with message 268, and the
    // same-name file with 151; each case shows exactly one box and leaves the list at one entry.
    for (const TCase& c : {TCase{receiverFile, 268}, TCase{otherPanel, 268}, TCase{sameName, 151}}) {
        m_boxes->Clear();
        // The stub returns the case's path for open requests and an empty path for save requests;
        // it captures c by reference, and the chooser set after the write check replaces it before
        // it is used again.
        TFileDialogs::SetChooser([&c](const TFileDialogs::TRequest& request) {
            return TFileDialogs::TChoice{request.Save ? QString() : c.Path, 0};
        });
        m_boxes->Acknowledge();
        Command(*m_form, "OpenFirmwareFileAction")->trigger();
        QCOMPARE(m_boxes->Shown(), QStringList{Msg(c.Message)});
        QCOMPARE(list->topLevelItemCount(), 1);
    }

    // Writing with nothing chosen says what to do; nothing is sent.
    list->setCurrentItem(nullptr);
    m_boxes->Clear();
    m_boxes->Acknowledge();
    // With no current item, writing shows only message 160 and leaves the link connected.
    Command(*m_form, "WriteFirmwareAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(160)});
    QVERIFY(m_connection->Link().IsConnected());

    // Without a device the fit cannot be judged: the file is listed and selected.
    m_connection->MenuDisconnectActionExecute();
    // The chooser returns the classic image that was refused while the device was connected.
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest&) { return TFileDialogs::TChoice{receiverFile, 0}; });
    m_boxes->Clear();
    Command(*m_form, "OpenFirmwareFileAction")->trigger();
    QVERIFY(m_boxes->Shown().isEmpty());
    // The file is now added as a second entry and made current, and still nothing has been written
    // to the device.
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->currentItem()->text(1), QStringLiteral("qvm-rpu_10_5.tsk"));
    QCOMPARE(m_device->FirmwareWrites(), 0u);
}

int main(int argc, char* argv[])
{
    // The test environment is set up before QApplication is built; the organization and
    // application names are set before the test runs, and default-constructed QSettings locate
    // their storage from those names.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestFirmware test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firmware.moc"
