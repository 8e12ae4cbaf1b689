// The panel-wide settings pages on real memory-map definitions: what each page shows,
// the bytes its store leaves in the blocks, and the rules that refuse or correct input.

#include "GuiTestSupport.h"

#include "configmodel/SarvoMemoryMap.h"
#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsPage.h"
#include "editor/pages/RadioGroup.h"
#include "messages/Mui.h"
#include "shell/AppSettingsForm.h"
#include "shell/Localization.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QtTest>

#include <memory>
#include <vector>

using SarvoMap::TSarvoMemoryMap;
using Bytes = std::vector<std::uint8_t>;

// Registers Bytes with the meta-type system so it can serve as a QTest data column and be read
// with QFETCH.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Definition files under drv_base that Open loads. Each test picks the variant whose page
// behaviour it exercises.
constexpr char kExtended16[] = "305_e_1_7_5.xml";
constexpr char kExtended48[] = "305_e_1_9_4.xml";
constexpr char kExtended163[] = "305_e_1_6_3.xml";
constexpr char kClassic[] = "305_d_1_5.xml";
constexpr char kSystem3[] = "305_e_3_11_4.xml";
constexpr char kQvExtended[] = "305_e_5_6_0.xml";
constexpr char kQvClassic[] = "305_d_5_2.xml";

// Looks up a message by number in the language set in initTestCase, so expected texts follow the
// loaded messages.
QString Text(int message)
{
    return QString::fromStdString(Mui::MessageText(message));
}

// Copies the block's current bytes into a vector, so QCOMPARE can compare them and print them on
// failure.
Bytes Value(TSarvoMemoryMap& map, const char* block)
{
    const auto value = map[block].CurrentValue();
    return {value.begin(), value.end()};
}

// Overwrites bytes.size() bytes from offset and leaves the rest of the block as it is. For
// example, offset 192 with four bytes writes positions 192 to 195.
void Put(TSarvoMemoryMap& map, const char* block, const Bytes& bytes, std::size_t offset = 0)
{
    std::copy(bytes.begin(), bytes.end(), map[block].CurrentValue().begin() + std::ptrdiff_t(offset));
}

// Sends a synthetic focus-out, so an edit's on-leave check runs without a shown window or real
// focus.
void LeaveEdit(QWidget* edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

// A click goes through the button as a user's would, so the group's change handlers fire.
void Choose(TRadioGroup* group, int index)
{
    group->Button(index)->click();
}

// setCurrentIndex alone does not emit activated, which Qt emits only for user picks. Emitting it
// here runs the handlers that react to the installer's choice.
void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

class TestPanelPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noMapLeavesPagesAlone();
    void mainPageExtended16();
    void mainPagePasswordEncoding_data();
    void mainPagePasswordEncoding();
    void shortPasswordRefusedAndReverted();
    void equalPasswordsNeverStored();
    void refusedTextCannotLeaveEqualPasswords();
    void passwordEditRefusesZero();
    void refusedEditTakesTheFocusBack();
    void mainPageClassicAndWide();
    void soundAndBacklightEnableDurations();
    void specPageReceiverSlots();
    void specPageWideKeypadAndClearButton();
    void voiceModuleLastItem();
    void voiceModuleRecord();
    void bellListKinds();
    void powerSupplyPresets();
    void powerSupplyThresholdCeilings();
    void displayFilter();
    void partitionStateMemory();
    void qvMainSettings();
    void qvNoticeStatuses();
    void userChangesMarkThePageLoadsDoNot();
    void durationUpDownsCarryTheirLabels();
    void clearingTheLogReportsAFailure();

private:
    // Finds a control by object name. It stops the run with qFatal when the control is absent, so
    // a renamed control fails by name instead of through a null pointer.
    template <class T>
    T* Control(TSettingsPage* page, const char* name)
    {
        T* control = page->findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("control %s missing on %s", name, qPrintable(page->objectName()));
        return control;
    }
    // Replaces m_map with a fresh copy of the file and runs prepare before PageLoad, so the page
    // shows the planted bytes. The page object itself is reused, so controls fetched before a
    // second Open stay valid.
    TSettingsPage* Open(const char* page, const char* mapFile, const std::function<void(TSarvoMemoryMap&)>& prepare = {});
    void Store(TSettingsPage* page) { page->PageStore(*m_form->PageContext()); }

    // The form is built with a pointer to these settings, which is why init resets the form before
    // replacing them.
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TFakeWindowController> m_controller;
    std::unique_ptr<TZDevSettingsForm> m_form;
    std::unique_ptr<TSarvoMemoryMap> m_map;
    // Read live by the controller's Connected callback, so a test can change the connection state
    // after a page is open.
    bool m_connected = false;
};

void TestPanelPages::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
    // Confirms the message files were found; without them every Text comparison would compare
    // empty strings.
    QVERIFY(!Text(145).isEmpty());
}

// Each test gets freshly cleared stored settings and new settings, form and controller.
void TestPanelPages::init()
{
    ClearStoredSettings();
    // The old form is destroyed before the settings it points to are replaced.
    m_form.reset();
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    m_controller = std::make_unique<TFakeWindowController>();
    // Both callbacks read the test's fields when called, so Open's new map and later changes to
    // m_connected are seen without rebuilding the controller.
    m_controller->MapSource = [this] { return m_map.get(); };
    m_controller->Connected = [this] { return m_connected; };
    m_form->SetController(m_controller.get());
    m_connected = false;
}

void TestPanelPages::cleanup()
{
    // The form goes before the map its pages were loaded from.
    m_form.reset();
    m_map.reset();
}

TSettingsPage* TestPanelPages::Open(const char* page, const char* mapFile,
                                    const std::function<void(TSarvoMemoryMap&)>& prepare)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/drv_base/") + QLatin1String(mapFile);
    m_map = std::make_unique<TSarvoMemoryMap>(path.toStdString());
    if (prepare)
        prepare(*m_map);
    TSettingsPage* settingsPage = m_form->Pages()->Find(QLatin1String(page));
    // Stops the run when the page is missing or cannot load, since every later check would be
    // meaningless.
    if (!settingsPage || !settingsPage->HasLoad())
        qFatal("page %s is not built", page);
    settingsPage->PageLoad(*m_form->PageContext());
    return settingsPage;
}

