// The radio-network pages against the in-process simulator: what the pages show, which
// menu items each row offers, every operation from its start frame to the box that
// reports it, and the two receiver pages of the settings area. The wait dialog is
// ticked directly, one tick per simulated second.

#include "GuiTestSupport.h"

#include "configmodel/SarvoMemoryMap.h"
#include "connection/ConnectionControl.h"
#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/pages/RadioGroup.h"
#include "link/FakeClock.h"
#include "messages/Mui.h"
#include "ports/SimPort.h"
#include "radio/RadioOperationTable.h"
#include "radio/RpuBackupScrambler.h"
#include "radiogui/RRemoveTraPage.h"
#include "radiogui/RRvaActionsPage.h"
#include "radiogui/RRvaWorkModePage.h"
#include "radiogui/RTraActionsPage.h"
#include "radiogui/RadioNetworkActions.h"
#include "radiogui/RvaSetsFrm.h"
#include "radiogui/TraRegFrm.h"
#include "session/DeviceConnection.h"
#include "shell/AppSettingsForm.h"
#include "shell/Localization.h"
#include "shell/WaitFrm.h"
#include "sim/SimDevice.h"
#include "sim/SimProfiles.h"
#include "ui/WindowCommand.h"
#include "ui/WorkAreas.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

QString Msg(int number, int value)
{
    return QString::fromStdString(Mui::FormatMessage(number, {static_cast<long long>(value)}));
}

// The parts of a box as the radio pages put them together.
QString Composed(const std::vector<TRadioMessagePart>& parts)
{
    return QString::fromStdString(ComposeRadioMessage(parts));
}

using TFrame = std::vector<uint8_t>;

// The payload of a radio command frame (55 00 00 code N payload CRC), empty for others.
TFrame Payload(const TFrame& frame, uint8_t code)
{
    // The frame must be at least 7 bytes (five header bytes and two CRC bytes), start with 0x55,
    // carry the code at index 3, and have its length byte at index 4 equal to size minus 7; for
    // example, a 10-byte frame with frame[4] == 3 yields a three-byte payload. Bytes 1 and 2 are
    // not checked.
    if (frame.size() < 7 || frame[0] != 0x55 || frame[3] != code || frame[4] + 7u != frame.size())
        return {};
    // The payload runs from index 5 up to the last two bytes, so the CRC is left out.
    return TFrame(frame.begin() + 5, frame.end() - 2);
}

} // namespace

// Registering TFrame as a metatype lets the data functions use it with QTest::addColumn and lets
// the tests read it back with QFETCH.
Q_DECLARE_METATYPE(TFrame)

class TestRadio : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, and calls init and cleanup around every test function and
    // every row of a _data function, so each row gets a fresh window.
    void initTestCase();
    void init();
    void cleanup();
    void linksShowTheNetworkAndFollowTheConnection();
    void receiverRegistrationTakesTheLowestFreeChannel();
    void receiverRegistrationIsRefusedWithoutAFreeChannel();
    void receiverDeletion_data();
    void receiverDeletion();
    void unansweredStartIsReportedWithoutWaiting_data();
    void unansweredStartIsReportedWithoutWaiting();
    void receiverMenu_data();
    void receiverMenu();
    void transmitterMenu_data();
    void transmitterMenu();
    void transmitterRegistration_data();
    void transmitterRegistration();
    void transmitterBehindARepeaterIsDeletedThroughItsReceiver();
    void deleteAllFromAReceiverEmptiesItsRows();
    void transmitterTest_data();
    void transmitterTest();
    void removalDuringAWaitEndsIt();
    void repeaterMode_data();
    void repeaterMode();
    void keyFobIsReportedWithItsKeyNumber();
    void receiverSettingsRoundTrip();
    void receiverSettingsFailWhenTheLetterIsNotConfirmed();
    void shortRadioTableGivesAMessage();
    void removalPageClearsExactlyTheTickedRecords();
    void removalIsNotWrittenWhenTheBackupWasNotRead();
    void workModeInDemoRebuildsTheTree();
    void workModeRefusesWhatTheReceiverCannotTake();

private:
    void MakeWindow(const std::string& deviceType);
    TRRemoveTraPage* SelectRemovalPage();
    void ConnectRadioArea();
    // This is valid only after MakeWindow has set m_connection; the two page accessors below go
    // through it as well.
    TRadioNetworkActions& Radio() const { return *m_connection->RadioNetwork(); }
    TRRvaActionsPage* Receivers() const { return Radio().ReceiversPage(); }
    TRTraActionsPage* Transmitters() const { return Radio().TransmittersPage(); }
    // Radio command payloads the panel received since the window was made.
    std::vector<TFrame> Sent(uint8_t code, uint8_t subCommand) const;
    // These read one column of the transmitter row with the given number; the row is found by its
    // number, not its index in the list.
    QString TransmitterOwner(int number) const { return Transmitters()->Text(number, TRTraActionsPage::ColumnOwner); }
    QString TransmitterType(int number) const { return Transmitters()->Text(number, TRTraActionsPage::ColumnType); }

    // The connection is handed this clock, so waits run on simulated time and the tests never
    // sleep.
    TFakeClock m_clock;
    // This is shared because the port factory in MakeWindow keeps its own copy, so every port the
    // connection opens talks to this same device.
    std::shared_ptr<TSimDevice> m_device;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    // This is set in MakeWindow, where the form is passed as the first constructor argument;
    // cleanup only resets the form.
    TConnectionControl* m_connection = nullptr;
    // Acknowledge and Answer script the replies to the next message boxes, Shown lists every box
    // text in order, and Clear empties that list.
    std::unique_ptr<TScriptedBoxes> m_boxes;
    // Ticks of each wait and the dialogs' answers, in the order they came.
    QList<int> m_waitTicks;
    // This holds the Tag of each wait, recorded by RunWait; each operation in the tests has its
    // own tag, for example 1 for receiver registration, 3 for transmitter registration and 6 for
    // repeater mode.
    QList<int> m_waitTags;
    // When this is null, RunDialog fails the test instead of opening a modal dialog.
    std::function<int(QDialog&)> m_dialogAnswer;
    // The hook runs just before a wait starts, after the operation's start frame was answered, so
    // a test can change the simulator in the middle of an operation.
    std::function<void(TWaitFrm&)> m_beforeWait;
};

