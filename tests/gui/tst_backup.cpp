// The backup wizard against the in-process simulator: a panel's registrations saved
// through the create steps and written back through the restore steps, the same-day
// question, cancelled dialogs, a file that does not fit, devices without registrations
// and the RPP module's address. Every dialog and box is scripted; the wizard's pauses
// run on a fake clock.

#include "GuiTestSupport.h"

#include "configmodel/BackupFileName.h"
#include "connection/ConnectionControl.h"
#include "connection/FirmwareSafetyActions.h"
#include "link/LinkType.h"
#include "editor/PageContext.h"
#include "editor/pages/RBackupWizardPage.h"
#include "editor/pages/RadioGroup.h"
#include "link/FakeClock.h"
#include "messages/Mui.h"
#include "ports/SimPort.h"
#include "session/DeviceConnection.h"
#include "shell/FileDialogs.h"
#include "shell/Localization.h"
#include "sim/SimDevice.h"
#include "sim/SimFaultPlan.h"
#include "shell/AppSettingsForm.h"
#include "sim/SimProfiles.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks up the program's message by number in the language set in initTestCase, so expected texts
// follow the loaded message files rather than literals in the test.
QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

// A byte range of the simulator's memory: Start is an offset into TSimDevice::Memory() and Size
// the number of bytes from there.
struct TRegion {
    int Start;
    int Size;
};
// The four ranges the tests fill and compare as a panel's registrations; Regions joins them in
// this order, 200 + 7 + 588 + 192 = 987 bytes in all.
const TRegion kPanelRegions[] = {{404, 200}, {622, 7}, {689, 588}, {1309, 192}};

// Writes a pattern built from the position in the range, the seed and the range start, cut to a
// byte: for the first range with seed 1, byte 0 gets 0*3 + 1 + 404 = 405, stored as 149. Two seeds
// whose difference is not a multiple of 256 give different bytes at every position, so refilling
// with seed 90 or 99 always makes Regions differ from a snapshot taken with seed 1, 5 or 40.
void FillRegions(TSimDevice& device, uint8_t seed)
{
    // Indexes Start + i directly, so the device memory must hold at least 1309 + 192 = 1501 bytes.
    for (const TRegion& region : kPanelRegions)
        for (int i = 0; i < region.Size; ++i)
            device.Memory()[static_cast<size_t>(region.Start + i)] = static_cast<uint8_t>(i * 3 + seed + region.Start);
}

// Returns one 987-byte snapshot so two states compare with ==; snapshot index 196 is memory offset
// 600 (404 + 196), since the first range comes first.
std::vector<uint8_t> Regions(TSimDevice& device)
{
    std::vector<uint8_t> bytes;
    for (const TRegion& region : kPanelRegions)
        bytes.insert(bytes.end(), device.Memory().begin() + region.Start,
                     device.Memory().begin() + region.Start + region.Size);
    return bytes;
}

} // namespace

// Each private slot is a QtTest test; init runs before and cleanup after every one, so each test
// builds its own wizard through MakeWizard or its own window.
class TestBackupWizard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void createdBackupIsRestoredAfterTheRegistrationsChanged();
    void sameDayBackupIsReplacedOnlyWhenConfirmed();
    void cancelledDialogsAndForeignFilesChangeNothing();
    void devicesWithoutRegistrationsEndAtTheirStep();
    void moduleBackupTakesItsAddressAndCode();
    void receiverRestoreNeedsItsModeBeforeBrowsing();
    void failedWriteEndsAtStepR7();
    void windowLinkStartsTheWizardOnTheControllersConnection();
    void firmwareSafetyCopiesAreKeptAndOfferedBack();

private:
    void MakeWizard(const std::string& deviceType);
    QPushButton* Button(const char* name) const;
    void Choose(bool restore, int type);
    void Press(const char* name);

    // Shared by the connection and the wizard host, so the wizard's pauses advance it instead of
    // sleeping; init resets it, so TotalSleptMs counts only the running test.
    TFakeClock m_clock;
    std::shared_ptr<TSimDevice> m_device;
    std::unique_ptr<TDeviceConnection> m_connection;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TPageContext> m_context;
    std::unique_ptr<TRBackupWizardPage> m_wizard;
    std::unique_ptr<TScriptedBoxes> m_boxes;
    // The last text host.Status reported for each status panel, indexed by the panel number, 0 or
    // 1.
    QString m_status[2];
    // Counts host.Busy calls, whatever value they carry.
    int m_busyChanges = 0;
};