// No test here calls Open, so m_map is null and each page loads and stores with no map at all.
void TestPanelPages::noMapLeavesPagesAlone()
{
    for (const QString name : {"RMainSettingsTS", "RSpecSettingsTS", "RVoiceModuleTS", "RBellSettingsTS",
                                "RPowerManagmentTS", "RDisplayFilterTS", "RPartitionsStateMemTS", "RQvMainSettingsTS",
                                "RQvNoticeStatusTS"}) {
        TSettingsPage* page = m_form->Pages()->Find(name);
        QVERIFY2(page && page->HasLoad() && page->HasStore(), qPrintable(name));
        page->PageLoad(*m_form->PageContext());
        page->PageStore(*m_form->PageContext());
        // The group box name is the page name without its last two characters plus GB, so
        // RMainSettingsTS expects RMainSettingsGB.
        QVERIFY(page->findChild<QGroupBox*>(name.left(name.size() - 2) + QStringLiteral("GB")));
    }
    auto* user = Control<QLineEdit>(m_form->Pages()->Find(QStringLiteral("RMainSettingsTS")), "UserPwdEdit");
    QVERIFY(user->text().isEmpty());
}

// The page shows the factory passwords with their field limits of six and four characters.
// External sound and display mode are hidden for this file.
void TestPanelPages::mainPageExtended16()
{
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16);
    auto* user = Control<QLineEdit>(page, "UserPwdEdit");
    auto* engineer = Control<QLineEdit>(page, "EngineerPwdEdit");
    QCOMPARE(user->text(), QStringLiteral("123"));
    QCOMPARE(engineer->text(), QStringLiteral("1234"));
    QCOMPARE(user->maxLength(), 6);
    QCOMPARE(engineer->maxLength(), 4);
    QCOMPARE(user->placeholderText(), QStringLiteral("123"));
    QVERIFY(Control<QSpinBox>(page, "ExternalSound")->isHidden());
    QVERIFY(Control<QLabel>(page, "ExternalSoundLabel")->isHidden());
    QVERIFY(Control<QComboBox>(page, "DisplayModeCB")->isHidden());
    QCOMPARE(Control<TRadioGroup>(page, "InternalSoundRG")->ItemIndex(), 0);
    QCOMPARE(Control<QSpinBox>(page, "Timesound")->value(), 30);
    QCOMPARE(Control<TRadioGroup>(page, "LCDBacklightRG")->ItemIndex(), 2);

    // Nothing changed: nothing is marked.
    Store(page);
    QVERIFY(!m_map->AnyModified());

    user->setText(QStringLiteral("5678"));
    Choose(Control<TRadioGroup>(page, "ConfirmPaswrd"), 1);
    Choose(Control<TRadioGroup>(page, "InternalSoundRG"), 2);
    Control<QSpinBox>(page, "Timesound")->setValue(200);
    Store(page);
    // Each digit is stored as its character code, and the six-byte field is filled with 0xFF:
    // "5678" becomes 0x35 0x36 0x37 0x38 0xFF 0xFF.
    QCOMPARE(Value(*m_map, "user_pw"), (Bytes{0x35, 0x36, 0x37, 0x38, 0xFF, 0xFF}));
    QVERIFY((*m_map)["user_pw"].Modified);
    QVERIFY(!(*m_map)["engineer_pw"].Modified);
    QCOMPARE(Value(*m_map, "pw_reset"), Bytes{1});
    QVERIFY((*m_map)["pw_reset"].Modified);
    // The block is read here as a chosen mode followed by a duration: index 2, then 200.
    QCOMPARE(Value(*m_map, "internal_sound"), (Bytes{2, 200}));
    QVERIFY((*m_map)["internal_sound"].Modified);
    QVERIFY(!(*m_map)["lcd_highlight"].Modified);
    // The external sound control is hidden for this file, so its block keeps its value of 30.
    QCOMPARE(Value(*m_map, "external_sound_time"), Bytes{30}); // not this panel's setting
}

// Letter e stores digit characters with 0xFF fill in a six-byte engineer field. Letter d stores
// each digit plus 0x80 ('9' becomes 0x89) in a four-byte engineer field. The user field is six
// bytes in both.
void TestPanelPages::mainPagePasswordEncoding_data()
{
    QTest::addColumn<QString>("mapFile");
    QTest::addColumn<QString>("engineerText");
    QTest::addColumn<Bytes>("engineerBytes");
    QTest::addColumn<Bytes>("userBytes");
    QTest::newRow("e: characters, two fill bytes")
        << kExtended16 << "9876" << Bytes{0x39, 0x38, 0x37, 0x36, 0xFF, 0xFF} << Bytes{0x34, 0x35, 0x36, 0xFF, 0xFF, 0xFF};
    QTest::newRow("d: digit + 80 in four bytes")
        << kClassic << "9876" << Bytes{0x89, 0x88, 0x87, 0x86} << Bytes{0x84, 0x85, 0x86, 0xFF, 0xFF, 0xFF};
}

void TestPanelPages::mainPagePasswordEncoding()
{
    QFETCH(QString, mapFile);
    QFETCH(QString, engineerText);
    QFETCH(Bytes, engineerBytes);
    QFETCH(Bytes, userBytes);
    TSettingsPage* page = Open("RMainSettingsTS", mapFile.toLatin1().constData());
    QCOMPARE(Control<QLineEdit>(page, "UserPwdEdit")->text(), QStringLiteral("123"));
    QCOMPARE(Control<QLineEdit>(page, "EngineerPwdEdit")->text(), QStringLiteral("1234"));
    Control<QLineEdit>(page, "EngineerPwdEdit")->setText(engineerText);
    Control<QLineEdit>(page, "UserPwdEdit")->setText(QStringLiteral("456"));
    Store(page);
    QCOMPARE(Value(*m_map, "engineer_pw"), engineerBytes);
    QCOMPARE(Value(*m_map, "user_pw"), userBytes);
    QVERIFY((*m_map)["engineer_pw"].Modified);
}

