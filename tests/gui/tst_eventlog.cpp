// The event-log area against the in-process simulator: reading directly and through the
// configuration memory, the list of decoded events, saving and opening readings, "show
// all", the exports, and what a failed open or an unplugged panel leaves behind.

#include "GuiTestSupport.h"

#include "connection/ConnectionControl.h"
#include "connection/EventLogActions.h"
#include "connection/PortSelection.h"
#include "editor/EventListModel.h"
#include "editor/EventTimelineChart.h"
#include "editor/PageRegistry.h"
#include "editor/pages/REventLogViewPage.h"
#include "eventlog/DecodeInput.h"
#include "eventlog/EventDateTime.h"
#include "eventlog/EventList.h"
#include "eventlog/EventLogReader.h"
#include "link/FakeClock.h"
#include "messages/Mui.h"
#include "ports/SimPort.h"
#include "session/DeviceConnection.h"
#include "shell/AppSettingsForm.h"
#include "shell/FileDialogs.h"
#include "shell/Localization.h"
#include "shell/MessageBoxes.h"
#include "sim/SimFaultPlan.h"
#include "ui/WorkAreas.h"
#include "ui/ZDevSettingsForm.h"
#include "ui/ZMStoreReportForm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A transport that finds no device.
class TNoDevicePort : public TPort {
public:
    // Open returns 0, IsOpen is false and IsReady is true, while Read and Write fail and report no
    // bytes, so a connection attempt on this port gets no answer; noPanelFallsBackToDemo builds
    // its window on it.
    int Open() override { return 0; }
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t*, uint32_t) override { return false; }
    bool Write(const uint8_t*, uint32_t) override { return false; }
    void Purge() override {}
    void Close() override {}
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return 0; }
    uint32_t BytesWritten() override { return 0; }
    int32_t GetUserValue() override { return 0; }
    void SetUserValue(int32_t) override {}
    bool IsOpen() override { return false; }
};

// The simulated panels take their device data from the drv_base folder beside the test binary, and
// every "sim:" factory in this test gets this folder.
QString DataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/drv_base");
}

// Texts come from the Mui tables that initTestCase loads for the RU language, so the comparisons
// with shown boxes and status texts hold only for that language.
QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

// Builds the expected list without the page: decodes the reader's current reading and fills it
// with the current year, which readsTheSimulatedPanel compares with the page's rows and with the
// first "show all" row.
std::vector<EventLog::TEventRow> RowsOf(const EventLog::TEventLogReader& reader)
{
    return EventLog::TEventList::Fill(EventLog::TDecodeInput::FromReading(reader.Reading()),
                                      EventLog::TEventDateTime::CurrentYear())
        .Rows;
}

} // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it; a slot
// with a matching _data slot runs once per row added there, reading the row's columns with QFETCH.
class TestEventLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsTheSimulatedPanel_data();
    void readsTheSimulatedPanel();
    void readsEveryFamily_data();
    void readsEveryFamily();
    void listColumnsAndSorting();
    void savedReadingOpensAgain();
    void commandLineReadingOpensTheArea();
    void failedOpenKeepsTheList();
    void htmlAndSpreadsheetExports();
    void unwritableExportsSayWhy();
    void unplugDuringReadReportsOnceAndKeepsTheList_data();
    void unplugDuringReadReportsOnceAndKeepsTheList();
    void onlineLinkStartsTheReading();
    void noPanelFallsBackToDemo();
    void implausibleDatesWarnOncePerFill();
    void filtersNarrowTheList();
    void timelineFollowsTheListAndFiltersByInterval();