// Both localization layers read from the test binary's folder and load Russian once; the literal
// Russian texts compared later ("7 мин" and the removal box) depend on this choice.
void TestRadio::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

// Everything is reset per test: a lambda left from a previous test may capture that test's locals
// by reference, so it must not survive into the next one.
void TestRadio::init()
{
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
    m_waitTicks.clear();
    m_waitTags.clear();
    m_dialogAnswer = nullptr;
    m_beforeWait = nullptr;
}

// The form is destroyed before the settings form it was given a pointer to; the device goes last.
void TestRadio::cleanup()
{
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
    m_device.reset();
}

void TestRadio::MakeWindow(const std::string& deviceType)
{
    // Each window gets a new simulated device built from the profile of the named type; the
    // profile lookup is dereferenced, so the type must be known to TSimProfiles.
    m_device = std::make_shared<TSimDevice>(*TSimProfiles::ForDeviceType(deviceType), std::vector<uint8_t>{});
    // Operations complete on the second poll. At one poll per five ticks, this gives the 10-tick
    // waits checked in receiverRegistrationTakesTheLowestFreeChannel.
    m_device->Radio().Settings().PollsUntilDone = 2;
    m_device->KeepFrameHistory(100000); // the tests look at the frames the window sent
    // The settings form and the main form get the same version string.
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    auto device = m_device;
    // The factory builds each port around the captured device, so fault plans set on m_device
    // apply to whatever port the connection has open.
    m_connection = new TConnectionControl(
        m_form.get(), [device]() -> std::unique_ptr<TPort> { return std::make_unique<TSimPort>(device); }, &m_clock);
    // This stays false, and the one test that needs queued events, removalDuringAWaitEndsIt,
    // delivers them itself with processEvents.
    m_connection->PumpMessages = false;
    // Instead of showing the wait modally, this starts it and calls its timer slot directly until
    // the wait stops its own timer, so each call is one simulated second. The tick count and tag
    // are then recorded for the tests to compare.
    Radio().RunWait = [this](TWaitFrm& wait) {
        if (m_beforeWait)
            m_beforeWait(wait);
        wait.Start();
        // The loop ends only when the wait deactivates its timer: on success, on failure, or at
        // its limit (271 ticks in the no-answer row of transmitterTest).
        while (wait.Timer()->isActive())
            wait.TimerTimer();
        m_waitTicks << wait.Ticks();
        m_waitTags << wait.Tag;
    };
    // Dialogs are answered by the scripted lambda instead of exec(); its int result is returned as
    // the dialog's result code.
    Radio().RunDialog = [this](QDialog& dialog) {
        if (!m_dialogAnswer) {
            // qFail is called directly because the QVERIFY-style macros return void, which this
            // int-returning lambda cannot do. The operation then gets Rejected and abandons
            // itself.
            QTest::qFail(qPrintable(QStringLiteral("dialog without a scripted answer: %1").arg(dialog.windowTitle())),
                         __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        return m_dialogAnswer(dialog);
    };
}

// The radio area is chosen before connecting so the connect reads the radio network. A QVERIFY in
// this helper returns only from the helper: the test is marked failed but its own following steps
// still run.
void TestRadio::ConnectRadioArea()
{
    m_form->SetWorkArea(WorkAreaRadioNetwork);
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Link().IsConnected());
}

// The page is found by position. Its index in the navigator's PageNames is used as a step count
// for a depth-first iterator over the settings tree, which assumes the tree lists its items in the
// same order.
TRRemoveTraPage* TestRadio::SelectRemovalPage()
{
    // As the installer does: the page's node of the settings tree.
    const int node = static_cast<int>(m_form->Navigator()->PageNames().indexOf(QStringLiteral("RRemoveTraTS")));
    // A device whose navigator has no such page yields null, which the callers check with QVERIFY.
    if (node < 0)
        return nullptr;
    QTreeWidgetItemIterator item(m_form->findChild<QTreeWidget*>(QStringLiteral("DevSettingsTV")));
    for (int i = 0; i < node; ++i)
        ++item;
    m_form->findChild<QTreeWidget*>(QStringLiteral("DevSettingsTV"))->setCurrentItem(*item);
    // This is null if the page made active is not a TRRemoveTraPage.
    return qobject_cast<TRRemoveTraPage*>(m_form->Pages()->Active());
}

// This scans every frame kept in the device's history (up to the 100000 set in MakeWindow) and
// keeps the payloads with the given code whose first byte is the sub-command. For example,
// Sent(0xA0, 0x02) picks out {0x02, 2, 2}.
std::vector<TFrame> TestRadio::Sent(uint8_t code, uint8_t subCommand) const
{
    std::vector<TFrame> found;
    for (const TFrame& frame : m_device->ReceivedFrames()) {
        const TFrame payload = Payload(frame, code);
        // Non-matching frames give an empty payload, which is tested before payload[0] is read.
        if (!payload.empty() && payload[0] == subCommand)
            found.push_back(payload);
    }
    return found;
}

// The links open the two pages; connecting in the radio area fills the shown page and
// disconnecting empties it.
void TestRadio::linksShowTheNetworkAndFollowTheConnection()
{
    MakeWindow("QVM-D-e-13");
    m_form->SetWorkArea(WorkAreaRadioNetwork);
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    QCOMPARE(m_form->Pages()->Active(), Transmitters());
    // The row at index 191 shows 196, so with consecutive numbers the list runs from 5 to 196; 5
    // is also the lowest number the tests select.
    QCOMPARE(Transmitters()->TraActionsLV()->topLevelItemCount(), 192);
    QCOMPARE(Transmitters()->TraActionsLV()->topLevelItem(191)->text(0), QStringLiteral("196"));
    // Nothing has been read before connecting, so the type column is empty.
    QCOMPARE(TransmitterType(5), QString());

    // Connecting in the radio area reads the profile's network: transmitter 5 on receiver 1, 6 and
    // 7 of their own kinds, 12 behind repeater 7, and 13 free.
    m_connection->MenuConnectActionExecute();
    QCOMPARE(TransmitterType(5), Msg(174));
    QCOMPARE(TransmitterOwner(5), Msg(169, 1));
    QCOMPARE(TransmitterType(6), Msg(357)); // the key fob
    QCOMPARE(TransmitterOwner(12), Msg(353) + QStringLiteral(" 7"));
    QCOMPARE(TransmitterType(7), Msg(353)); // the repeater
    QCOMPARE(TransmitterType(12), Msg(175));
    QCOMPARE(TransmitterType(13), QString());
    // The "delete all from" submenu gets one entry per registered receiver, and only receiver 1 is
    // registered here.
    const QList<QAction*> fromItems = Transmitters()->DeleteAllFromMenu()->actions();
    QCOMPARE(fromItems.size(), 1);
    QCOMPARE(fromItems[0]->text(), Msg(169, 1));

    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    QCOMPARE(m_form->Pages()->Active(), Receivers());
    // Message 474 is the status shown after a successful registration (see the next test) and 473
    // the one shown after deletion, so receiver 1 starts registered and receiver 2 does not.
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnStatus), Msg(474));
    QCOMPARE(Receivers()->Text(2, TRRvaActionsPage::ColumnStatus), Msg(473));
    QCOMPARE(Receivers()->Text(2, TRRvaActionsPage::ColumnReceiver), Msg(169, 2));

    // Disconnecting puts receiver 1 back to the unregistered status and shows no box.
    m_connection->MenuDisconnectActionExecute();
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnStatus), Msg(473));
    QVERIFY(m_boxes->Shown().isEmpty());
}