// A two-digit user password and a three-digit engineer password are each refused when the edit is
// left, and each shows one message.
void TestPanelPages::shortPasswordRefusedAndReverted()
{
    TScriptedBoxes boxes;
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16);
    auto* user = Control<QLineEdit>(page, "UserPwdEdit");
    auto* engineer = Control<QLineEdit>(page, "EngineerPwdEdit");
    user->setText(QStringLiteral("12"));
    boxes.Acknowledge();
    LeaveEdit(user);
    QCOMPARE(boxes.Shown(), QStringList{Text(145)});
    boxes.Clear();
    engineer->setText(QStringLiteral("123"));
    boxes.Acknowledge();
    LeaveEdit(engineer);
    QCOMPARE(boxes.Shown(), QStringList{Text(146)});

    // Stored anyway through the save button: both revert, the blocks keep their bytes.
    const Bytes userBefore = Value(*m_map, "user_pw");
    const Bytes engineerBefore = Value(*m_map, "engineer_pw");
    // Store puts the loaded passwords back into the edits and leaves both blocks as they were and
    // unmarked.
    Store(page);
    QCOMPARE(user->text(), QStringLiteral("123"));
    QCOMPARE(engineer->text(), QStringLiteral("1234"));
    QCOMPARE(Value(*m_map, "user_pw"), userBefore);
    QCOMPARE(Value(*m_map, "engineer_pw"), engineerBefore);
    QVERIFY(!(*m_map)["user_pw"].Modified);
}

// Equal texts are refused on leaving either edit, so the same message appears twice. Store then
// restores both loaded passwords and marks no block.
void TestPanelPages::equalPasswordsNeverStored()
{
    TScriptedBoxes boxes;
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16);
    auto* user = Control<QLineEdit>(page, "UserPwdEdit");
    auto* engineer = Control<QLineEdit>(page, "EngineerPwdEdit");
    user->setText(QStringLiteral("4567"));
    engineer->setText(QStringLiteral("4567"));
    boxes.Acknowledge(2);
    LeaveEdit(user);
    LeaveEdit(engineer);
    QCOMPARE(boxes.Shown(), (QStringList{Text(350), Text(350)}));
    Store(page);
    QCOMPARE(user->text(), QStringLiteral("123"));
    QCOMPARE(engineer->text(), QStringLiteral("1234"));
    QCOMPARE(Value(*m_map, "user_pw"), (Bytes{0x31, 0x32, 0x33, 0xFF, 0xFF, 0xFF}));
    QVERIFY(!m_map->AnyModified());
}

void TestPanelPages::refusedTextCannotLeaveEqualPasswords()
{
    // The user password "1234" is kept (the new text is too short) while the engineer
    // password would become "1234" too: neither may be stored.
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16, [](TSarvoMemoryMap& map) {
        Put(map, "user_pw", {0x31, 0x32, 0x33, 0x34, 0xFF, 0xFF});
        Put(map, "engineer_pw", {0x35, 0x35, 0x35, 0x35, 0xFF, 0xFF});
    });
    // "12" is refused, so the user password stays "1234", and the engineer "1234" would then equal
    // it. The engineer edit falls back to its loaded "5555" and its block keeps its bytes.
    Control<QLineEdit>(page, "UserPwdEdit")->setText(QStringLiteral("12"));
    Control<QLineEdit>(page, "EngineerPwdEdit")->setText(QStringLiteral("1234"));
    Store(page);
    QCOMPARE(Value(*m_map, "engineer_pw"), (Bytes{0x35, 0x35, 0x35, 0x35, 0xFF, 0xFF}));
    QCOMPARE(Control<QLineEdit>(page, "EngineerPwdEdit")->text(), QStringLiteral("5555"));
}

// Typed input drops '0', 'a' and 'x', and the field stops at six characters, so "10a2x3456789"
// leaves "123456".
void TestPanelPages::passwordEditRefusesZero()
{
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16);
    auto* user = Control<QLineEdit>(page, "UserPwdEdit");
    user->clear();
    QTest::keyClicks(user, QStringLiteral("10a2x3456789"));
    QCOMPARE(user->text(), QStringLiteral("123456"));
}

// The form is shown and activated so real focus moves can be observed.
void TestPanelPages::refusedEditTakesTheFocusBack()
{
    TScriptedBoxes boxes;
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16);
    Child<QStackedWidget>(*m_form, "DevSettingsPC")->setCurrentWidget(page);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto* user = Control<QLineEdit>(page, "UserPwdEdit");
    auto* engineer = Control<QLineEdit>(page, "EngineerPwdEdit");
    // Engineer also holds a refused value. If both edits pulled focus back, focus would bounce
    // between them.
    engineer->setText(QStringLiteral("12")); // also refused: the two must not pass the focus back and forth
    user->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(user->hasFocus());
    user->setText(QStringLiteral("1"));
    boxes.Acknowledge();
    engineer->setFocus(Qt::TabFocusReason);
    // Moving focus to engineer while user holds a refused "1" puts focus back on user.
    QTRY_VERIFY(user->hasFocus());
    // A short wait catches a focus move that could arrive later from engineer's own refusal. Only
    // the user's message is expected.
    QTest::qWait(20);
    QVERIFY(user->hasFocus());
    QCOMPARE(boxes.Shown(), QStringList{Text(145)});
}

