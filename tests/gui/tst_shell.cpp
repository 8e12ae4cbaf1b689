// The application shell: first run, settings per version, language change, the
// wait dialog's polling, the balloon tip and closing the main window.

#include "GuiTestSupport.h"

#include "messages/Mui.h"
#include "shell/AboutBox.h"
#include "shell/AppSettingsForm.h"
#include "shell/AppSettingsStore.h"
#include "shell/BalloonTip.h"
#include "shell/Localization.h"
#include "shell/Startup.h"
#include "shell/WaitFrm.h"
#include "ui/HelpWindow.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

// Succeeds at the n-th poll (0: never) and counts the polls.
class TFakeRadioDevice : public IRadioPoller {
public:
    // A succeedAt of 0 or less never satisfies the first half of the test in Poll, so that device
    // keeps polling without ever finishing.
    explicit TFakeRadioDevice(int succeedAt) : m_succeedAt(succeedAt) {}
    // Every call counts and records the tag, so Polls equals the number of calls. Once Polls
    // reaches m_succeedAt, each later call also reports Finished, with Status 1. The fixed
    // Result16 and parameter values let the tests check that the dialog copies them out. The third
    // argument is ignored.
    TRadioPollResult Poll(int tag, uint16_t& parameter, uint8_t) override
    {
        ++Polls;
        LastTag = tag;
        TRadioPollResult r;
        r.Finished = m_succeedAt > 0 && Polls >= m_succeedAt;
        r.Status = r.Finished ? 1 : 0;
        r.Result16 = 0x1234;
        parameter = 77;
        return r;
    }
    int Polls = 0;
    int LastTag = 0;

private:
    int m_succeedAt;
};

// The name is appended with no separator, so this relies on the program folder ending in '/', as
// initTestCase sets it.
QString Program(const QString& name)
{
    return TLocalization::Instance().ProgramFolder() + name;
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstRunWritesEveryDefault();
    void closeDuringAnExchangeWaitsForItsEnd();
    void versionTagsKeepSeparateKeys();
    void wrongTypeIsRefused();
    void languageChangeAsksOnlyWhenDifferent();
    void cancelledEditsAreDiscardedOnShow();
    void waitDialogClosesAtFirstSuccessfulPoll_data();
    void waitDialogClosesAtFirstSuccessfulPoll();
    void waitDialogGivesUpAfterMaximum();
    void balloonTipIsSingle();
    void closingAsksAndRestoresState();
    void aboutActionsBuildAddresses();
    void helpShowsContentsOfTheLanguage();
    void helpWithoutFolderWarns();
    void qtTextsFollowTheLanguage();
};

// The same folder, with a trailing slash, goes to both TLocalization and Mui. The Russian messages
// are loaded once for the whole run, so later MessageText comparisons see the same texts the forms
// show.
void TestShell::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

// Runs before every test. Clearing the settings makes each test start as a first run. RU is
// registered again because several tests register other languages.
void TestShell::init()
{
    ClearStoredSettings();
    TLocalization::Instance().RegisterLanguage(QStringLiteral("RU"));
}