// Receivers on channels 1 and 3: receiver 2 gets channel 2, and the page shows it
// registered after the panel reported the outcome on its second poll.
void TestRadio::receiverRegistrationTakesTheLowestFreeChannel()
{
    MakeWindow("QVM-D-e-13");
    m_device->Radio().RegisterReceiverSlot(2, 3);
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    Receivers()->SelectNumber(2);
    // The menu is not popped up here, so its enabled states are computed by this explicit call.
    Radio().UpdateReceiverMenu();
    QVERIFY(Receivers()->RegisterItem()->isEnabled());

    // This arms an answer for the single box that reports the outcome.
    m_boxes->Acknowledge();
    Receivers()->RegisterItem()->trigger();

    QCOMPARE(m_boxes->Shown(), QStringList{Msg(436, 2)});
    const std::vector<TFrame> starts = Sent(0xA0, 0x02);
    QCOMPARE(starts.size(), size_t{1});
    // The payload is the sub-command, receiver 2, and channel 2, the lowest channel not taken.
    QCOMPARE(starts[0], (TFrame{0x02, 2, 2}));
    QCOMPARE(m_waitTags, QList<int>{1});
    // 10 ticks is two polls (PollsUntilDone) at five ticks per poll.
    QCOMPARE(m_waitTicks, QList<int>{10});
    QCOMPARE(Receivers()->Text(2, TRRvaActionsPage::ColumnStatus), Msg(474));
    // The connection is no longer busy once the operation has reported.
    QVERIFY(!m_connection->Busy());
}

// The panel counts four registered receivers: nothing is sent, the refusal says why.
void TestRadio::receiverRegistrationIsRefusedWithoutAFreeChannel()
{
    MakeWindow("QVM-D-e-13");
    m_device->Radio().RegisterReceiverSlot(2, 2);
    m_device->Radio().RegisterReceiverSlot(3, 3);
    // The table is changed before connecting because the page reads the count when the network is
    // loaded. Only the low four bits of byte 197 are replaced.
    for (auto& table : m_device->Radio().Tables())
        if (table.Id == 16)
            table.Data[197] = static_cast<uint8_t>((table.Data[197] & 0xF0) | 4);
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    Receivers()->SelectNumber(2);
    m_boxes->Acknowledge();
    // The click handler is called directly; the refusal is decided inside it, before any frame is
    // sent.
    Radio().RegisterReceiverClick();
    QCOMPARE(m_boxes->Shown().size(), 1);
    // The box is composed of two messages, so only its start and one contained part are checked.
    QVERIFY2(m_boxes->Shown()[0].startsWith(Msg(438)) && m_boxes->Shown()[0].contains(Msg(435)),
             qPrintable(m_boxes->Shown()[0]));
    QVERIFY(Sent(0xA0, 0x02).empty());
    QVERIFY(m_waitTags.isEmpty());
}

void TestRadio::receiverDeletion_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<TFrame>("start");
    QTest::addColumn<QString>("box");
    // A single deletion names receiver 1 in two bytes after the sub-command, while deleting all
    // receivers sends the sub-command alone.
    QTest::newRow("receiver 1") << false << TFrame{0x05, 1, 0} << Msg(440, 1);
    QTest::newRow("all receivers") << true << TFrame{0x08} << Msg(444);
}