// On the classic file the external sound spin is shown with a maximum of 254. On the wide file the
// display mode combo is shown, loads index 2 and stores the chosen index.
void TestPanelPages::mainPageClassicAndWide()
{
    TSettingsPage* page = Open("RMainSettingsTS", kClassic);
    QVERIFY(!Control<QSpinBox>(page, "ExternalSound")->isHidden());
    QVERIFY(!Control<QLabel>(page, "ExternalSoundRangeLabel")->isHidden());
    QCOMPARE(Control<QSpinBox>(page, "ExternalSound")->maximum(), 254);
    QCOMPARE(Control<QSpinBox>(page, "ExternalSound")->value(), 30);
    Control<QSpinBox>(page, "ExternalSound")->setValue(254);
    Store(page);
    QCOMPARE(Value(*m_map, "external_sound_time"), Bytes{254});
    QVERIFY((*m_map)["external_sound_time"].Modified);

    page = Open("RMainSettingsTS", kExtended48, [](TSarvoMemoryMap& map) { Put(map, "display_mode", {2}); });
    auto* mode = Control<QComboBox>(page, "DisplayModeCB");
    QVERIFY(!mode->isHidden());
    QVERIFY(!Control<QLabel>(page, "DisplayModeLabel")->isHidden());
    QCOMPARE(mode->currentIndex(), 2);
    Choose(mode, 1);
    Store(page);
    QCOMPARE(Value(*m_map, "display_mode"), Bytes{1});
    QVERIFY((*m_map)["display_mode"].Modified);
}

// Each duration spin is enabled only for one group index. Sound index 1 leaves Timesound off and
// index 2 turns it on; backlight index 1 leaves TimeLCD off and index 2 turns it on.
void TestPanelPages::soundAndBacklightEnableDurations()
{
    TSettingsPage* page = Open("RMainSettingsTS", kExtended16, [](TSarvoMemoryMap& map) {
        Put(map, "internal_sound", {1, 10});
        Put(map, "lcd_highlight", {0, 10});
        Put(map, "pw_reset", {0xFE}); // only bit 0 counts
    });
    auto* sound = Control<TRadioGroup>(page, "InternalSoundRG");
    auto* light = Control<TRadioGroup>(page, "LCDBacklightRG");
    // pw_reset is planted as 0xFE, whose bit 0 is clear, so index 0 is shown.
    QCOMPARE(Control<TRadioGroup>(page, "ConfirmPaswrd")->ItemIndex(), 0);
    QVERIFY(!Control<QSpinBox>(page, "Timesound")->isEnabled());
    QVERIFY(!Control<QSpinBox>(page, "TimeLCD")->isEnabled());
    Choose(sound, 2);
    QVERIFY(Control<QSpinBox>(page, "Timesound")->isEnabled());
    Choose(light, 1);
    QVERIFY(!Control<QSpinBox>(page, "TimeLCD")->isEnabled());
    Choose(light, 2);
    QVERIFY(Control<QSpinBox>(page, "TimeLCD")->isEnabled());
    // The duration edits cap a typed number at 255.
    auto* edit = Control<QLineEdit>(page, "EditTimesound");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("300"));
    LeaveEdit(Control<QSpinBox>(page, "Timesound"));
    QVERIFY(Control<QSpinBox>(page, "Timesound")->value() <= 255);
}

void TestPanelPages::specPageReceiverSlots()
{
    // Slots 1 and 2 both hold receiver 3; slot 4 holds receiver 1.
    TSettingsPage* page = Open("RSpecSettingsTS", kExtended16, [](TSarvoMemoryMap& map) {
        Put(map, "rpu_sys_num_1", {3});
        Put(map, "rpu_sys_num_2", {3});
        Put(map, "rpu_sys_num_4", {1});
        Put(map, "old_new_rpu_1", {1});
        Put(map, "old_new_rpu_2", {0});
        Put(map, "old_new_rpu_4", {3});
        Put(map, "tel", {3});
    });
    // Rpu boxes are per receiver number. Receiver 3 sits in slots 1 and 2 and shows slot 2's flag,
    // 0. Receiver 1 sits in slot 4 and shows its flag, 3. Receivers 2 and 4 are in no slot, so
    // their boxes are disabled.
    QVERIFY(!Control<QGroupBox>(page, "UseExtLIN")->isHidden());
    auto* rpu1 = Control<QCheckBox>(page, "Rpu1");
    auto* rpu3 = Control<QCheckBox>(page, "Rpu3");
    QVERIFY(rpu1->isEnabled() && rpu1->isChecked());
    QVERIFY(!Control<QCheckBox>(page, "Rpu2")->isEnabled());
    QVERIFY(!Control<QCheckBox>(page, "Rpu4")->isEnabled());
    QVERIFY(rpu3->isEnabled());
    QVERIFY(!rpu3->isChecked()); // from slot 2, the later slot
    QCOMPARE(Control<TRadioGroup>(page, "TelComm")->ItemIndex(), 1);
    QVERIFY(!Control<QLabel>(page, "PstnModemLabel")->isHidden());
    QVERIFY(Control<TRadioGroup>(page, "ExternalKB")->isHidden());

    rpu3->click();
    rpu1->click();
    Choose(Control<TRadioGroup>(page, "GSMComm"), 1);
    // Checking Rpu3 writes 1 to slot 2 only, and unchecking Rpu1 writes 0 to slot 4. Slot 1 keeps
    // its byte unmarked, and choosing GSM index 1 leaves tel at 1.
    Store(page);
    QCOMPARE(Value(*m_map, "old_new_rpu_1"), Bytes{1}); // slot 1 is not box 3's
    QCOMPARE(Value(*m_map, "old_new_rpu_2"), Bytes{1});
    QCOMPARE(Value(*m_map, "old_new_rpu_4"), Bytes{0});
    QVERIFY((*m_map)["old_new_rpu_2"].Modified);
    QVERIFY(!(*m_map)["old_new_rpu_1"].Modified);
    QCOMPARE(Value(*m_map, "gsm"), Bytes{1});
    QCOMPARE(Value(*m_map, "tel"), Bytes{1});

    // System 3 before 3.11 has no choice; classic letter hides the PSTN remark.
    page = Open("RSpecSettingsTS", kClassic);
    QVERIFY(Control<QGroupBox>(page, "UseExtLIN")->isHidden());
    QVERIFY(Control<QLabel>(page, "PstnModemLabel")->isHidden());
    page = Open("RSpecSettingsTS", kSystem3);
    QVERIFY(!Control<QGroupBox>(page, "UseExtLIN")->isHidden());
    QVERIFY(Control<QLabel>(page, "PstnModemLabel")->isHidden());
}