void TestBackupWizard::initTestCase()
{
    // Both the localization and Mui read their files from the test program's own folder, with
    // Russian chosen because the tests compare against Russian literals.
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

void TestBackupWizard::init()
{
    // A fresh box script and temporary folder for every test, so queued answers and backup files
    // from one test never reach the next.
    m_boxes = std::make_unique<TScriptedBoxes>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_clock.Reset();
    m_status[0].clear();
    m_status[1].clear();
    m_busyChanges = 0;
}

void TestBackupWizard::cleanup()
{
    // The chooser goes first because test lambdas capture locals by reference; the wizard is then
    // reset before the context, connection and folder it was given through its constructor and
    // host.
    TFileDialogs::ResetChooser();
    m_wizard.reset();
    m_context.reset();
    m_connection.reset();
    m_device.reset();
    m_boxes.reset();
    m_folder.reset();
}

void TestBackupWizard::MakeWizard(const std::string& deviceType)
{
    // The simulator takes its profile by device type and an empty memory vector; the port shares
    // the same device, so the test can fill memory or unplug through m_device while the wizard
    // talks through m_connection. The profile pointer is dereferenced, so the type must be one
    // TSimProfiles knows.
    m_device = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType(deviceType), std::vector<uint8_t>{});
    m_connection = std::make_unique<TDeviceConnection>(std::make_unique<TSimPort>(m_device), &m_clock);
    m_context = std::make_unique<TPageContext>();
    m_wizard = std::make_unique<TRBackupWizardPage>(*m_context);
    TRBackupWizardPage::THost host;
    host.Connection = [this]() { return m_connection.get(); };
    // Device definitions come from the source tree through the build-time KELMO_SOURCE_DIR, not
    // from the test program's folder.
    host.DataFolder = []() { return QStringLiteral(KELMO_SOURCE_DIR "/drv_base"); };
    // Backups go to a "reg" subfolder of the test's temporary folder, which need not exist yet.
    host.BackupFolder = [this]() { return m_folder->filePath(QStringLiteral("reg")); };
    host.Status = [this](int panel, const QString& text) { m_status[panel] = text; };
    host.Busy = [this](bool) { ++m_busyChanges; };
    host.Clock = &m_clock;
    // A fixed Today makes the date field of every expected file name predictable.
    host.Today = []() { return SarvoMap::TCalendarDate{7, 11, 2026}; };
    m_wizard->SetHost(std::move(host));
}

QPushButton* TestBackupWizard::Button(const char* name) const
{
    // Searches the wizard's children recursively by object name.
    return m_wizard->findChild<QPushButton*>(QString::fromLatin1(name));
}