void TestShell::firstRunWritesEveryDefault()
{
    // With cleared settings the first read reports a first run. The second read sees FirstRun
    // false, which proves the first read wrote it.
    const TStartupSettings startup = ReadStartupSettings(QStringLiteral("v2_4"));
    QCOMPARE(startup.Language, QStringLiteral("RU"));
    QVERIFY(startup.FirstRun);
    QVERIFY(!ReadStartupSettings(QStringLiteral("v2_4")).FirstRun);

    // The user's own folders live in the user's data folder, which does not exist yet.
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Removing the folder lets the end of the test prove that OK recreates it, including
    // report.css.
    QDir(userData).removeRecursively();
    TAppSettingsForm form(QStringLiteral("v2_4"));
    bool asked = false;
    // The language stays at the default RU, so OK must not ask about a restart.
    form.ConfirmRestart = [&] { asked = true; return false; };
    form.OKBitBtnClick();
    QVERIFY(!asked);

    // Reads the store directly, under the organization and application names set in main, within
    // the group of the version tag.
    QSettings raw(QStringLiteral("Orvek"), QStringLiteral("KelmoR"));
    raw.beginGroup(QStringLiteral("v2_4"));
    QCOMPARE(raw.value("Language").toString(), QStringLiteral("RU"));
    QCOMPARE(raw.value("FirstRun").toBool(), false);
    QCOMPARE(raw.value("ShowAllSoft").toBool(), true);
    QCOMPARE(raw.value("DefaultMode").toInt(), 1);
    QCOMPARE(raw.value("DefaultSystem").toInt(), 0);
    QCOMPARE(raw.value("Firmware").toString(), Program(QStringLiteral("base")));
    QCOMPARE(raw.value("UserConf").toString(), userData + QStringLiteral("/conf"));
    QCOMPARE(raw.value("Backup").toString(), userData + QStringLiteral("/reg"));
    QCOMPARE(raw.value("Report").toString(), userData + QStringLiteral("/report"));
    QCOMPARE(raw.value("ProgramSetPath").toString(), Program(QStringLiteral("drv_base")));
    QCOMPARE(raw.childKeys().size(), 10); // nine settings and FirstRun
    QVERIFY(QFile::exists(userData + QStringLiteral("/report/report.css")));
}

void TestShell::versionTagsKeepSeparateKeys()
{
    {
        // The scope destroys the store after Flush, before the forms read the same keys.
        TAppSettingsStore v24(QStringLiteral("v2_4"));
        v24.WriteInteger(QStringLiteral("DefaultMode"), 0);
        v24.Flush();
    }
    TAppSettingsForm form24(QStringLiteral("v2_4"));
    TAppSettingsForm form25(QStringLiteral("v2_5"));
    // v2_4 shows the stored 0, while v2_5 has nothing stored and falls back to mode 1.
    QCOMPARE(form24.DefaultModeCmB->currentIndex(), 0);
    QCOMPARE(form25.DefaultModeCmB->currentIndex(), 1);
    // isEnabledTo is checked against the parent because the forms are never shown. The system box
    // is enabled under mode 0 and disabled under mode 1.
    QVERIFY(form24.DefaultSystemCmb->isEnabledTo(form24.DefaultSystemCmb->parentWidget()));
    QVERIFY(!form25.DefaultSystemCmb->isEnabledTo(form25.DefaultSystemCmb->parentWidget()));
    QVERIFY(ReadStartupSettings(QStringLiteral("v2_5")).FirstRun);
    // The key path uses backslashes and ends in the version tag.
    QCOMPARE(TAppSettingsStore::KeyPath(QStringLiteral("v2_5")), QStringLiteral("Software\\Orvek\\KelmoR\\v2_5"));
}

void TestShell::wrongTypeIsRefused()
{
    QSettings raw(QStringLiteral("Orvek"), QStringLiteral("KelmoR"));
    // Stores a string where a boolean is read. ReadStartupSettings must throw TSettingsTypeError
    // instead of converting the value.
    raw.setValue(QStringLiteral("v2_4/FirstRun"), QStringLiteral("maybe"));
    raw.sync();
    QVERIFY_THROWS_EXCEPTION(TSettingsTypeError, ReadStartupSettings(QStringLiteral("v2_4")));
}