void TestRadio::receiverDeletion()
{
    QFETCH(bool, all);
    QFETCH(TFrame, start);
    QFETCH(QString, box);
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    Receivers()->SelectNumber(1);
    m_boxes->Acknowledge();
    (all ? Receivers()->DeleteAllItem() : Receivers()->DeleteItem())->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{box});
    // Emptiness is checked first so that front() is never called on an empty vector.
    QVERIFY(!Sent(0xA0, start[0]).empty());
    QCOMPARE(Sent(0xA0, start[0]).front(), start);
    // value(0) gives 0 when no wait ran, so a missing wait fails the comparison instead of
    // crashing.
    QCOMPARE(m_waitTags.value(0), 2);
    // Either way receiver 1 ends up deleted, so both rows expect the unregistered status.
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnStatus), Msg(473));
}

void TestRadio::unansweredStartIsReportedWithoutWaiting_data()
{
    QTest::addColumn<bool>("receiverPage");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("box");
    QTest::newRow("receiver registration") << true << 2 << Msg(439);
    QTest::newRow("transmitter deletion") << false << 5 << Msg(450);
}

// The panel does not answer the start: nothing to wait for, the failure is told at once.
void TestRadio::unansweredStartIsReportedWithoutWaiting()
{
    QFETCH(bool, receiverPage);
    QFETCH(int, row);
    QFETCH(QString, box);
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(receiverPage ? QStringLiteral("#actionsrva") : QStringLiteral("#actionstra"));
    // Replies are dropped only after the connect, so the link itself came up normally.
    TSimFaultPlan silence;
    silence.Kind = TSimFaultKind::DropReply;
    m_device->SetFaultPlan(silence);
    m_boxes->Acknowledge();
    if (receiverPage) {
        Receivers()->SelectNumber(row);
        Receivers()->RegisterItem()->trigger();
    } else {
        Transmitters()->SelectNumber(row);
        Transmitters()->DeleteItem()->trigger();
    }
    QCOMPARE(m_boxes->Shown(), QStringList{box});
    // An unanswered start never opens the wait dialog.
    QVERIFY(m_waitTags.isEmpty());
    QVERIFY(!m_connection->Busy());
}

void TestRadio::receiverMenu_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<bool>>("expected"); // register, settings, delete, delete all, refresh
    // Without a selected row only refresh is enabled.
    QTest::newRow("no row") << true << 0 << QList<bool>{false, false, false, false, true};
    QTest::newRow("registered receiver") << true << 1 << QList<bool>{false, true, true, true, true};
    QTest::newRow("free number") << true << 2 << QList<bool>{true, false, false, true, true};
    // The link is dropped underneath the page rather than through the disconnect command, so row 1
    // is still on screen but only refresh stays enabled.
    QTest::newRow("not connected") << false << 1 << QList<bool>{false, false, false, false, true};
}

void TestRadio::receiverMenu()
{
    QFETCH(bool, connected);
    QFETCH(int, row);
    QFETCH(QList<bool>, expected);
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    // Disconnect is called on the link after the page was filled.
    if (!connected)
        m_connection->Link().Disconnect();
    if (row != 0)
        Receivers()->SelectNumber(row);
    // Popping up the menu refreshes its items. It is hidden again before QCOMPARE, so it is closed
    // even when the comparison fails and returns.
    Receivers()->RvaActionsPopupMenu()->popup(QPoint(0, 0));
    const QList<bool> shown{Receivers()->RegisterItem()->isEnabled(), Receivers()->SettingsItem()->isEnabled(),
                            Receivers()->DeleteItem()->isEnabled(), Receivers()->DeleteAllItem()->isEnabled(),
                            Receivers()->RefreshItem()->isEnabled()};
    Receivers()->RvaActionsPopupMenu()->hide();
    QCOMPARE(shown, expected);
}

void TestRadio::transmitterMenu_data()
{
    QTest::addColumn<int>("row");
    // register, delete, delete all from, test, repeater mode, key fob, refresh
    QTest::addColumn<QList<bool>>("expected");
    // Only a transmitter of row 5's kind can be tested; the repeater mode and key-fob items follow
    // the kind of row 7 and row 6.
    QTest::newRow("testable transmitter") << 5 << QList<bool>{false, true, true, true, false, false, true};
    QTest::newRow("key fob") << 6 << QList<bool>{false, true, true, false, false, true, true};
    QTest::newRow("repeater") << 7 << QList<bool>{false, true, true, false, true, false, true};
    // A free number can be registered, and "delete all from" stays enabled because it depends on
    // the registered receivers, not the row.
    QTest::newRow("free number") << 30 << QList<bool>{true, false, true, false, false, false, true};
    QTest::newRow("no row") << 0 << QList<bool>{false, false, false, false, false, false, true};
}

void TestRadio::transmitterMenu()
{
    QFETCH(int, row);
    QFETCH(QList<bool>, expected);
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    if (row != 0)
        Transmitters()->SelectNumber(row);
    Transmitters()->TraActionsPopupMenu()->popup(QPoint(0, 0));
    const TRTraActionsPage* page = Transmitters();
    const QList<bool> shown{page->RegisterItem()->isEnabled(),
                            page->DeleteItem()->isEnabled(),
                            page->DeleteAllFromMenu()->menuAction()->isEnabled(),
                            page->TestItem()->isEnabled(),
                            page->RepeaterModeItem()->isEnabled(),
                            page->KeyFobItem()->isEnabled(),
                            page->RefreshItem()->isEnabled()};
    Transmitters()->TraActionsPopupMenu()->hide();
    QCOMPARE(shown, expected);
}

void TestRadio::transmitterRegistration_data()
{
    QTest::addColumn<int>("repeaterItem"); // item of the repeater list: 0 is "-"
    QTest::addColumn<QStringList>("repeaterItems");
    QTest::addColumn<int>("repeaterChannel");
    // In both rows the repeater list holds "-" and repeater 7; the column gives the byte the start
    // frame should carry in its last position.
    QTest::newRow("directly") << 0 << QStringList{QStringLiteral("-"), Msg(510) + QStringLiteral("7")} << 0;
    QTest::newRow("through repeater 7") << 1 << QStringList{QStringLiteral("-"), Msg(510) + QStringLiteral("7")}
                                        << 0x13;
}