// A disabled button fails the test with the button's name; since QVERIFY2 returns from Press
// rather than from the caller, the click is skipped and the test goes on to its next check.
void TestBackupWizard::Press(const char* name)
{
    QPushButton* button = Button(name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

// Starts the wizard in the chosen mode, checks it sits at its first step with all three navigation
// buttons off and no type chosen (ItemIndex -1), then clicks the type and checks its description
// and that Next turns on. Restore uses BackupWizRG2 and BackupWizDescr2, create uses BackupWizRG1
// and BackupWizDescr1.
void TestBackupWizard::Choose(bool restore, int type)
{
    m_wizard->Start(restore, restore ? QStringLiteral("Восстановление") : QStringLiteral("Создание"));
    QCOMPARE(m_wizard->GroupBox()->title(), restore ? QStringLiteral("Восстановление") : QStringLiteral("Создание"));
    QCOMPARE(m_wizard->CurrentStep(), restore ? QStringLiteral("StepR1") : QStringLiteral("StepC1"));
    for (const char* name : {"WizPrev", "WizNext", "WizFinish"})
        QVERIFY2(!Button(name)->isEnabled(), name);
    auto* group = m_wizard->findChild<TRadioGroup*>(restore ? QStringLiteral("BackupWizRG2")
                                                           : QStringLiteral("BackupWizRG1"));
    QCOMPARE(group->ItemIndex(), -1);
    group->Button(type)->click();
    // Indexed by type, so type must be 0, 1 or 2; both modes expect the same message for a type.
    static const int descriptions[] = {120, 162, 257};
    QCOMPARE(m_wizard->findChild<QLabel*>(restore ? QStringLiteral("BackupWizDescr2") : QStringLiteral("BackupWizDescr1"))
                 ->text(),
             Msg(descriptions[type]));
    QVERIFY(Button("WizNext")->isEnabled());
}

// A full round trip on a QVM-M-e panel: back up through the create steps, overwrite the ranges
// with another seed, restore through the restore steps and compare with the first snapshot.
void TestBackupWizard::createdBackupIsRestoredAfterTheRegistrationsChanged()
{
    MakeWizard("QVM-M-e");
    FillRegions(*m_device, 1);
    const std::vector<uint8_t> original = Regions(*m_device);

    Choose(false, 0);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC3"));
    QCOMPARE(m_status[0], Msg(299));
    QCOMPARE(m_status[1], QString::fromStdString(Mui::FormatMessage(1, {Mui::MessageText(20), "ev1.7.5"})));
    QVERIFY(m_clock.TotalSleptMs() >= 1000); // the pause ran on the clock, not in real time
    QVERIFY(m_busyChanges >= 2);
    QVERIFY(!Button("WizNext")->isEnabled());
    // The RPP address list belongs to the module type (2), so it stays hidden for a panel backup.
    QVERIFY(!m_wizard->findChild<QComboBox*>(QStringLiteral("WizRpuRtrAdr"))->isVisibleTo(m_wizard.get()));
    auto* object = m_wizard->findChild<QLineEdit*>(QStringLiteral("WizObjNumEdit"));
    QTest::keyClicks(object, QStringLiteral("12"));
    // The expected name is the device type with '-' turned to '_', the host's day, the typed
    // object number and four device bytes in decimal; snapshot bytes 196 to 199 are memory 600 to
    // 603, so with seed 1 the first is (196*3 + 1 + 404) mod 256 = 225.
    const QString name = QStringLiteral("QVM_M_e_07112026_object_12_%1_%2_%3_%4.rrg")
                             .arg(original[196])
                             .arg(original[197])
                             .arg(original[198])
                             .arg(original[199]);
    QCOMPARE(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizDefaultFileName"))->text(), name);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC6"));
    QCOMPARE(m_status[0], Msg(288));
    const QString file = m_folder->filePath(QStringLiteral("reg/") + name);
    QVERIFY(QFile::exists(file));
    Press("WizFinish");
    // Finish returns to the first create step, clears the device line in panel 1 and closes the
    // connection.
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC1"));
    QVERIFY(m_status[1].isEmpty());
    QVERIFY(!m_connection->IsConnected());

    FillRegions(*m_device, 90); // the registrations are lost or changed
    QVERIFY(Regions(*m_device) != original);
    Choose(true, 0);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepR3"));
    QCOMPARE(m_status[0], Msg(24));
    QVERIFY(!Button("WizNext")->isEnabled());
    // The chooser stands in for the file dialog: it records the request and picks the backup just
    // made.
    TFileDialogs::TRequest asked;
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest& request) {
        asked = request;
        return TFileDialogs::TChoice{file, 0};
    });
    Press("BrowseBackupFileBtn");
    QCOMPARE(asked.Title, Msg(348));
    // The dialog is offered the device type prefix with a wildcard, so it shows this model's
    // backups.
    QCOMPARE(asked.ProposedName, QStringLiteral("QVM_M_e*"));
    QCOMPARE(asked.Folder, m_folder->filePath(QStringLiteral("reg")));
    QCOMPARE(m_status[0], Msg(299));
    // The field shows the path with native separators, so the expected value is converted the same
    // way.
    QCOMPARE(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizBackupFileName"))->text(),
             QDir::toNativeSeparators(file));
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepR6"));
    QCOMPARE(m_status[0], Msg(302));
    // The write reproduced every byte of all four ranges.
    QVERIFY(Regions(*m_device) == original);
    QVERIFY(!Button("WizNext")->isEnabled());
    QVERIFY(Button("WizPrev")->isEnabled() && Button("WizFinish")->isEnabled());
    QVERIFY(m_boxes->Shown().isEmpty());
}