void TestShell::languageChangeAsksOnlyWhenDifferent()
{
    TAppSettingsForm form(QStringLiteral("v2_4"));
    int asked = 0;
    int restarted = 0;
    form.ConfirmRestart = [&] { ++asked; return false; };
    form.Restart = [&] { ++restarted; };
    form.OKBitBtnClick();
    QCOMPARE(asked, 0);

    // A language that has no translation file still counts as a change of choice.
    form.LangCmB->addItem(QStringLiteral("English"));
    // Languages() is read-only, so the entry is pushed through const_cast. It must be appended
    // together with the combo item so that the combo index and the list stay aligned.
    const_cast<std::vector<TLangItem>&>(form.Languages())
        .push_back({TLocalization::LocaleId(QStringLiteral("EN")), QStringLiteral("EN"), QStringLiteral("English"),
                    QStringLiteral("English")});
    // Choosing the appended item is a change, so ConfirmRestart is asked exactly once. Answering
    // false skips Restart, yet the new language is still registered and stored.
    form.LangCmB->setCurrentIndex(form.LangCmB->count() - 1);
    form.OKBitBtnClick();
    QCOMPARE(asked, 1);
    QCOMPARE(restarted, 0);
    QCOMPARE(TLocalization::Instance().RegisteredLanguage(), QStringLiteral("EN"));
    QCOMPARE(ReadStartupSettings(QStringLiteral("v2_4")).Language, QStringLiteral("EN"));
    QCOMPARE(Mui::CurrentLanguage(), std::string("RU")); // the running program keeps its language
}

void TestShell::cancelledEditsAreDiscardedOnShow()
{
    TAppSettingsForm form(QStringLiteral("v2_4"));
    // Edits made before show are overwritten by show, which reloads the stored or default values.
    form.UserConfPath->setText(QStringLiteral("/tmp/elsewhere"));
    form.ShowAllSoftChB->setChecked(false);
    form.show();
    QCOMPARE(form.UserConfPath->text(), TAppSettingsForm::DefaultUserFolder(QStringLiteral("conf")));
    QVERIFY(form.ShowAllSoftChB->isChecked());
    form.reject();
}

void TestShell::waitDialogClosesAtFirstSuccessfulPoll_data()
{
    // The expected tick count is the poll number times five. For example, success at the ninth
    // poll arrives at tick 45.
    QTest::addColumn<int>("succeedAtPoll");
    QTest::addColumn<int>("expectedTicks");
    QTest::newRow("first poll") << 1 << 5;
    QTest::newRow("second poll") << 2 << 10;
    QTest::newRow("ninth poll") << 9 << 45;
}

void TestShell::waitDialogClosesAtFirstSuccessfulPoll()
{
    QFETCH(int, succeedAtPoll);
    QFETCH(int, expectedTicks);
    TFakeRadioDevice device(succeedAtPoll);
    TWaitFrm wait;
    wait.Device = &device;
    wait.Tag = 7;
    wait.Start();
    // The loop stops the timer again after each manual tick, so no clock tick can add to the
    // count.
    wait.Timer()->stop(); // ticks come from the test, not from the clock
    int ticks = 0;
    // The cap of 100 ticks ends the loop if the dialog is never accepted.
    while (wait.result() != QDialog::Accepted && ticks < 100) {
        wait.TimerTimer();
        wait.Timer()->stop();
        ++ticks;
        if (wait.result() == QDialog::Accepted)
            break;
        // Polls is ticks divided by five, rounded down: ticks 1 to 4 give 0, and tick 5 gives 1.
        QCOMPARE(device.Polls, ticks / 5); // polled only on every fifth tick
    }
    QCOMPARE(ticks, expectedTicks);
    QVERIFY(wait.Finished);
    QCOMPARE(device.LastTag, 7);
    QCOMPARE(wait.Result16, quint16(0x1234));
    QCOMPARE(wait.Parameter, quint16(77));
}

void TestShell::waitDialogGivesUpAfterMaximum()
{
    TFakeRadioDevice device(0);
    TWaitFrm wait;
    wait.Device = &device;
    wait.Tag = 3;
    wait.Start();
    bool closed = false;
    // finished is emitted however the dialog closes, so the loop ends even when it is not
    // accepted.
    connect(&wait, &QDialog::finished, [&] { closed = true; });
    int ticks = 0;
    while (!closed && ticks < 100) {
        // Here the timer is stopped before each tick, not after. The final isActive check
        // therefore shows that the dialog stopped the timer itself when it gave up.
        wait.Timer()->stop();
        wait.TimerTimer();
        ++ticks;
    }
    // Polls fall on ticks 5, 10, …, 45, which makes nine. Two more ticks pass before the dialog
    // closes at tick 47 without Finished set.
    QCOMPARE(ticks, 47);
    QVERIFY(!wait.Finished);
    QCOMPARE(device.Polls, 9);
    QVERIFY(!wait.Timer()->isActive());
}