private:
    // An empty factory means the default simulated panel; other factories let a test put the
    // window on another panel type or on a port without a device.
    void MakeWindow(TConnectionControl::TPortFactory factory = {});
    // The tag picks the reading mode: the data rows use 1 for the direct reading and 2 for the
    // reading in configuration mode.
    bool Read(int tag);
    TREventLogViewPage* Page() const { return m_actions->Page(); }
    // The static_cast holds only while the link's port is a TSimPort, so only the unplug test
    // calls this, on a window built from a "sim:" factory.
    TSimDevice& SimDevice() const { return static_cast<TSimPort&>(m_connection->Link().Port()).Device(); }
    // The boxes shown so far, without the date warning the simulated log may cause.
    QStringList BoxesBesidesDateWarning() const;

    // Handed to TConnectionControl in MakeWindow, so the connection's timing runs on this clock.
    TFakeClock m_clock;
    // A new folder for each test holds the report folder, the event database and the saved .rrpt
    // files; resetting it in cleanup removes them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    // Both pointers are reassigned by every MakeWindow, so they refer to the current form's
    // connection and event-log area.
    TConnectionControl* m_connection = nullptr;
    TEventLogActions* m_actions = nullptr;
    // Records the text of every box shown and answers the boxes as scripted with Answer and
    // Acknowledge.
    std::unique_ptr<TScriptedBoxes> m_boxes;
    // The export actions hand their finished file to OpenDocument, which init's window points
    // here, so the test sees the URL and nothing is launched.
    QList<QUrl> m_opened;
    // The path the scripted file dialog returns; leaving it empty acts as a cancelled dialog.
    QString m_chosenPath;
};

// Runs once before all tests; the Russian language must be set before the messages load, as the
// captions and the dialog filter compared below are Russian.
void TestEventLog::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

// The boxes and the temporary folder must exist before MakeWindow, which writes report and
// database paths into that folder.
void TestEventLog::init()
{
    ClearStoredSettings();
    m_boxes = std::make_unique<TScriptedBoxes>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_opened.clear();
    m_chosenPath.clear();
    // The dialog returns m_chosenPath only when its first filter is the event-log file filter. For
    // the .rrpt dialogs of save and open it returns the path; any other dialog gets an empty path,
    // which acts as a cancel.
    TFileDialogs::SetChooser([this](const TFileDialogs::TRequest& request) {
        TFileDialogs::TChoice choice;
        choice.Path = m_chosenPath;
        if (request.Filters.value(0) != QStringLiteral("Файлы журнала событий (*.rrpt)"))
            choice.Path.clear();
        return choice;
    });
    MakeWindow();
}

// The form, which was built with a pointer to the settings, is reset before them; the folder goes
// after every object that was given paths inside it.
void TestEventLog::cleanup()
{
    m_form.reset();
    m_settings.reset();
    m_boxes.reset();
    m_dir.reset();
    // Drops the chooser, whose lambda captured this test object.
    TFileDialogs::ResetChooser();
}

// Builds the settings, the form and its connection control, then opens the event-log area in demo
// mode. QVERIFY and QCOMPARE here return only from this helper: a failure is recorded, but the
// calling test goes on.
void TestEventLog::MakeWindow(TConnectionControl::TPortFactory factory)
{
    std::string error;
    // Without a factory the window talks to the simulated QVM-M-e-9; on failure PortFactoryFor
    // leaves its reason in error for the check below.
    if (!factory)
        factory = PortFactoryFor("sim:QVM-M-e-9", DataFolder().toStdString(), error);
    QVERIFY2(factory, error.c_str());
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    // Exports are written under this path; htmlAndSpreadsheetExports checks the report's name
    // starts with it, and unwritableExportsSayWhy replaces it.
    m_settings->LogReportPath->setText(m_dir->filePath(QStringLiteral("report")));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    m_connection = new TConnectionControl(m_form.get(), std::move(factory), &m_clock);
    // With pumping off, no events run between the steps of a reading; onlineLinkStartsTheReading
    // turns it on, and the unplug test delivers due events itself.
    m_connection->PumpMessages = false;
    m_actions = m_connection->EventLogArea();
    QVERIFY(m_actions);
    // Keeps the event database in the test's temporary folder instead of a shared location.
    m_actions->DatabasePath = m_dir->filePath(QStringLiteral("meslog.db"));
    m_actions->OpenDocument = [this](const QUrl& url) { m_opened << url; };
    // Demo mode is checked before the link click. In onlineLinkStartsTheReading, a link click made
    // with online mode starts a reading.
    Command(*m_form, "MenuDemoAction")->setChecked(true);
    m_form->LinkLabelClick(QStringLiteral("#eventlog"));
    QCOMPARE(m_form->WorkArea(), WorkAreaEventLog);
}

// The tag is stored as the action's data before the action runs; the return value tells whether
// the reading succeeded.
bool TestEventLog::Read(int tag)
{
    Command(*m_form, "ReadEventLogAction")->setData(tag);
    return m_actions->ReadEventLogActionExecute();
}