// Takes the name a first save produced, puts a foreign file at that path, then goes back and saves
// again: No keeps the old content and stays at StepC3, Yes replaces it with a new backup.
void TestBackupWizard::sameDayBackupIsReplacedOnlyWhenConfirmed()
{
    MakeWizard("QVM-D-e");
    Choose(false, 0);
    Press("WizNext");
    QTest::keyClicks(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizObjNumEdit")), QStringLiteral("3"));
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC6"));
    const QString name = m_wizard->findChild<QLineEdit*>(QStringLiteral("WizDefaultFileName"))->text();
    QFile file(m_folder->filePath(QStringLiteral("reg/") + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier backup of the day");
    file.close();

    Press("WizPrev");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC3"));
    // The answer is queued before the press because the question appears during the click and is
    // answered from the queue at once.
    m_boxes->Answer(QMessageBox::No);
    Press("WizNext");
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(4)});
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC3"));
    QCOMPARE(m_status[0], Msg(7));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier backup of the day"));
    file.close();

    m_boxes->Answer(QMessageBox::Yes);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC6"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A written backup starts with "RRG", unlike the placeholder content.
    QVERIFY(file.readAll().startsWith("RRG"));
    QCOMPARE(m_boxes->Unanswered(), 0);
}

void TestBackupWizard::cancelledDialogsAndForeignFilesChangeNothing()
{
    MakeWizard("QVM-M-e");
    FillRegions(*m_device, 5);
    const std::vector<uint8_t> original = Regions(*m_device);
    Choose(false, 0);
    Press("WizNext");
    QTest::keyClicks(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizObjNumEdit")), QStringLiteral("8"));
    // Without the default name, Next asks for a file through the save dialog; the chooser returns
    // an empty TChoice, which the wizard takes as cancelled.
    m_wizard->findChild<QCheckBox*>(QStringLiteral("WizUseDefaultFileName"))->setChecked(false);
    TFileDialogs::TRequest asked;
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest& request) {
        asked = request;
        return TFileDialogs::TChoice{};
    });
    Press("WizNext");
    QVERIFY(asked.Save);
    QCOMPARE(asked.Title, Msg(352));
    QCOMPARE(asked.Filters, QStringList{QStringLiteral("Файлы резервных копий (*.rrg)")});
    QCOMPARE(m_status[0], Msg(7));
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC3"));
    // No backup was written: the "reg" folder was either never created or holds no files.
    QVERIFY(!QDir(m_folder->filePath(QStringLiteral("reg"))).exists() ||
            QDir(m_folder->filePath(QStringLiteral("reg"))).isEmpty(QDir::Files));
    // Finish leaves create mode before the restore part starts.
    Press("WizFinish");

    // A receiver's backup does not fit a panel: the file is refused with its cause and
    // nothing reaches the device.
    QFile foreign(m_folder->filePath(QStringLiteral("qvm_rpu_1.rrg")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    // The explicit length of 21 is needed because the literal holds zero bytes, where a bare C
    // string would stop.
    foreign.write(QByteArray("RRG\x01\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x01\x02", 21));
    foreign.close();
    Choose(true, 0);
    Press("WizNext");
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest&) { return TFileDialogs::TChoice{foreign.fileName(), 0}; });
    Press("BrowseBackupFileBtn");
    // The status must start with message 300 and carry more text after it, the cause of the
    // refusal.
    QVERIFY2(m_status[0].startsWith(Msg(300)) && m_status[0].size() > Msg(300).size(), qPrintable(m_status[0]));
    QVERIFY(!Button("WizNext")->isEnabled());
    QVERIFY(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizBackupFileName"))->text().isEmpty());
    // A cancelled browse sets message 7 and leaves the field and the device untouched.
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest&) { return TFileDialogs::TChoice{}; });
    Press("BrowseBackupFileBtn");
    QCOMPARE(m_status[0], Msg(7));
    QVERIFY(Regions(*m_device) == original);
    QVERIFY(m_boxes->Shown().isEmpty());
}