// external_lin_keyboard shows index 0 from its first byte. Storing index 1 changes only that byte
// and keeps the 0x07 after it.
void TestPanelPages::specPageWideKeypadAndClearButton()
{
    int clears = 0;
    m_controller->ClearLog = [&clears] { ++clears; return true; };
    TSettingsPage* page = Open("RSpecSettingsTS", kExtended48,
                               [](TSarvoMemoryMap& map) { Put(map, "external_lin_keyboard", {0x00, 0x07}); });
    auto* clear = Control<QPushButton>(page, "ClearEventlogBtn");
    QVERIFY(!clear->isEnabled());
    auto* keypad = Control<TRadioGroup>(page, "ExternalKB");
    QVERIFY(!keypad->isHidden());
    QCOMPARE(keypad->ItemIndex(), 0);
    Choose(keypad, 1);
    Store(page);
    QCOMPARE(Value(*m_map, "external_lin_keyboard"), (Bytes{0x01, 0x07}));

    m_connected = true;
    // The page is loaded again after the connection appears, because the clear button's state is
    // only set on load.
    page->PageLoad(*m_form->PageContext());
    QVERIFY(clear->isEnabled());
    // The log goes only after the installer confirms, and the result is said.
    TScriptedBoxes boxes;
    boxes.Answer(QMessageBox::No);
    clear->click();
    QCOMPARE(clears, 0);
    boxes.Answer(QMessageBox::Yes);
    boxes.Acknowledge();
    clear->click();
    QCOMPARE(clears, 1);
    // Three boxes appear in all: the refused question, the accepted question and the result.
    QCOMPARE(boxes.Shown().size(), 3);
    QVERIFY(boxes.Shown().last().contains(QStringLiteral("очищен")));
}

void TestPanelPages::voiceModuleLastItem()
{
    // Writes 0xFF, 0x0F from offset 1 of voice_module. The 12 list items are bits 0 to 7 of byte 1
    // and bits 0 to 3 of byte 2, so item 11 is bit 3 (0x08) of byte 2.
    const auto allBits = [](TSarvoMemoryMap& map) { Put(map, "voice_module", {0xFF, 0x0F}, 1); };
    // After 1.6.3 the item is locked: the stored bit always becomes 0.
    TSettingsPage* page = Open("RVoiceModuleTS", kExtended16, allBits);
    auto* list = Control<TCheckListBox>(page, "IzvStatusCheckListBox");
    QCOMPARE(list->count(), 12);
    QVERIFY(!list->IsItemEnabled(11));
    QVERIFY(!list->IsChecked(11));
    // Even with every item checked, the locked item 11 stores 0, so 0x0F becomes 0x07 and the
    // block is marked.
    list->CheckAll();
    Store(page);
    QCOMPARE(Value(*m_map, "voice_module")[2], std::uint8_t(0x07));
    QVERIFY((*m_map)["voice_module"].Modified);

    // On 1.6.3 it is unchecked on load, and stored only when the user checks it.
    page = Open("RVoiceModuleTS", kExtended163, allBits);
    list = Control<TCheckListBox>(page, "IzvStatusCheckListBox");
    QVERIFY(list->IsItemEnabled(11));
    QVERIFY(!list->IsChecked(11));
    // On this file item 11 is enabled but loads unchecked, so a plain store also clears its bit.
    // Only checking it restores 0x0F.
    Store(page);
    QCOMPARE(Value(*m_map, "voice_module")[2], std::uint8_t(0x07));
    list->SetChecked(11, true);
    Store(page);
    QCOMPARE(Value(*m_map, "voice_module")[2], std::uint8_t(0x0F));
}

void TestPanelPages::voiceModuleRecord()
{
    // The load maps byte 0 to the enable box, 8, 15 to the first reminder time, 7, 45 to the
    // silence end and 0x02 in byte 14 to reminder item 1. Byte 13 holds 56 while the volume slider
    // reads 4.
    TSettingsPage* page = Open("RVoiceModuleTS", kExtended16, [](TSarvoMemoryMap& map) {
        Put(map, "voice_module", {1, 0x05, 0x00, 8, 15, 20, 30, 23, 0, 7, 45, 0, 1, 56, 0x02, 0x00});
    });
    auto* enabled = Control<QCheckBox>(page, "EnableVMChB");
    auto* volume = Control<QSlider>(page, "VModuleVolumeTrackBar");
    QVERIFY(enabled->isChecked());
    QCOMPARE(volume->value(), 4);
    QCOMPARE(Control<QLabel>(page, "VModuleVolumeLabel")->text(), QStringLiteral("4"));
    QCOMPARE(Control<QTimeEdit>(page, "AutoRemL1DTP")->time(), QTime(8, 15));
    QCOMPARE(Control<QTimeEdit>(page, "SilenceEndDTP")->time(), QTime(7, 45));
    QCOMPARE(Control<QTimeEdit>(page, "SilenceEndDTP")->displayFormat(), QStringLiteral("HH:mm"));
    QVERIFY(Control<QCheckBox>(page, "EnableAutoRemChB")->isChecked());
    QVERIFY(Control<QTimeEdit>(page, "AutoRemL1DTP")->isEnabled());
    QVERIFY(Control<TCheckListBox>(page, "RemindersCheckListBox")->IsChecked(1));

    // Unchanged controls store the same record.
    Store(page);
    QVERIFY(!(*m_map)["voice_module"].Modified);

    Control<QCheckBox>(page, "EnableAutoRemChB")->click();
    QVERIFY(!Control<QTimeEdit>(page, "AutoRemL2DTP")->isEnabled());
    volume->setValue(8);
    QCOMPARE(Control<QLabel>(page, "VModuleVolumeLabel")->text(), QStringLiteral("8"));
    Control<QTimeEdit>(page, "SilenceStartDTP")->setTime(QTime(22, 5));
    Control<QCheckBox>(page, "ReminderAfterDisarmChB")->click();
    Control<TCheckListBox>(page, "RemindersCheckListBox")->SetChecked(2, true);
    Store(page);
    // Compared with what was planted, the expected record changes bytes 7 and 8 (silence start
    // 22:05) and the flags in bytes 11 and 12. Byte 13 goes from 56 to 64 for volume 8, and byte
    // 14 goes from 0x02 to 0x06 for reminder item 2.
    QCOMPARE(Value(*m_map, "voice_module"),
             (Bytes{1, 0x05, 0x00, 8, 15, 20, 30, 22, 5, 7, 45, 1, 0, 64, 0x06, 0x00}));

    // Turning the module off disables every dependent control.
    enabled->click();
    QVERIFY(!volume->isEnabled());
    QVERIFY(!Control<TCheckListBox>(page, "IzvStatusCheckListBox")->isEnabled());
    QVERIFY(!Control<QTimeEdit>(page, "SilenceStartDTP")->isEnabled());
}