// removeAll drops every copy of the date warning, so a test that compares this with an empty list
// still fails on any other box.
QStringList TestEventLog::BoxesBesidesDateWarning() const
{
    QStringList shown = m_boxes->Shown();
    shown.removeAll(Msg(361));
    return shown;
}

// The family column is the value that Family() must report after a direct reading of that panel
// type.
void TestEventLog::readsEveryFamily_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("family");
    QTest::newRow("QVM-D-e-13 direct") << QStringLiteral("QVM-D-e-13") << 1 << 3;
    QTest::newRow("QVM-D-e-13 configuration mode") << QStringLiteral("QVM-D-e-13") << 2 << 3;
    QTest::newRow("QV-D-e direct") << QStringLiteral("QV-D-e") << 1 << 5;
    QTest::newRow("QVM-D-d direct, old protocol") << QStringLiteral("QVM-D-d") << 1 << 1;
}

// The other families and the old protocol reach the list decoded, as the first does.
void TestEventLog::readsEveryFamily()
{
    QFETCH(QString, type);
    QFETCH(int, tag);
    QFETCH(int, family);
    // The window that init built on the default panel goes first; the new one talks to the panel
    // type named by the row.
    m_form.reset();
    std::string error;
    MakeWindow(PortFactoryFor("sim:" + type.toStdString(), DataFolder().toStdString(), error));
    QVERIFY(Read(tag));
    QCOMPARE(BoxesBesidesDateWarning(), QStringList());
    const EventLog::TEventLogReader* reader = m_actions->Reader();
    QVERIFY(reader);
    // Only the direct reading is checked against the family; the configuration-mode row checks
    // just the decoding.
    if (tag == 1)
        QCOMPARE(reader->Family(), family);
    const TEventListModel* model = Page()->Model();
    QCOMPARE(model->rowCount(), static_cast<int>(reader->Reading().EventCount()));
    int withText = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        withText += model->Text(row, TEventListModel::EventColumn).isEmpty() ? 0 : 1;
    // At least nine in ten rows must carry event text, compared in integers: with 95 rows, 86
    // decoded give 860 ≥ 855 and pass, while 85 give 850 and fail.
    QVERIFY2(withText * 10 >= model->rowCount() * 9, qPrintable(QStringLiteral("%1 of %2 decoded").arg(withText)
                                                                    .arg(model->rowCount())));
}

void TestEventLog::readsTheSimulatedPanel_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("direct") << 1;
    QTest::newRow("configuration mode") << 2;
}

void TestEventLog::readsTheSimulatedPanel()
{
    QFETCH(int, tag);
    // Disabled first, so the later check proves that the reading enabled "show all".
    Command(*m_form, "ShowAllAction")->setEnabled(false);
    QVERIFY(Read(tag));
    QCOMPARE(BoxesBesidesDateWarning(), QStringList());
    // The date warning may appear, but a single fill shows it once at most.
    QVERIFY(m_boxes->Shown().count(Msg(361)) <= 1); // once per fill at most
    QCOMPARE(m_form->StatusText(0), Msg(262));
    // The progress gauge must be back at zero once the reading is over.
    QCOMPARE(m_form->GaugeValue(), 0);
    QVERIFY(!m_connection->Busy());
    QVERIFY(!m_connection->Link().IsConnected()); // the reading ends the connection
    QVERIFY(Command(*m_form, "ShowAllAction")->isEnabled());

    const EventLog::TEventLogReader* reader = m_actions->Reader();
    QVERIFY(reader);
    QVERIFY(reader->Reading().EventCount() > 0);
    QCOMPARE(reader->Family(), 1);
    const TEventListModel* model = Page()->Model();
    QCOMPARE(model->rowCount(), static_cast<int>(reader->Reading().EventCount()));
    // The page's rows must equal a separate decode of the same reading.
    QCOMPARE(Page()->Rows(), RowsOf(*reader));
    // Decoded texts, not codes: every listed event has its event text.
    int withText = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        withText += model->Text(row, TEventListModel::EventColumn).isEmpty() ? 0 : 1;
    QCOMPARE(withText, model->rowCount());
    // Codes are shown in hex with a 0x prefix, and dates contain a slash.
    QVERIFY(model->Text(0, TEventListModel::CodeColumn).startsWith(QStringLiteral("0x")));
    QVERIFY(model->Text(0, TEventListModel::DateTimeColumn).contains(QLatin1Char('/')));

    // "Show all" lists the current-log table: the same events, numbered by row.
    Page()->SetRows({});
    Command(*m_form, "ShowAllAction")->trigger();
    QCOMPARE(model->rowCount(), static_cast<int>(reader->Reading().EventCount()));
    // Numbering starts at 1 for the first row.
    QCOMPARE(model->Text(0, TEventListModel::NumberColumn), QStringLiteral("1"));
    QCOMPARE(model->Text(0, TEventListModel::EventColumn), QString::fromStdString(RowsOf(*reader).front().Event));
}