// Device types or backup types with nothing to save or restore stop at the listed step with only
// Finish enabled, and Finish closes the connection; each case builds a new wizard.
void TestBackupWizard::devicesWithoutRegistrationsEndAtTheirStep()
{
    struct TCase {
        const char* Device;
        bool Restore;
        int Type;
        const char* Step;
    };
    const TCase cases[] = {
        {"QV-D-e", false, 0, "StepC4"}, {"QV-D-e", true, 0, "StepR4"},
        {"QVM-MRO", false, 1, "StepC4"}, {"QVM-RPU", true, 1, "StepR3"},
    };
    for (const TCase& c : cases) {
        MakeWizard(c.Device);
        Choose(c.Restore, c.Type);
        Press("WizNext");
        QCOMPARE(m_wizard->CurrentStep(), QString::fromLatin1(c.Step));
        QVERIFY2(Button("WizFinish")->isEnabled(), c.Device);
        QVERIFY2(!Button("WizNext")->isEnabled(), c.Device);
        Press("WizFinish");
        QVERIFY(!m_connection->IsConnected());
    }

    // No device answering: the create steps end at StepC5 and "< Назад" tries again.
    MakeWizard("QVM-M-e");
    // The simulator stops answering before the first step, so the connection cannot be made.
    m_device->Unplug();
    Choose(false, 0);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC5"));
    // Either of two messages is accepted here.
    QVERIFY(m_status[0] == Msg(298) || m_status[0] == Msg(26));
    Press("WizPrev");
    // "< Назад" at StepC5 retries the connection and, with the device still unplugged, ends at
    // StepC5 again.
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC5"));
    Choose(true, 0);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepR5"));
    QCOMPARE(m_status[0], Msg(26));
}

void TestBackupWizard::moduleBackupTakesItsAddressAndCode()
{
    MakeWizard("QVM-D-e");
    // Fills 1792 bytes of module memory with i % 7; the configuration code shown is the last byte,
    // 1791 % 7 = 6.
    for (size_t i = 0; i < 1792; ++i)
        m_device->ReceiverModuleMemory()[i] = static_cast<uint8_t>(i % 7);
    Choose(false, 2);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC3"));
    QVERIFY(m_status[1].isEmpty()); // the module's own line is not the panel's
    auto* address = m_wizard->findChild<QComboBox*>(QStringLiteral("WizRpuRtrAdr"));
    QVERIFY(address->isEnabled());
    // Four module addresses are offered.
    QCOMPARE(address->count(), 4);
    QVERIFY(!m_wizard->findChild<QComboBox*>(QStringLiteral("WizRpuRtrSelect"))->isVisibleTo(m_wizard.get()));
    QCOMPARE(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizConfigCode"))->text(), QString::number(1791 % 7));
    QTest::keyClicks(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizObjNumEdit")), QStringLiteral("5"));
    QVERIFY(!Button("WizNext")->isEnabled()); // no address yet
    address->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // test emits it to run the wizard's handler.
    emit address->activated(1);
    QCOMPARE(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizDefaultFileName"))->text(),
             QStringLiteral("QVM_RPP_2_07112026_object_5_conf_%1.rrg").arg(1791 % 7));
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC6"));
}

// On a QVM-RPU-NEW, restore type 1 keeps Browse off until a mode is chosen in WizRpuRtrSelect2;
// mode index 1 makes the dialog propose "qvm_rtr*".
void TestBackupWizard::receiverRestoreNeedsItsModeBeforeBrowsing()
{
    MakeWizard("QVM-RPU-NEW");
    Choose(true, 1);
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepR3"));
    auto* mode = m_wizard->findChild<QComboBox*>(QStringLiteral("WizRpuRtrSelect2"));
    QVERIFY(mode->isVisibleTo(m_wizard.get()));
    QVERIFY(!Button("BrowseBackupFileBtn")->isEnabled());
    mode->setCurrentIndex(1);
    // Emitted by hand for the same reason as in the module test, since setCurrentIndex alone does
    // not emit activated.
    emit mode->activated(1);
    QVERIFY(Button("BrowseBackupFileBtn")->isEnabled());
    TFileDialogs::TRequest asked;
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest& request) {
        asked = request;
        return TFileDialogs::TChoice{};
    });
    Press("BrowseBackupFileBtn");
    QCOMPARE(asked.ProposedName, QStringLiteral("qvm_rtr*"));
}