// The dialog offers the registered receiver and its repeater; the start frame carries
// the receiver's and (through a repeater) the repeater's channel byte.
void TestRadio::transmitterRegistration()
{
    QFETCH(int, repeaterItem);
    QFETCH(QStringList, repeaterItems);
    QFETCH(int, repeaterChannel);
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    Transmitters()->SelectNumber(20);
    QStringList receiverItems;
    QStringList offeredRepeaters;
    // The lambda captures locals by reference. That holds because RegisterTransmitterClick runs
    // the dialog before returning, and init clears the lambda before the next test.
    m_dialogAnswer = [&](QDialog& dialog) {
        // This is null if a different dialog type arrives.
        auto* form = qobject_cast<TTraRegFrm*>(&dialog);
        for (int i = 0; i < form->Rva()->count(); ++i)
            receiverItems << form->Rva()->itemText(i);
        for (int i = 0; i < form->Rtr()->count(); ++i)
            offeredRepeaters << form->Rtr()->itemText(i);
        // The repeater is picked before accepting, so the start frame is built from this choice.
        form->Rtr()->setCurrentIndex(repeaterItem);
        return int(QDialog::Accepted);
    };
    m_boxes->Acknowledge();
    Radio().RegisterTransmitterClick();

    // Only receiver 1 is registered, so it is the only receiver offered.
    QCOMPARE(receiverItems, QStringList{Msg(508) + QStringLiteral("1")});
    QCOMPARE(offeredRepeaters, repeaterItems);
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(431, 20)});
    const std::vector<TFrame> starts = Sent(0xA1, 0x04);
    QCOMPARE(starts.size(), size_t{1});
    // The payload is the sub-command, receiver 1, transmitter 20, a fixed byte, and the repeater
    // byte from the data row.
    QCOMPARE(starts[0], (TFrame{0x04, 1, 20, 0x01, static_cast<uint8_t>(repeaterChannel)}));
    QCOMPARE(m_waitTags, QList<int>{3});
    // The row is filled in after a successful registration.
    QVERIFY(!TransmitterType(20).isEmpty());
}

// Transmitter 12 hangs on repeater 7, which hangs on receiver 1: the deletion goes to
// receiver 1 with the slot's kind and the number.
void TestRadio::transmitterBehindARepeaterIsDeletedThroughItsReceiver()
{
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    QCOMPARE(TransmitterOwner(12), Msg(353) + QStringLiteral(" 7"));
    Transmitters()->SelectNumber(12);
    m_boxes->Acknowledge();
    Transmitters()->DeleteItem()->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(451, 12)});
    QCOMPARE(Sent(0xA1, 0x07), (std::vector<TFrame>{{0x07, 1, 1, 12}}));
    QCOMPARE(m_waitTags, QList<int>{4});
    // Only row 12 is emptied; transmitter 5 on the same receiver keeps its type.
    QCOMPARE(TransmitterType(12), QString());
    QCOMPARE(TransmitterOwner(12), QString());
    QCOMPARE(TransmitterType(5), Msg(174));
}

void TestRadio::deleteAllFromAReceiverEmptiesItsRows()
{
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    m_boxes->Acknowledge();
    // The first and only entry of the submenu is receiver 1.
    Transmitters()->DeleteAllFromMenu()->actions().at(0)->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(447, 1)});
    // The payload is only the sub-command and the receiver number.
    QCOMPARE(Sent(0xA1, 0x0A), (std::vector<TFrame>{{0x0A, 1}}));
    // Every transmitter on receiver 1 is emptied, directly or through repeater 7, and the repeater
    // itself too.
    for (int number : {5, 6, 7, 12})
        QCOMPARE(TransmitterType(number), QString());
}

void TestRadio::transmitterTest_data()
{
    QTest::addColumn<uint32_t>("polls");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("ticks");
    // The panel answers on the third poll, which gives 3 polls × 5 ticks = 15 ticks.
    QTest::newRow("answered on the third poll") << 3u << Msg(454, 5) << 15;
    // The count passes 270 before the dialog gives up; every fifth tick polled.
    QTest::newRow("no answer") << 1000u << Composed({{456, 5}, {433, std::nullopt}}) << 271;
}

void TestRadio::transmitterTest()
{
    QFETCH(uint32_t, polls);
    QFETCH(QString, box);
    QFETCH(int, ticks);
    MakeWindow("QVM-D-e-13");
    m_device->Radio().Settings().PollsUntilDone = polls;
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    Transmitters()->SelectNumber(5);
    m_boxes->Acknowledge();
    Transmitters()->TestItem()->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{box});
    // The start frame is sent exactly once, with transmitter 5 as its last byte.
    QCOMPARE(Sent(0xA1, 0x1B), (std::vector<TFrame>{{0x1B, 1, 0, 5}}));
    QCOMPARE(m_waitTicks, QList<int>{ticks});
    // Sub-command 0x1C is the poll, counted as min(polls, ticks / 5): min(3, 15 / 5) = 3 when
    // answered, and min(1000, 271 / 5) = 54 when there is no answer.
    QCOMPARE(Sent(0xA1, 0x1C).size(), size_t(std::min<uint32_t>(polls, ticks / 5)));
}

// The panel is unplugged while the test runs: the wait ends at once instead of counting
// out its four and a half minutes, then the removal is reported.
void TestRadio::removalDuringAWaitEndsIt()
{
    MakeWindow("QVM-D-e-13");
    m_device->Radio().Settings().PollsUntilDone = 1000;
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    Transmitters()->SelectNumber(5);
    // Because the hook runs after the start was answered, the unplug takes effect at the first
    // poll.
    m_beforeWait = [this](TWaitFrm&) { m_device->SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 0}); };
    // Two boxes are expected: the failed test and then the removal.
    m_boxes->Acknowledge(2);
    Transmitters()->TestItem()->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Composed({{456, 5}, {433, std::nullopt}})});
    QCOMPARE(m_waitTicks, QList<int>{5}); // the first poll found the panel gone
    QVERIFY(!m_connection->Busy());
    QCoreApplication::processEvents(); // the removal arrives from the event loop
    // The removal box comes after the test's failure box.
    QCOMPARE(m_boxes->Shown(), (QStringList{Composed({{456, 5}, {433, std::nullopt}}), Msg(25)}));
    QVERIFY(!m_connection->Link().IsConnected());
}