// Works on the empty page that MakeWindow opened, without a reading.
void TestEventLog::listColumnsAndSorting()
{
    TREventLogViewPage* page = Page();
    QTableView* view = page->EventLogView();
    QCOMPARE(view->model()->columnCount(), 7);
    // The list's context actions are exactly filter and "show all", in that order.
    QCOMPARE(view->actions(), (QList<QAction*>{Command(*m_form, "FilterAction"), Command(*m_form, "ShowAllAction")}));
    const QStringList captions{QStringLiteral("№"), QStringLiteral("EventID"), QStringLiteral("Дата/Время"),
                               QStringLiteral("Событие"), QStringLiteral("Область действия"),
                               QStringLiteral("Детализация события"), QStringLiteral("Источник события")};
    for (int column = 0; column < captions.size(); ++column)
        QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
    QCOMPARE(view->columnWidth(0), 34);
    // Column 1 is collapsed to a width of at most one pixel.
    QVERIFY(view->columnWidth(1) <= 1);
    QCOMPARE(view->columnWidth(2), 105);
    // A hidden list gets its resize event only when shown: fit as that event would.
    view->resize(161 + 4 * 150, 300);
    page->FitTextColumns();
    for (int column = 3; column <= 6; ++column)
        QCOMPARE(view->columnWidth(column), 150);
    // At 300 pixels the share of each text column falls below its caption, so the width stops at
    // 105.
    view->resize(300, 300);
    page->FitTextColumns();
    QCOMPARE(view->columnWidth(3), 105); // never narrower than the captions need

    // Numbers 9 and 10 sort wrongly as text ("10" before "9"). In code-point order the capital "В"
    // comes before the lower-case "а", so "авария" first shows a comparison that ignores case.
    EventLog::TEventRow nine, ten, lower;
    nine.Number = 9;
    nine.Event = "Взятие";
    ten.Number = 10;
    ten.Event = "авария";
    lower.Number = 2;
    lower.Event = "Тревога";
    page->SetRows({ten, nine, lower});
    page->SortByColumn(TEventListModel::NumberColumn);
    // Sorted by number, the rows read 2, 9, 10, so "9" is row 1 and "10" is row 2.
    QCOMPARE(page->Model()->Text(1, 0), QStringLiteral("9"));
    QCOMPARE(page->Model()->Text(2, 0), QStringLiteral("10"));
    page->SortByColumn(TEventListModel::EventColumn);
    QCOMPARE(page->Model()->Text(0, TEventListModel::EventColumn), QStringLiteral("авария"));
    QCOMPARE(page->Model()->Text(1, TEventListModel::EventColumn), QStringLiteral("Взятие"));
    QCOMPARE(m_boxes->Shown(), QStringList());
}