void TestBackupWizard::failedWriteEndsAtStepR7()
{
    MakeWizard("QVM-M-e");
    Choose(false, 0);
    Press("WizNext");
    QTest::keyClicks(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizObjNumEdit")), QStringLiteral("1"));
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepC6"));
    // The path of the backup just made, rebuilt from the "reg" folder and the name field, to be
    // picked for the restore.
    const QString file = QDir(m_folder->filePath(QStringLiteral("reg")))
                             .filePath(m_wizard->findChild<QLineEdit*>(QStringLiteral("WizDefaultFileName"))->text());
    Press("WizFinish");

    Choose(true, 0);
    Press("WizNext");
    TFileDialogs::SetChooser([&](const TFileDialogs::TRequest&) { return TFileDialogs::TChoice{file, 0}; });
    Press("BrowseBackupFileBtn");
    QVERIFY(Button("WizNext")->isEnabled());
    // The simulator drops replies as the plan sets, so the write does not complete and the wizard
    // ends at StepR7.
    m_device->SetFaultPlan({TSimFaultKind::DropReply, 1, 0, 0});
    Press("WizNext");
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepR7"));
    QCOMPARE(m_status[0], Msg(303));
    QVERIFY(!Button("WizNext")->isEnabled());
    // An empty plan lets the simulator answer again before the retry.
    m_device->SetFaultPlan({});
    Press("WizPrev"); // back to the file, to try again
    QCOMPARE(m_wizard->CurrentStep(), QStringLiteral("StepR3"));
    // The chosen file is kept at StepR3, so Next is available at once.
    QVERIFY(Button("WizNext")->isEnabled());
    QVERIFY(m_boxes->Shown().isEmpty());
}

// The window's backup links open the wizard in its create or restore mode; it works on
// the controller's connection and the backup folder of the program settings.
void TestBackupWizard::windowLinkStartsTheWizardOnTheControllersConnection()
{
    // Settings are cleared so only the backup folder set below counts.
    ClearStoredSettings();
    m_device = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-M-e-9"), std::vector<uint8_t>{});
    TAppSettingsForm settings(QStringLiteral("v2_4"));
    settings.RegBackupPath->setText(m_folder->filePath(QStringLiteral("mine")));
    TZDevSettingsForm form(&settings, nullptr, QStringLiteral("v2_4"));
    auto device = m_device;
    // Every connection the control makes gets a new port onto the same shared simulator.
    auto* control = new TConnectionControl(
        &form, [device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); }, &m_clock);
    control->PumpMessages = false;
    // Text placed in panel 0 beforehand, to check that opening the wizard clears it.
    form.SetStatusText(0, QStringLiteral("left over"));

    form.LinkLabelClick(QStringLiteral("#backupcreate"));
    auto* wizard = form.findChild<TRBackupWizardPage*>(QStringLiteral("RBackupWizardTS"));
    QVERIFY(wizard);
    QCOMPARE(wizard->GroupBox()->title(), QStringLiteral("Создание"));
    QCOMPARE(wizard->CurrentStep(), QStringLiteral("StepC1"));
    QVERIFY(form.StatusText(0).isEmpty());
    wizard->findChild<TRadioGroup*>(QStringLiteral("BackupWizRG1"))->Button(0)->click();
    wizard->findChild<QPushButton*>(QStringLiteral("WizNext"))->click();
    QCOMPARE(wizard->CurrentStep(), QStringLiteral("StepC3"));
    QVERIFY(control->Link().IsConnected());
    // Panel 1 of the window names the firmware version reported by the simulator.
    QVERIFY(form.StatusText(1).contains(QStringLiteral("ev1.9.4")));
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("WizObjNumEdit")), QStringLiteral("31"));
    wizard->findChild<QPushButton*>(QStringLiteral("WizNext"))->click();
    QCOMPARE(wizard->CurrentStep(), QStringLiteral("StepC6"));
    QCOMPARE(form.StatusText(0), Msg(288));
    const QStringList saved = QDir(m_folder->filePath(QStringLiteral("mine"))).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    // "QVM-M-e-9" becomes "QVM_M_e9_": the dash before the digit vanishes rather than turning into
    // '_'.
    QVERIFY2(saved.first().startsWith(QStringLiteral("QVM_M_e9_")) &&
                 saved.first().contains(QStringLiteral("_object_31_")),
             qPrintable(saved.first()));
    wizard->findChild<QPushButton*>(QStringLiteral("WizFinish"))->click();
    // Finish closes the controller's link, not just the wizard.
    QVERIFY(!control->Link().IsConnected());

    // The same wizard page is reused, now in restore mode at its first step.
    form.LinkLabelClick(QStringLiteral("#backuprestore"));
    QCOMPARE(wizard->GroupBox()->title(), QStringLiteral("Восстановление"));
    QCOMPARE(wizard->CurrentStep(), QStringLiteral("StepR1"));
    QVERIFY(m_boxes->Shown().isEmpty());
}