void TestRadio::repeaterMode_data()
{
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<int>("finalStatus"); // 1: the repeater does what it is asked; 0: it cannot
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<int>>("values"); // the mode values sent
    // Every row begins with the value 255, sent before the question. A second value, 1 to switch
    // on or 0 to switch off, follows only when the answer is yes.
    QTest::newRow("off, kept") << false << 1 << false << QStringList{Msg(461)} << QList<int>{255};
    QTest::newRow("off, switched on") << false << 1 << true << QStringList{Msg(461), Msg(462)}
                                      << QList<int>{255, 1};
    QTest::newRow("on, switched off") << true << 1 << true << QStringList{Msg(458), Msg(459)} << QList<int>{255, 0};
    // A repeater that still reports the mode off did not switch.
    QTest::newRow("off, not switched on") << false << 0 << true << QStringList{Msg(461), Msg(463)}
                                          << QList<int>{255, 1};
}

void TestRadio::repeaterMode()
{
    QFETCH(bool, startOn);
    QFETCH(int, finalStatus);
    QFETCH(bool, yes);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, values);
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    Transmitters()->SelectNumber(7);
    // For the "on" row, repeater 7 is first switched on with a yes, then the boxes and tags are
    // cleared, so the checked run starts from the on state.
    if (startOn) {
        m_boxes->Answer(QMessageBox::Yes);
        m_boxes->Acknowledge();
        Transmitters()->RepeaterModeItem()->trigger();
        QCOMPARE(m_boxes->Shown().last(), Msg(462));
        m_boxes->Clear();
        m_waitTags.clear();
    }
    // Frames from the switch-on step are counted so that only the checked run's frames are
    // compared.
    const size_t before = Sent(0xA1, 0x1D).size();
    // This is set after the optional switch-on, so it affects only the checked run.
    m_device->Radio().Settings().FinalStatus = static_cast<uint8_t>(finalStatus);
    m_boxes->Answer(yes ? QMessageBox::Yes : QMessageBox::No);
    // Answer scripts the yes/no question, whose text appears first in Shown. An outcome box
    // follows only after a yes, so Acknowledge is armed only when a second box is expected.
    if (boxes.size() > 1)
        m_boxes->Acknowledge();
    Transmitters()->RepeaterModeItem()->trigger();
    QCOMPARE(m_boxes->Shown(), boxes);
    QList<int> sent;
    const std::vector<TFrame> frames = Sent(0xA1, 0x1D);
    for (size_t i = before; i < frames.size(); ++i) {
        const TFrame& payload = frames[i];
        QCOMPARE(payload.size(), size_t{6});
        // The shift binds tighter than |, so this reads a two-byte number low byte first: {1, 0}
        // gives 1, and {7, 0} gives 7 for the repeater.
        QCOMPARE(payload[1] | payload[2] << 8, 1); // the owner: receiver 1
        QCOMPARE(payload[3] | payload[4] << 8, 7);
        sent << payload[5];
    }
    QCOMPARE(sent, values);
    // Each value sent has its own wait, and each wait is tagged 6.
    QCOMPARE(m_waitTags, QList<int>(values.size(), 6));
}

void TestRadio::keyFobIsReportedWithItsKeyNumber()
{
    MakeWindow("QVM-D-e-13");
    // The simulator answers with key number 3, which the box reports as its argument.
    m_device->Radio().Settings().KeyFobSecondByte = 3;
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionstra"));
    Transmitters()->SelectNumber(6);
    m_boxes->Acknowledge();
    Transmitters()->KeyFobItem()->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(469, 3)});
    // The key-fob operation runs one wait, tagged 9.
    QCOMPARE(m_waitTags, QList<int>{9});
}

// The settings written are what the next "Настройка..." reads back.
void TestRadio::receiverSettingsRoundTrip()
{
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    Receivers()->SelectNumber(1);
    // -2 differs from both a valid index and QComboBox's -1 for no selection, so it shows whether
    // the dialog was opened at all.
    int presetTime = -2;
    int presetLetter = -2;
    m_dialogAnswer = [&](QDialog& dialog) {
        auto* form = qobject_cast<TRvaSetsFrm*>(&dialog);
        presetTime = form->ChCtrlTime()->currentIndex();
        presetLetter = form->FreqLit()->currentIndex();
        form->ChCtrlTime()->setCurrentIndex(3); // 7 minutes
        form->FreqLit()->setCurrentIndex(1);    // letter 2
        return int(QDialog::Accepted);
    };
    m_boxes->Acknowledge();
    Receivers()->SettingsItem()->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(428, 1)});
    QCOMPARE(presetTime, 0);    // "нет": nothing set yet
    QCOMPARE(presetLetter, -1); // no letter reported
    // The page shows the written values in the receiver's row.
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnControlTime), QStringLiteral("7 мин"));
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnLetter), QStringLiteral("2"));
    const std::vector<TFrame> times = Sent(0xA1, 0x0D);
    // The receiver settings go out in several frames, so any matching frame counts: receiver 1 in
    // two bytes, then 7 minutes.
    QVERIFY(std::any_of(times.begin(), times.end(), [](const TFrame& p) { return p == TFrame{0x0D, 1, 0, 7}; }));
    const std::vector<TFrame> letters = Sent(0xA1, 0x19);
    // Letter index 1 is sent as letter 2.
    QVERIFY(std::any_of(letters.begin(), letters.end(), [](const TFrame& p) { return p == TFrame{0x19, 1, 0, 2}; }));

    // Reopening the dialog shows what the receiver now reports; rejecting sends nothing and shows
    // no box.
    m_dialogAnswer = [&](QDialog& dialog) {
        auto* form = qobject_cast<TRvaSetsFrm*>(&dialog);
        presetTime = form->ChCtrlTime()->currentIndex();
        presetLetter = form->FreqLit()->currentIndex();
        return int(QDialog::Rejected);
    };
    m_boxes->Clear();
    Receivers()->SettingsItem()->trigger();
    QVERIFY(m_boxes->Shown().isEmpty());
    // These are the index set in the first dialog, read back from the receiver.
    QCOMPARE(presetTime, 3);
    QCOMPARE(presetLetter, 1);
}