void TestShell::balloonTipIsSingle()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setText(QStringLiteral("12345"));
    window.show();
    ShowBalloonTip(edit, 3, QStringLiteral("first"), QStringLiteral("one"));
    QPointer<QWidget> first = CurrentBalloonTip();
    // The second tip replaces the first. The first is deleted later, so deferred deletes are
    // delivered before the QPointer is checked.
    ShowBalloonTip(edit, 3, QStringLiteral("second"), QStringLiteral("two"));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(CurrentBalloonTip());
    // The edit holds typed text, so the anchor lies to the right of the edit's left edge.
    const QPoint anchor = BalloonTipAnchor(edit, 0, 0);
    QVERIFY(anchor.x() > edit->mapToGlobal(QPoint(0, 0)).x()); // under the end of the typed text
    HideBalloonTip();
    HideBalloonTip(); // nothing to hide: harmless
    QVERIFY(!CurrentBalloonTip());
}

void TestShell::closingAsksAndRestoresState()
{
    // boxes records the text of each message box shown and replies with the answer set by Answer.
    TScriptedBoxes boxes;
    {
        TAppSettingsForm settings(QStringLiteral("v2_4"));
        TZDevSettingsForm window(&settings, nullptr, QStringLiteral("v2_4"));
        window.show();
        boxes.Answer(QMessageBox::No);
        // Answering No to the close question, message 258, keeps the window open and visible.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(boxes.Shown().size(), 1);
        QCOMPARE(boxes.Shown().first(), QString::fromStdString(Mui::MessageText(258)));
        // A category is opened and the size changed so that the later check shows what closing
        // saves and what it drops.
        window.OpenCategory(TCategory::RadioNetwork);
        window.resize(900, 640);
        boxes.Answer(QMessageBox::Yes);
        QVERIFY(window.close());
    }
    TAppSettingsForm settings(QStringLiteral("v2_4"));
    TZDevSettingsForm again(&settings, nullptr, QStringLiteral("v2_4"));
    // A new window restores the saved state. The size returns, but the category does not.
    again.RestoreWindowState();
    // The size comes back; every category starts collapsed, whatever was open before.
    QCOMPARE(again.size(), QSize(900, 640));
    QVERIFY(again.OpenedCategory() == TCategory::None);
    // The program settings hold only what start-up and the settings dialog write.
    QSettings stored(QStringLiteral("Orvek"), QStringLiteral("KelmoR"));
    stored.beginGroup(QStringLiteral("v2_4"));
    QVERIFY(!stored.contains(QStringLiteral("WindowGeometry")));
    QVERIFY(!stored.contains(QStringLiteral("OpenCategory")));
}

void TestShell::aboutActionsBuildAddresses()
{
    // The mailto path is message 344 trimmed, and the query carries the version tag.
    const QUrl mail = TAboutBox::SupportMailUrl(QStringLiteral("v2_4"));
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QString::fromStdString(Mui::MessageText(344)).trimmed());
    QVERIFY(mail.query().contains(QStringLiteral("v2_4")));
    const QUrl web = TAboutBox::WebSiteUrl();
    QCOMPARE(web.scheme(), QStringLiteral("http"));
    QCOMPARE(web.host(), QString::fromStdString(Mui::MessageText(345)).trimmed());
}