// backup_region4 sets what kind each of the 192 bell items is, and each item is one table_bell
// byte. Item 0 is disabled and unchecked although its byte is 1, so its byte is stored as 0.
// Checking item 3 stores 1, and the bytes from 192 on are outside the list and keep 9, 8, 7, 6.
void TestPanelPages::bellListKinds()
{
    TSettingsPage* page = Open("RBellSettingsTS", kExtended16, [](TSarvoMemoryMap& map) {
        Put(map, "backup_region4", {0x0E, 0x21, 0x00, 0x0B});
        Put(map, "table_bell", {1, 1, 0, 0}, 0);
        Put(map, "table_bell", {9, 8, 7, 6}, 192);
    });
    auto* list = Control<TCheckListBox>(page, "BellLB");
    QCOMPARE(list->count(), 192);
    QCOMPARE(list->item(0)->text(), Text(180) + QStringLiteral(" 5"));
    QVERIFY(!list->IsItemEnabled(0));
    QVERIFY(!list->IsChecked(0));
    QCOMPARE(list->item(1)->text(), Text(353) + QStringLiteral(" 6"));
    QVERIFY(list->IsItemEnabled(1) && list->IsChecked(1));
    QCOMPARE(list->item(2)->text(), Text(37));
    QVERIFY(list->IsItemEnabled(2));
    QCOMPARE(list->item(3)->text(), Text(174) + QStringLiteral(" 8"));
    QVERIFY(!list->IsChecked(3));

    list->SetChecked(3, true);
    Store(page);
    const Bytes bell = Value(*m_map, "table_bell");
    QCOMPARE(Bytes(bell.begin(), bell.begin() + 4), (Bytes{0, 1, 0, 1}));
    QCOMPARE(Bytes(bell.begin() + 192, bell.end()), (Bytes{9, 8, 7, 6}));
    QVERIFY((*m_map)["table_bell"].Modified);
}

// Voltages are held in tenths and shown with a comma: 70 shows as "7,0". power_monitor is laid out
// as mains, fault, delay, battery, discharge and a last byte.
void TestPanelPages::powerSupplyPresets()
{
    TSettingsPage* page = Open("RPowerManagmentTS", kExtended16, [](TSarvoMemoryMap& map) {
        Put(map, "power_monitor", {70, 70, 5, 120, 100, 1});
    });
    auto* module = Control<QComboBox>(page, "PowerSupplyModuleCB");
    auto* mains = Control<QSpinBox>(page, "PluggedLnVoltage");
    auto* battery = Control<QSpinBox>(page, "BattVoltage");
    auto* discharge = Control<QSpinBox>(page, "DischargeVoltage");
    QVERIFY(!module->isHidden());
    QCOMPARE(module->currentIndex(), 1);
    QCOMPARE(mains->minimum(), 65);
    QCOMPARE(mains->value(), 70);
    QCOMPARE(mains->text(), QStringLiteral("7,0"));

    // Module 0 presets mains and fault to 100, battery to 95 and discharge to 90. Module 1 keeps
    // mains at 100 and sets battery to 80 and discharge to 75, giving the stored 100, 100, 9, 80,
    // 75, 1 with delay 9.
    Choose(module, 0);
    QCOMPARE(mains->value(), 100);
    QCOMPARE(mains->text(), QStringLiteral("10,0"));
    QCOMPARE(Control<QSpinBox>(page, "GotoBattVoltage")->value(), 100);
    QCOMPARE(battery->text(), QStringLiteral("9,5"));
    QCOMPARE(discharge->text(), QStringLiteral("9,0"));

    Choose(module, 1);
    QCOMPARE(mains->minimum(), 65);
    QCOMPARE(battery->text(), QStringLiteral("8,0"));
    QCOMPARE(discharge->text(), QStringLiteral("7,5"));
    Control<QSpinBox>(page, "DelayGotoBatt")->setValue(9);
    Store(page);
    QCOMPARE(Value(*m_map, "power_monitor"), (Bytes{100, 100, 9, 80, 75, 1}));
    QVERIFY((*m_map)["power_monitor"].Modified);

    // Other systems: no module choice and a 10,0 V floor.
    page = Open("RPowerManagmentTS", kSystem3, [](TSarvoMemoryMap& map) {
        Put(map, "power_monitor", {70, 70, 5, 95, 90, 1});
    });
    QVERIFY(Control<QComboBox>(page, "PowerSupplyModuleCB")->isHidden());
    // Here mains and the other controls are the ones fetched from the first Open, which is
    // possible because the page is reused. On this file the floor of 100 lifts the planted 70 to
    // 100.
    QCOMPARE(mains->minimum(), 100);
    QCOMPARE(mains->value(), 100);
}