void TestEventLog::savedReadingOpensAgain()
{
    QVERIFY(Read(1));
    const std::vector<EventLog::TEventRow> rows = Page()->Rows();
    m_boxes->Clear();
    m_chosenPath = m_dir->filePath(QStringLiteral("panel.rrpt"));
    // The first save writes the file and shows Msg(265).
    Command(*m_form, "FileSaveAction")->trigger();
    QVERIFY(QFile::exists(m_chosenPath));
    QCOMPARE(m_form->StatusText(0), Msg(265));
    // Saving over it asks first; No keeps the file.
    m_boxes->Answer(QMessageBox::No);
    // The modification time taken here is how the test proves the declined save did not rewrite
    // the file.
    const QDateTime before = QFileInfo(m_chosenPath).lastModified();
    Command(*m_form, "FileSaveAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(4)});
    QCOMPARE(m_form->StatusText(0), Msg(7));
    QCOMPARE(QFileInfo(m_chosenPath).lastModified(), before);

    // A fresh window opens what the first one saved.
    m_boxes->Clear();
    // A new window starts with no reader, so the rows after the open can only come from the saved
    // file.
    m_form.reset();
    MakeWindow();
    QVERIFY(!m_actions->Reader());
    // The chooser hands back the same path the save used.
    Command(*m_form, "FileOpenAction")->trigger();
    QVERIFY(m_actions->Reader());
    QCOMPARE(Page()->Rows(), rows);
    QCOMPARE(m_form->StatusText(0), Msg(260));
    // After an open, the second status panel is filled as well.
    QVERIFY(!m_form->StatusText(1).isEmpty());
    QCOMPARE(BoxesBesidesDateWarning(), QStringList());

    // Cancelling the dialog changes nothing.
    m_chosenPath.clear();
    Command(*m_form, "FileOpenAction")->trigger();
    QCOMPARE(m_form->StatusText(0), Msg(7));
    QCOMPARE(Page()->Rows(), rows);
}

// Saves a configuration-mode reading, then hands it to a new window as a command-line file.
void TestEventLog::commandLineReadingOpensTheArea()
{
    QVERIFY(Read(2));
    const std::vector<EventLog::TEventRow> rows = Page()->Rows();
    m_chosenPath = m_dir->filePath(QStringLiteral("config-mode.rrpt"));
    Command(*m_form, "FileSaveAction")->trigger();
    m_boxes->Clear();
    m_form.reset();
    MakeWindow();
    // Leaving the event-log area first shows that opening the file switches back to it.
    m_form->SetWorkArea(WorkAreaNone);
    QVERIFY(m_actions->OpenCommandLineFile(m_chosenPath));
    QCOMPARE(m_form->WorkArea(), WorkAreaEventLog);
    QCOMPARE(Page()->Rows(), rows);
    QCOMPARE(BoxesBesidesDateWarning(), QStringList());
}

// A failed open must not replace the reader or the list of an earlier good reading.
void TestEventLog::failedOpenKeepsTheList()
{
    QVERIFY(Read(1));
    const EventLog::TEventLogReader* reader = m_actions->Reader();
    const std::vector<EventLog::TEventRow> rows = Page()->Rows();
    m_boxes->Clear();
    const QString damaged = m_dir->filePath(QStringLiteral("damaged.rrpt"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Forty bytes of 0x01 make a file the reader must reject.
    file.write(QByteArray(40, '\x01'));
    file.close();
    // Covers both a file the reader rejects and a file that is not there.
    for (const QString& path : {damaged, m_dir->filePath(QStringLiteral("missing.rrpt"))}) {
        m_boxes->Clear();
        // One box is scripted per attempt, and exactly one must appear, starting with Msg(264) and
        // naming the file.
        m_boxes->Acknowledge();
        QVERIFY(!m_actions->OpenFile(path));
        QCOMPARE(m_boxes->Shown().size(), 1);
        QVERIFY(m_boxes->Shown().first().startsWith(Msg(264)));
        QVERIFY(m_boxes->Shown().first().contains(QFileInfo(path).fileName()));
        QCOMPARE(m_form->StatusText(0), Msg(264));
        // The same reader object as before: the failed open kept it.
        QCOMPARE(m_actions->Reader(), reader);
        QCOMPARE(Page()->Rows(), rows);
    }
}

void TestEventLog::htmlAndSpreadsheetExports()
{
    EventLog::TEventRow row;
    row.Number = 7;
    row.Date = "31.12.15";
    row.Time = "23:59:07";
    // Angle brackets, an ampersand and quotes test how the HTML export escapes event text.
    row.Event = "Тревога <зона 3> & \"вход\"";
    row.Range = "Раздел 1";
    Page()->SetRows({row});

    Command(*m_form, "ExportHtmlAction")->trigger();
    QCOMPARE(m_opened.size(), 1);
    const QString html = m_opened.first().toLocalFile();
    // The report goes where the settings point, in the temporary folder.
    QVERIFY(html.startsWith(m_dir->filePath(QStringLiteral("report"))));
    QVERIFY(html.endsWith(QStringLiteral(".htm")));
    QFile report(html);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray content = report.readAll();
    QVERIFY(content.contains("&lt;зона 3&gt; &amp;"));
    QVERIFY(!content.contains("<зона 3>"));
    QVERIFY(content.contains("Раздел 1"));
    // The report needs report.css in its own folder.
    QVERIFY(QFile::exists(QFileInfo(html).dir().filePath(QStringLiteral("report.css"))));

    Command(*m_form, "ExportExcelAction")->trigger();
    QCOMPARE(m_opened.size(), 2);
    const QString xlsx = m_opened.last().toLocalFile();
    QVERIFY(xlsx.endsWith(QStringLiteral(".xlsx")));
    QFile workbook(xlsx);
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and zip files begin with the bytes "PK".
    QVERIFY(workbook.read(2) == "PK"); // a zip container
    QCOMPARE(m_boxes->Shown(), QStringList());
}

void TestEventLog::unwritableExportsSayWhy()
{
    // The report folder is a file: nothing can be written inside it.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_settings->LogReportPath->setText(blocker);
    // Two boxes are scripted, one for each export that fails.
    m_boxes->Acknowledge(2);
    Command(*m_form, "ExportExcelAction")->trigger();
    QCOMPARE(m_boxes->Shown().size(), 1);
    QVERIFY(m_boxes->Shown().first().startsWith(Msg(274)));
    Command(*m_form, "ExportHtmlAction")->trigger();
    QCOMPARE(m_boxes->Shown().size(), 2);
    // The second box names the path that could not be written.
    QVERIFY(m_boxes->Shown().last().contains(QStringLiteral("blocker")));
    // A failed export opens nothing.
    QVERIFY(m_opened.isEmpty());
}

void TestEventLog::unplugDuringReadReportsOnceAndKeepsTheList_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("afterPackets");
    // The unplug comes after this many packets; the configuration-mode reading gets more before
    // the fault, and both rows must still fail the reading.
    QTest::newRow("direct") << 1 << 40;
    QTest::newRow("configuration mode") << 2 << 80;
}

void TestEventLog::unplugDuringReadReportsOnceAndKeepsTheList()
{
    QFETCH(int, tag);
    QFETCH(int, afterPackets);
    // A good reading first gives a reader and a list that the failed one must keep.
    QVERIFY(Read(tag));
    const EventLog::TEventLogReader* reader = m_actions->Reader();
    const std::vector<EventLog::TEventRow> rows = Page()->Rows();
    m_boxes->Clear();
    TSimFaultPlan plan;
    plan.Kind = TSimFaultKind::Unplug;
    plan.AfterPackets = static_cast<uint32_t>(afterPackets);
    // The plan is set after the first reading, so only the second one meets the fault.
    SimDevice().SetFaultPlan(plan);
    m_boxes->Acknowledge();
    // The reading reports failure, and the simulated panel is left unplugged.
    QVERIFY(!Read(tag));
    QVERIFY(!SimDevice().IsPlugged());
    // The removal warning comes from the event loop: let it deliver what is due.
    RunDueEvents();
    // Connected on the configuration link, the panel's removal is the report; the
    // direct reading names the request that went unanswered.
    QCOMPARE(m_boxes->Shown().size(), 1);
    // The direct reading's box starts with Msg(263) and a blank line, with the unanswered request
    // after it; in configuration mode the box is exactly Msg(25).
    if (tag == 1)
        QVERIFY(m_boxes->Shown().first().startsWith(Msg(263) + QStringLiteral("\n\n")));
    else
        QCOMPARE(m_boxes->Shown().first(), Msg(25));
    // Reader, rows, busy flag and gauge are all back as before the failed reading.
    QCOMPARE(m_actions->Reader(), reader);
    QCOMPARE(Page()->Rows(), rows);
    QVERIFY(!m_connection->Busy());
    QCOMPARE(m_form->GaugeValue(), 0);
}

void TestEventLog::onlineLinkStartsTheReading()
{
    // Here events run between the reading's steps, as the existing comment says, so the link can
    // start the reading from the event loop.
    m_connection->PumpMessages = true; // as in the program: events run between the steps
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_form->LinkLabelClick(QStringLiteral("#eventlog2"));
    // The "#eventlog2" link stores 2 on the read action, which picks the configuration-mode
    // reading, and the reading has already run by the next check.
    QCOMPARE(Command(*m_form, "ReadEventLogAction")->data().toInt(), 2);
    QVERIFY(m_actions->Reader());
    QCOMPARE(m_form->StatusText(0), Msg(262));
    QVERIFY(Page()->Model()->rowCount() > 0);
    QCOMPARE(BoxesBesidesDateWarning(), QStringList());
}

void TestEventLog::noPanelFallsBackToDemo()
{
    m_form.reset();
    // A port with no device, so online mode cannot reach a panel.
    MakeWindow([] { return std::make_unique<TNoDevicePort>(); });
    Command(*m_form, "MenuOnlineAction")->setChecked(true);
    m_boxes->Acknowledge();
    QVERIFY(!Read(1));
    // The failure shows a single box built from messages 13, 14 and 17 together.
    QCOMPARE(m_boxes->Shown(), QStringList{TMessageBoxes::Text({13, 14, 17})});
    QCOMPARE(m_form->StatusText(0), Msg(13));
    // The failed attempt turns demo mode back on and leaves no reader, with the read action
    // enabled.
    QVERIFY(Command(*m_form, "MenuDemoAction")->isChecked());
    QVERIFY(!m_actions->Reader());
    QVERIFY(!m_connection->Busy());
    QVERIFY(Command(*m_form, "ReadEventLogAction")->isEnabled());
}

void TestEventLog::implausibleDatesWarnOncePerFill()
{
    QVERIFY(Read(1));
    m_chosenPath = m_dir->filePath(QStringLiteral("dates.rrpt"));
    Command(*m_form, "FileSaveAction")->trigger();
    QFile file(m_chosenPath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The events' data follow the 127-byte header and their record's 12-byte head;
    // byte 14 of a record is its month.
    const int firstRecord = 127 + 12;
    for (int record = 0; record < 3; ++record)
        bytes[firstRecord + record * 16 + 14] = '\x13';
    file.seek(0);
    file.write(bytes);
    file.close();
    m_boxes->Clear();
    m_boxes->Acknowledge();
    QVERIFY(m_actions->OpenFile(m_chosenPath));
    // Three bad dates still give a single warning for the fill.
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(361)});
    // The events with bad dates stay in the list with the rest.
    QVERIFY(Page()->Model()->rowCount() > 3); // the events are listed all the same
}

void TestEventLog::filtersNarrowTheList()
{
    QVERIFY(Read(1));
    m_boxes->Clear();
    const std::vector<EventLog::TEventRow> all = Page()->Rows();
    // A partition some event names.
    QString partition;
    // Takes the first non-empty partition name in the list's order.
    for (const EventLog::TEventRow& row : all)
        if (!row.Range.empty() && partition.isEmpty())
            partition = QString::fromStdString(row.Range);
    const auto inPartition = std::count_if(all.begin(), all.end(), [&](const EventLog::TEventRow& row) {
        return QString::fromStdString(row.Range) == partition;
    });
    // The partition must cover some of the events but not all of them, or the filter could not
    // visibly narrow the list.
    QVERIFY(inPartition > 0 && static_cast<size_t>(inPartition) < all.size());

    // RunFilterDialog replaces the modal run of the dialog. This one picks the partition, checks
    // list item 1 and applies; if the partition is missing from the combo it returns false, and
    // the count check below fails.
    m_actions->RunFilterDialog = [&](TZMStoreReportForm& dialog) {
        const int at = dialog.RazdNameCmB->findText(partition);
        if (at < 0)
            return false;
        dialog.RazdNameCmB->setCurrentIndex(at);
        dialog.FiltersLV->item(1)->setCheckState(Qt::Checked);
        dialog.Apply();
        return dialog.result() == QDialog::Accepted;
    };
    Command(*m_form, "FilterAction")->trigger();
    // The filtered list holds exactly the events of that partition, and nothing else.
    QCOMPARE(static_cast<long>(Page()->Rows().size()), static_cast<long>(inPartition));
    for (const EventLog::TEventRow& row : Page()->Rows())
        QCOMPARE(QString::fromStdString(row.Range), partition);
    QCOMPARE(m_boxes->Shown(), QStringList());

    // The type filter with no type checked finds nothing: the list stays.
    const std::vector<EventLog::TEventRow> shown = Page()->Rows();
    // Only item 3 is checked and no type is chosen. The test expects box Msg(266) and an unchanged
    // list.
    m_actions->RunFilterDialog = [](TZMStoreReportForm& dialog) {
        dialog.FiltersLV->item(3)->setCheckState(Qt::Checked);
        dialog.Apply();
        return dialog.result() == QDialog::Accepted;
    };
    m_boxes->Acknowledge();
    Command(*m_form, "FilterAction")->trigger();
    QCOMPARE(m_boxes->Shown(), QStringList{Msg(266)});
    QCOMPARE(Page()->Rows(), shown);

    // A period that ends before it starts is corrected and the dialog stays open.
    m_actions->RunFilterDialog = [](TZMStoreReportForm& dialog) {
        dialog.FiltersLV->item(2)->setCheckState(Qt::Checked);
        dialog.DateTimePicker2->setDate(dialog.DateTimePicker1->date().addDays(-3));
        dialog.setResult(QDialog::Rejected);
        dialog.Apply();
        return dialog.result() == QDialog::Accepted
               || dialog.DateTimePicker1->date() != dialog.DateTimePicker2->date();
    };
    Command(*m_form, "FilterAction")->trigger();
    QCOMPARE(Page()->Rows(), shown);
}

void TestEventLog::timelineFollowsTheListAndFiltersByInterval()
{
    TEventTimelineChart* timeline = Page()->Timeline();
    QVERIFY(timeline);
    // Before any reading the chart counts nothing.
    QCOMPARE(timeline->Total(), 0);
    QVERIFY(Read(1));
    m_boxes->Clear();
    const std::vector<EventLog::TEventRow> all = Page()->Rows();
    QCOMPARE(timeline->Total(), Page()->Model()->rowCount());
    QVERIFY(timeline->IntervalCount() > 0);

    // The interval holding the fewest events, so that the click visibly narrows the list
    // whenever the reading spans more than one interval.
    int chosen = 0;
    const auto& intervals = timeline->Timeline().Intervals();
    // Finds the smallest interval; on a tie the earlier index is kept.
    for (int index = 1; index < timeline->IntervalCount(); ++index)
        if (intervals[index].Total() < intervals[chosen].Total())
            chosen = index;
    const QString label = timeline->IntervalLabels().at(chosen);
    const int expected = intervals[chosen].Total();
    QVERIFY(expected < static_cast<int>(all.size())); // the simulated log spans several days
    // With hourly steps a label also carries the hour, so each row's expected label is built to
    // match.
    const bool hourly = timeline->Timeline().Step() == EventLog::TEventTimeline::TStep::Hour;
    // Showing the chosen interval must leave only its events, in both the list and the chart.
    Page()->ShowInterval(chosen);

    QCOMPARE(Page()->Model()->rowCount(), expected);
    QCOMPARE(timeline->Total(), expected);
    for (const EventLog::TEventRow& row : Page()->Rows()) {
        QString when = QString::fromStdString(row.Date);
        // A row dated "31.12.15" at "23:59:07" gives "31.12.15 23:00" in the hourly case and
        // "31.12.15" otherwise.
        if (hourly)
            when += QLatin1Char(' ') + QString::fromStdString(row.Time).left(2) + QStringLiteral(":00");
        // Rows without a valid date count under the zero date's bar.
        if (EventLog::TEventDateTime::ToStored(row.Date, row.Time, EventLog::TEventDateTime::CurrentYear()).Date
            != EventLog::TEventDateTime::kZeroDate)
            QCOMPARE(when, label);
    }

    // A click outside the bars changes nothing; "show all" brings every event back.
    const std::vector<EventLog::TEventRow> narrowed = Page()->Rows();
    // Indices -1 and IntervalCount are both outside the bars and must leave the narrowed list
    // alone.
    Page()->ShowInterval(-1);
    Page()->ShowInterval(timeline->IntervalCount());
    QCOMPARE(Page()->Rows(), narrowed);
    // "Show all" brings back every event, and the chart counts them all again.
    Command(*m_form, "ShowAllAction")->trigger();
    QCOMPARE(Page()->Model()->rowCount(), static_cast<int>(all.size()));
    QCOMPARE(timeline->Total(), static_cast<int>(all.size()));
    QCOMPARE(m_boxes->Shown(), QStringList());

    // Leaving the page empties the list and the chart with it.
    Page()->SetRows({});
    // With an empty list the chart has neither events nor intervals.
    QCOMPARE(timeline->Total(), 0);
    QCOMPARE(timeline->IntervalCount(), 0);
}

int main(int argc, char* argv[])
{
    // The GUI test environment is prepared before the QApplication is created.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    // Qt uses the organization and application names for its default settings location.
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestEventLog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_eventlog.moc"