// The receiver stops answering once the letter was sent: nothing confirms it, so the
// settings are not reported written.
void TestRadio::receiverSettingsFailWhenTheLetterIsNotConfirmed()
{
    MakeWindow("QVM-D-e-13");
    ConnectRadioArea();
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    Receivers()->SelectNumber(1);
    m_dialogAnswer = [](QDialog& dialog) {
        // Index 2 sends letter 3, which the hook below watches for.
        qobject_cast<TRvaSetsFrm*>(&dialog)->FreqLit()->setCurrentIndex(2);
        return int(QDialog::Accepted);
    };
    // The hook runs before every wait. Once the last letter frame sent carries 3, replies are
    // dropped so no confirmation arrives. The size check comes before byte 3 is read.
    m_beforeWait = [this](TWaitFrm&) {
        const std::vector<TFrame> letters = Sent(0xA1, 0x19);
        if (!letters.empty() && letters.back().size() == 4 && letters.back()[3] == 3) {
            TSimFaultPlan silence;
            silence.Kind = TSimFaultKind::DropReply;
            m_device->SetFaultPlan(silence);
        }
    };
    m_boxes->Acknowledge();
    Receivers()->SettingsItem()->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(429, 1)});
    // An unconfirmed letter is left blank rather than shown as written.
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnLetter), QString());
}

// A table shorter than its layout is reported and leaves an empty network on screen.
void TestRadio::shortRadioTableGivesAMessage()
{
    MakeWindow("QVM-D-e-13");
    // Table 17 is cut to 100 bytes before connecting, so the network read receives it short.
    for (auto& table : m_device->Radio().Tables())
        if (table.Id == 17)
            table.Data.resize(100);
    ConnectRadioArea();
    m_boxes->Acknowledge();
    // The box appears when the page is shown, so the answer is armed before the click.
    m_form->LinkLabelClick(QStringLiteral("#actionsrva"));
    QCOMPARE(m_boxes->Shown().size(), 1);
    QVERIFY2(m_boxes->Shown()[0].startsWith(Msg(472)), qPrintable(m_boxes->Shown()[0]));
    // The box names the table by its number.
    QVERIFY2(m_boxes->Shown()[0].contains(QStringLiteral("17")), qPrintable(m_boxes->Shown()[0]));
    // The short table leaves receiver 1 unregistered on screen.
    QCOMPARE(Receivers()->Text(1, TRRvaActionsPage::ColumnStatus), Msg(473));
}

// Rows 3 and 7 ticked and written: records 3 and 7 of the receiver's backup are cleared,
// every other byte stays as it was.
void TestRadio::removalPageClearsExactlyTheTickedRecords()
{
    MakeWindow("QVM-RPU-NEW");
    m_form->SetWorkArea(WorkAreaDeviceSettings);
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Link().IsConnected());
    // The backup block's address and size come from the memory map of the connected device, so the
    // test writes into the device memory where the page reads it.
    const SarvoMap::TConfigBlockBase& block = (*m_connection->CurrentMap())["rpu_backup"];
    const size_t address = static_cast<size_t>(block.Address());
    const size_t size = static_cast<size_t>(block.Size());
    // Records 1-10 hold devices of type 4 (numbered 5 and up), the rest are free.
    std::vector<uint8_t> plain(size, 0);
    // The ten records get bytes that differ by record and by position, so clearing the wrong
    // record or byte shows up in the comparison.
    for (size_t record = 0; record < 10; ++record) {
        for (size_t byte = 0; byte < kRpuBackupRecordSize; ++byte)
            plain[record * kRpuBackupRecordSize + byte] = static_cast<uint8_t>(0x10 + record + byte);
        // Byte 2 of each record takes 0x40 combined with the record index.
        plain[record * kRpuBackupRecordSize + 2] = 0x40 | static_cast<uint8_t>(record);
    }
    // The bytes after the last record get their own pattern, so any write past the records is
    // caught too.
    for (size_t i = kRpuBackupRecords * kRpuBackupRecordSize; i < size; ++i)
        plain[i] = static_cast<uint8_t>(i * 7);
    // The device holds the backup scrambled, so the plain bytes are scrambled before being copied
    // into its memory.
    const std::vector<uint8_t> scrambled = ScrambledRpuBackup(plain);
    std::copy(scrambled.begin(), scrambled.end(), m_device->Memory().begin() + static_cast<long>(address));

    TRRemoveTraPage* page = SelectRemovalPage();
    QVERIFY(page);
    TCheckListBox* list = page->TraListLB();
    QVERIFY(list->isEnabled());
    // Row index 2 is record 3 and shows its number with a tagged kind; the last used record (index
    // 9) can be ticked, and free record 11 shows only its number and cannot.
    QCOMPARE(list->item(2)->text(), QStringLiteral("3 - [%1]").arg(Msg(354)));
    QVERIFY(list->IsItemEnabled(9));
    QCOMPARE(list->item(10)->text(), QStringLiteral("11"));
    QVERIFY(!list->IsItemEnabled(10));
    // Indices 2 and 6 are records 3 and 7.
    list->SetChecked(2, true);
    list->SetChecked(6, true);

    m_boxes->Acknowledge(); // 360
    // The write command is enabled explicitly before it is triggered.
    m_form->SetCommandEnabled(TWindowCommand::Write, true);
    m_form->TriggerCommand(TWindowCommand::Write);
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(360)});

    std::vector<uint8_t> stored(m_device->Memory().begin() + static_cast<long>(address),
                                m_device->Memory().begin() + static_cast<long>(address + size));
    // Scrambling the stored bytes again is compared with the plain image, which relies on the same
    // call turning scrambled bytes back into plain ones.
    ScrambleRpuBackup(stored);
    std::vector<uint8_t> expected = plain;
    // Records are indexed from 0, so indices 2 and 6 clear records 3 and 7; each record is zeroed
    // over its full size.
    for (size_t record : {2u, 6u})
        std::fill_n(expected.begin() + static_cast<long>(record * kRpuBackupRecordSize), kRpuBackupRecordSize, 0);
    // The whole block is compared, which also covers the untouched records and the trailing bytes.
    QCOMPARE(stored, expected);
    // The page was read again: the cleared rows are free now.
    QCOMPARE(list->item(2)->text(), QStringLiteral("3"));
    // The cleared record is now free, so it can no longer be ticked.
    QVERIFY(!list->IsItemEnabled(6));
    QVERIFY(!list->IsChecked(2));
}