// The fault spin's maximum follows the mains value, so lowering mains to 115 pulls fault down from
// 120 to 115. Discharge is capped by battery in the same way.
void TestPanelPages::powerSupplyThresholdCeilings()
{
    TSettingsPage* page = Open("RPowerManagmentTS", kExtended16);
    auto* mains = Control<QSpinBox>(page, "PluggedLnVoltage");
    auto* fault = Control<QSpinBox>(page, "GotoBattVoltage");
    auto* battery = Control<QSpinBox>(page, "BattVoltage");
    auto* discharge = Control<QSpinBox>(page, "DischargeVoltage");
    QCOMPARE(fault->maximum(), mains->value());
    QCOMPARE(discharge->maximum(), battery->value());
    QCOMPARE(battery->minimum(), 65);
    fault->setValue(120);
    mains->setValue(115);
    QCOMPARE(fault->value(), 115);
    QCOMPARE(fault->text(), QStringLiteral("11,5"));
    battery->setValue(85);
    QCOMPARE(discharge->value(), 85);

    auto* delay = Control<QSpinBox>(page, "DelayGotoBatt");
    auto* delayEdit = Control<QLineEdit>(page, "DelayGotoBattEdit");
    delay->setValue(17);
    delayEdit->clear();
    LeaveEdit(delay);
    // A delay edit emptied and left stores 0, not the previous 17.
    QCOMPARE(delay->value(), 0);
}

// The eight items are the bits of the first byte, so 0x85 checks items 0, 2 and 7. Checking item 1
// gives 0x87, and the second byte's 0xFF is stored as 0x00.
void TestPanelPages::displayFilter()
{
    TSettingsPage* page = Open("RDisplayFilterTS", kExtended48,
                               [](TSarvoMemoryMap& map) { Put(map, "display_event_filter", {0x85, 0xFF}); });
    auto* list = Control<TCheckListBox>(page, "DisplayFilterList");
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->item(0)->text(), QStringLiteral("1. ") + Text(494));
    QCOMPARE(list->item(7)->text(), QStringLiteral("8. ") + Text(501));
    QVERIFY(list->IsChecked(0) && !list->IsChecked(1) && list->IsChecked(2) && list->IsChecked(7));
    list->SetChecked(1, true);
    Store(page);
    QCOMPARE(Value(*m_map, "display_event_filter"), (Bytes{0x87, 0x00}));
}

// Byte 0 is the all-partitions switch, which disables the list while on. Bytes 1 to 6 hold 48
// bits, item i at bit i%8 of byte 1+i/8, so item 47 is 0x80 in byte 6 and item 9 is 0x02 in byte
// 2.
void TestPanelPages::partitionStateMemory()
{
    TSettingsPage* page = Open("RPartitionsStateMemTS", kExtended48, [](TSarvoMemoryMap& map) {
        Put(map, "partition_memory_mask", {1, 0x01, 0, 0, 0, 0, 0x80});
    });
    auto* all = Control<QCheckBox>(page, "PartStateMemSwitchOnChB");
    auto* list = Control<TCheckListBox>(page, "PartitionsStateMemList");
    QCOMPARE(list->count(), 48);
    QCOMPARE(list->item(47)->text(), QStringLiteral("48"));
    QVERIFY(all->isChecked());
    QVERIFY(!list->isEnabled());
    QVERIFY(list->IsChecked(0) && list->IsChecked(47) && !list->IsChecked(1));
    all->click();
    QVERIFY(list->isEnabled());
    list->SetChecked(9, true);
    list->SetChecked(0, false);
    Store(page);
    QCOMPARE(Value(*m_map, "partition_memory_mask"), (Bytes{0, 0x00, 0x02, 0, 0, 0, 0x80}));
    QVERIFY((*m_map)["partition_memory_mask"].Modified);
}

// Here both passwords are stored as digit plus 0x80 with 0xFF fill: "999" becomes 0x89 three times
// and "4321" becomes 0x84 0x83 0x82 0x81. Speed byte 90 shows index 1, and index 0 stores 255.
void TestPanelPages::qvMainSettings()
{
    TScriptedBoxes boxes;
    TSettingsPage* page = Open("RQvMainSettingsTS", kQvExtended, [](TSarvoMemoryMap& map) {
        Put(map, "speed_lin", {90});
        Put(map, "internal_sound", {1, 200});
    });
    auto* user = Control<QLineEdit>(page, "QvUserPwdEdit");
    auto* engineer = Control<QLineEdit>(page, "QvEngineerPwdEdit");
    QCOMPARE(user->text(), QStringLiteral("123"));
    QCOMPARE(engineer->text(), QStringLiteral("1234"));
    QCOMPARE(Control<QComboBox>(page, "DeviceSpeedCmB")->currentIndex(), 1);
    QCOMPARE(Control<QSpinBox>(page, "QvTimesound")->maximum(), 254);
    QVERIFY(!Control<QSpinBox>(page, "QvTimesound")->isEnabled());
    QVERIFY(Control<QSpinBox>(page, "QvTimeLCD")->isEnabled());

    // A user password equal to the engineer's "1234" is refused on leaving the edit.
    user->setText(QStringLiteral("1234"));
    boxes.Acknowledge();
    LeaveEdit(user);
    QCOMPARE(boxes.Shown(), QStringList{Text(351)});

    user->setText(QStringLiteral("999"));
    engineer->setText(QStringLiteral("4321"));
    Choose(Control<QComboBox>(page, "DeviceSpeedCmB"), 0);
    Choose(Control<TRadioGroup>(page, "QvLCDBacklightRG"), 0);
    Choose(Control<TRadioGroup>(page, "QvConfirmPaswrd"), 1);
    Store(page);
    QCOMPARE(Value(*m_map, "user_pw"), (Bytes{0x89, 0x89, 0x89, 0xFF, 0xFF, 0xFF}));
    QCOMPARE(Value(*m_map, "engineer_pw"), (Bytes{0x84, 0x83, 0x82, 0x81, 0xFF, 0xFF}));
    QCOMPARE(Value(*m_map, "speed_lin"), Bytes{255});
    // Backlight index 0 is stored together with a duration of 30. internal_sound is stored back
    // unchanged and unmarked.
    QCOMPARE(Value(*m_map, "lcd_backlight"), (Bytes{0, 30}));
    QCOMPARE(Value(*m_map, "pw_reset"), Bytes{1});
    QVERIFY((*m_map)["speed_lin"].Modified);
    QVERIFY(!(*m_map)["internal_sound"].Modified);

    // Classic letter: a four-byte engineer field.
    page = Open("RQvMainSettingsTS", kQvClassic, [](TSarvoMemoryMap& map) { Put(map, "speed_lin", {7}); });
    QCOMPARE(Control<QComboBox>(page, "DeviceSpeedCmB")->currentIndex(), 0);
    // engineer still points at the reused page's edit. The classic file's engineer field is four
    // bytes with no fill.
    engineer->setText(QStringLiteral("5555"));
    Store(page);
    QCOMPARE(Value(*m_map, "engineer_pw"), (Bytes{0x85, 0x85, 0x85, 0x85}));
}