void TestShell::helpShowsContentsOfTheLanguage()
{
    TAppSettingsForm settings(QStringLiteral("v2_4"));
    TZDevSettingsForm window(&settings, nullptr, QStringLiteral("v2_4"));
    TScriptedBoxes boxes; // none expected
    // With RU registered, help opens the index at the top of the help folder and shows no message
    // box.
    Command(window, "ShowHelpAction")->trigger();
    auto* help = window.findChild<THelpWindow*>();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->Browser()->source().toLocalFile(), Program(QStringLiteral("help/index.htm")));
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Основные настройки")));

    // EN has its own subfolder. TR has none, so it falls back to the top-level index.
    TLocalization::Instance().RegisterLanguage(QStringLiteral("EN"));
    Command(window, "ShowHelpAction")->trigger();
    QCOMPARE(help->Browser()->source().toLocalFile(), Program(QStringLiteral("help/en/index.htm")));
    // A language without help pages of its own gets the Russian ones.
    TLocalization::Instance().RegisterLanguage(QStringLiteral("TR"));
    Command(window, "ShowHelpAction")->trigger();
    QCOMPARE(help->Browser()->source().toLocalFile(), Program(QStringLiteral("help/index.htm")));
}

void TestShell::helpWithoutFolderWarns()
{
    TAppSettingsForm settings(QStringLiteral("v2_4"));
    TZDevSettingsForm window(&settings, nullptr, QStringLiteral("v2_4"));
    // The real folder is put back right after the trigger and before any assertion, because a
    // failing QCOMPARE returns early and would leave later tests pointing at the empty folder.
    const QString folder = TLocalization::Instance().ProgramFolder();
    QTemporaryDir empty;
    TLocalization::Instance().SetProgramFolder(empty.path() + QLatin1Char('/'));
    TScriptedBoxes boxes;
    boxes.Acknowledge();
    Command(window, "ShowHelpAction")->trigger();
    TLocalization::Instance().SetProgramFolder(folder);
    // Exactly one message, text 11, is shown, and no help window is created.
    QCOMPARE(boxes.Shown(), QStringList{QString::fromStdString(Mui::MessageText(11))});
    QVERIFY(!window.findChild<THelpWindow*>());
}

void TestShell::qtTextsFollowTheLanguage()
{
    TLocalization& l10n = TLocalization::Instance();
    // yes is taken while the RU translation is loaded and compared only after it is removed. On
    // failure, qPrintable prints the text that was received.
    QVERIFY2(l10n.LoadQtTranslation(QStringLiteral("RU")), "qtbase_ru.qm (qt6-translations-l10n) is missing");
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    l10n.LoadQtTranslation(QString());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    QVERIFY2(yes != QStringLiteral("&Yes"), qPrintable(yes));
    // An unknown language code reports failure.
    QVERIFY(!l10n.LoadQtTranslation(QStringLiteral("XX")));
}

// Closing while the device is being talked to is not lost: the question comes once the
// exchange has ended, and only once however often the window was asked to close.
void TestShell::closeDuringAnExchangeWaitsForItsEnd()
{
    TScriptedBoxes boxes;
    TAppSettingsForm settings(QStringLiteral("v2_4"));
    bool exchanging = true;
    TFakeWindowController controller;
    controller.Exchanging = [&exchanging] { return exchanging; };
    TZDevSettingsForm window(&settings, nullptr, QStringLiteral("v2_4"));
    window.SetController(&controller);
    window.show();
    // Both close requests are refused while the controller reports an exchange, and neither shows
    // the question yet.
    QVERIFY(!window.close());
    QVERIFY(!window.close());
    QTest::qWait(250);
    QVERIFY(boxes.Shown().isEmpty());
    QVERIFY(window.isVisible());
    // The answer is set before the exchange ends so that the delayed question gets Yes.
    // QTRY_VERIFY then lets the event loop run until the window hides itself.
    boxes.Answer(QMessageBox::Yes);
    exchanging = false;
    QTRY_VERIFY(!window.isVisible());
    // Only one question appears, even though close was requested twice.
    QCOMPARE(boxes.Shown(), QStringList{QString::fromStdString(Mui::MessageText(258))});
}

// The test environment is set up before QApplication is built. The organization and application
// names select the settings location that the tests open directly with QSettings.
int main(int argc, char* argv[])
{
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