// The backup could not be read: nothing can be ticked and a write sends nothing, so the
// receiver keeps its registrations.
void TestRadio::removalIsNotWrittenWhenTheBackupWasNotRead()
{
    MakeWindow("QVM-RPU-NEW");
    m_form->SetWorkArea(WorkAreaDeviceSettings);
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Link().IsConnected());
    // A copy of the whole device memory is taken to prove afterwards that nothing changed.
    const std::vector<uint8_t> before = m_device->Memory();
    TSimFaultPlan silence;
    silence.Kind = TSimFaultKind::DropReply;
    // Replies are dropped before the page is selected, so reading the backup fails.
    m_device->SetFaultPlan(silence);
    m_boxes->Acknowledge();
    TRRemoveTraPage* page = SelectRemovalPage();
    QVERIFY(page);
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(32)});
    QVERIFY(!page->TraListLB()->isEnabled());
    // The simulator answers again, so an unchanged memory shows that nothing was sent, not that a
    // write was lost.
    m_device->SetFaultPlan(TSimFaultPlan{});

    m_boxes->Acknowledge();
    m_form->SetCommandEnabled(TWindowCommand::Write, true);
    m_form->TriggerCommand(TWindowCommand::Write);
    QCOMPARE(m_boxes->Shown().size(), 2);
    // The refusal is the second box, after the failed read.
    QVERIFY2(m_boxes->Shown()[1].startsWith(QStringLiteral("Удаление РПД не записано")), qPrintable(m_boxes->Shown()[1]));
    QVERIFY(m_device->Memory() == before);
}

void TestRadio::workModeInDemoRebuildsTheTree()
{
    MakeWindow("QVM-RPU-NEW");
    m_form->SetWorkArea(WorkAreaDeviceSettings);
    // The demo configuration loads pages without any connection.
    m_connection->SetDemoConfiguration(true);
    auto* page = qobject_cast<TRRvaWorkModePage*>(m_form->Pages()->Find(QStringLiteral("RRvaWorkModeTS")));
    // The page is loaded directly with the form's page context, because selecting it in the tree
    // is not needed here.
    page->PageLoad(*m_form->PageContext());
    QCOMPARE(page->RvaModeRG()->ItemIndex(), 0);
    QCOMPARE(page->RvaModeRG()->Button(2)->text(), Msg(296));
    const QStringList sections{QStringLiteral("QVM-RPU-NEW"), QStringLiteral("QVM-MRO"), QStringLiteral("QVM-RTR")};
    // Each click moves the navigator to the section listed for that button, and the order 1, 2, 0
    // ends back on the starting mode.
    for (int item : {1, 2, 0}) {
        page->RvaModeRG()->Button(item)->click();
        QCOMPARE(m_form->Navigator()->CurrentSection(), sections[item]);
        QCOMPARE(page->RvaModeRG()->ItemIndex(), item);
    }
}

void TestRadio::workModeRefusesWhatTheReceiverCannotTake()
{
    // A module (version 1.2, v = 12) takes only the module mode.
    MakeWindow("QVM-MRO");
    m_form->SetWorkArea(WorkAreaDeviceSettings);
    m_connection->MenuConnectActionExecute();
    QVERIFY(m_connection->Link().IsConnected());
    auto* page = qobject_cast<TRRvaWorkModePage*>(m_form->Pages()->Find(QStringLiteral("RRvaWorkModeTS")));
    page->PageLoad(*m_form->PageContext());
    // The connected module loads with mode index 1 selected.
    QCOMPARE(page->RvaModeRG()->ItemIndex(), 1);
    const QString section = m_form->Navigator()->CurrentSection();
    // Clicking 0 or 2 is refused: the selection stays at 1, one box is shown per click, and the
    // navigator section is unchanged.
    for (int item : {0, 2}) {
        m_boxes->Acknowledge();
        page->RvaModeRG()->Button(item)->click();
        QCOMPARE(page->RvaModeRG()->ItemIndex(), 1);
    }
    QCOMPARE(m_boxes->Shown(), (QStringList{Msg(297), Msg(297)}));
    QCOMPARE(m_form->Navigator()->CurrentSection(), section);
}

int main(int argc, char* argv[])
{
    // The GUI test environment is prepared before the QApplication is constructed.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    // QSettings locates stored settings by the organization and application names, so these are
    // fixed before any test stores or clears settings.
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestRadio test;
    // qExec runs the private slots in declaration order and returns the number of failures.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_radio.moc"