// Before a panel's firmware is written its state goes to the backup folder; after a failed
// configuration the installer is told where and may have it written back.
void TestBackupWizard::firmwareSafetyCopiesAreKeptAndOfferedBack()
{
    ClearStoredSettings();
    m_device = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType("QVM-M-e"), std::vector<uint8_t>{});
    FillRegions(*m_device, 40);
    const std::vector<uint8_t> original = Regions(*m_device);
    TAppSettingsForm settings(QStringLiteral("v2_4"));
    const QString folder = m_folder->filePath(QStringLiteral("kept"));
    settings.RegBackupPath->setText(folder);
    TZDevSettingsForm form(&settings, nullptr, QStringLiteral("v2_4"));
    auto device = m_device;
    auto* control = new TConnectionControl(
        &form, [device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); }, &m_clock);
    control->PumpMessages = false;
    // The link is opened in the panel-firmware link type before the copies are made; Save leaves
    // that type in place.
    QVERIFY(control->Link().Connect(SarvoLink::kPanelFirmware).Ok);

    TFirmwareSafetyCopies copies;
    // Save writes one .rcfg and one .rrg into the folder of the program settings without showing
    // any box.
    QVERIFY(TFirmwareSafetyActions::Save(*control, form, copies));
    QVERIFY(m_boxes->Shown().isEmpty());
    QCOMPARE(QDir(folder).entryList({QStringLiteral("QVM_M_e_*.rcfg")}, QDir::Files).size(), 1);
    QCOMPARE(QDir(folder).entryList({QStringLiteral("QVM_M_e_*.rrg")}, QDir::Files).size(), 1);
    QCOMPARE(control->Link().Device().LinkType(), SarvoLink::kPanelFirmware);

    FillRegions(*m_device, 99); // what a failed configuration may leave behind
    // Yes accepts the offer and one OK acknowledges the result, so two boxes must appear, the
    // first naming both copies' paths.
    m_boxes->Answer(QMessageBox::Yes);
    m_boxes->Acknowledge();
    TFirmwareSafetyActions::OfferRestore(*control, form, copies);
    QCOMPARE(m_boxes->Unanswered(), 0);
    QCOMPARE(m_boxes->Shown().size(), 2);
    QVERIFY(m_boxes->Shown()[0].contains(QDir::toNativeSeparators(QString::fromStdString(copies.Registrations.string()))));
    QVERIFY(m_boxes->Shown()[0].contains(QDir::toNativeSeparators(QString::fromStdString(copies.Configuration.string()))));
    QVERIFY(Regions(*m_device) == original);

    // Declined: nothing is written.
    FillRegions(*m_device, 99);
    // Clear empties only the shown texts and defaults; the answer queue was already used up.
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::No);
    TFirmwareSafetyActions::OfferRestore(*control, form, copies);
    QCOMPARE(m_boxes->Shown().size(), 1);
    // Declining leaves the seed-99 contents in the device.
    QVERIFY(Regions(*m_device) != original);

    // The copies cannot be made: the installer decides whether the update goes on.
    m_device->Unplug();
    m_boxes->Clear();
    m_boxes->Answer(QMessageBox::No);
    TFirmwareSafetyCopies none;
    // With the device unplugged the copies fail, the user answers No to going on, and Save returns
    // false.
    QVERIFY(!TFirmwareSafetyActions::Save(*control, form, none));
    QCOMPARE(m_boxes->Shown().size(), 1);
    QVERIFY(m_boxes->Shown()[0].contains(QStringLiteral("Записать ПО без сохранения?")));
    QCOMPARE(m_boxes->Unanswered(), 0);
}

int main(int argc, char* argv[])
{
    // Prepares the settings and data folders and the box handling before QApplication exists, as
    // InitGuiTestEnvironment requires.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestBackupWizard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