// Each of the seven combos has two items and loads the current index from its own one-byte block.
// Only the changed block is marked.
void TestPanelPages::qvNoticeStatuses()
{
    const std::uint8_t stored[7] = {1, 1, 0, 1, 0, 1, 1};
    TSettingsPage* page = Open("RQvNoticeStatusTS", kQvExtended, [&stored](TSarvoMemoryMap& map) {
        for (int k = 1; k <= 7; ++k)
            Put(map, ("notice_status_" + std::to_string(k)).c_str(), {stored[k - 1]});
    });
    for (int k = 1; k <= 7; ++k) {
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("NoticeStatCmb%1").arg(k));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentIndex(), int(stored[k - 1]));
    }
    Choose(page->findChild<QComboBox*>(QStringLiteral("NoticeStatCmb7")), 0);
    Store(page);
    QCOMPARE(Value(*m_map, "notice_status_7"), Bytes{0});
    QVERIFY((*m_map)["notice_status_7"].Modified);
    QVERIFY(!(*m_map)["notice_status_1"].Modified);
}

void TestPanelPages::userChangesMarkThePageLoadsDoNot()
{
    TSettingsPage* page = m_form->Pages()->Find(QStringLiteral("RPowerManagmentTS"));
    // The spy is attached before Open, so any signal emitted by the load would be counted. None is
    // expected.
    QSignalSpy changes(page, &TSettingsPage::ControlChanged);
    Open("RPowerManagmentTS", kExtended16);
    QCOMPARE(changes.count(), 0);
    Choose(Control<QComboBox>(page, "PowerSupplyModuleCB"), 1);
    QVERIFY(changes.count() > 0);

    TSettingsPage* main = Open("RMainSettingsTS", kExtended16);
    QSignalSpy mainChanges(main, &TSettingsPage::ControlChanged);
    QSignalSpy entered(main, &TSettingsPage::ControlEntered);
    QTest::keyClick(Control<QLineEdit>(main, "UserPwdEdit"), Qt::Key_5);
    QCOMPARE(mainChanges.count(), 1);
    auto* group = Control<TRadioGroup>(main, "InternalSoundRG");
    // Focus entering a button inside the group must be reported as the group itself being entered.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(group->Button(1), &in);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.first().first().value<QWidget*>(), static_cast<QWidget*>(group));
}

void TestPanelPages::durationUpDownsCarryTheirLabels()
{
    // Returns the text of the first visible label whose buddy is the control, or an empty string
    // when there is none.
    const auto captionOf = [](TSettingsPage* page, QWidget* control) {
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->buddy() == control && !label->isHidden())
                return label->text();
        return QString();
    };
    TSettingsPage* page = Open("RMainSettingsTS", kClassic);
    for (const char* name : {"Timesound", "TimeLCD", "ExternalSound"})
        QVERIFY2(!captionOf(page, Control<QSpinBox>(page, name)).isEmpty(), name);
    // The two duration spins must carry different captions.
    QVERIFY(captionOf(page, Control<QSpinBox>(page, "Timesound")) !=
            captionOf(page, Control<QSpinBox>(page, "TimeLCD")));
    page = Open("RQvMainSettingsTS", kQvExtended);
    for (const char* name : {"QvTimesound", "QvTimeLCD"})
        QVERIFY2(!captionOf(page, Control<QSpinBox>(page, name)).isEmpty(), name);
}

void TestPanelPages::clearingTheLogReportsAFailure()
{
    TScriptedBoxes boxes;
    int clears = 0;
    // ClearLog reports failure. After the Yes answer, the result box is the second and last box
    // shown.
    m_controller->ClearLog = [&clears] { ++clears; return false; };
    m_connected = true;
    TSettingsPage* page = Open("RSpecSettingsTS", kExtended48);
    boxes.Answer(QMessageBox::Yes);
    boxes.Acknowledge();
    Control<QPushButton>(page, "ClearEventlogBtn")->click();
    QCOMPARE(clears, 1);
    QCOMPARE(boxes.Shown().size(), 2);
    QVERIFY(boxes.Shown().last().contains(QStringLiteral("не очищен")));

    // The connection went away after the page was shown: nothing is sent, and it is said.
    boxes.Clear();
    // The button stays enabled from the connected load. A click now must not call ClearLog and
    // shows only one message.
    m_connected = false;
    boxes.Acknowledge();
    Control<QPushButton>(page, "ClearEventlogBtn")->click();
    QCOMPARE(clears, 1);
    QCOMPARE(boxes.Shown().size(), 1);
}

int main(int argc, char* argv[])
{
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    // Organization and application names are set before the test runs, because settings stored
    // through QSettings are placed under these names.
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestPanelPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelpages.moc"
