/*
 * Runs the event-log work area: reading a panel's log over the shared connection, saving and
 * opening readings as ".rrpt" files, decoding them into the list, storing the rows in the event
 * database, filtering, and exporting to HTML or Excel. Window commands arrive through the form's
 * CommandTriggered signal and are routed to the action methods. Show is the one place that
 * replaces m_reader, fills the list and writes the CurrentLog table; saving and the filter's
 * partition choices then work from m_reader. Readings take the connection's busy flag, so no other
 * exchange starts while one runs, and every reading ends with a disconnect.
 */
#include "connection/EventLogActions.h"

#include "connection/ConnectionControl.h"
#include "editor/PageRegistry.h"
#include "editor/pages/REventLogViewPage.h"
#include "eventlog/ConfigModeLogReading.h"
#include "eventlog/DecodeInput.h"
#include "eventlog/EventDateTime.h"
#include "eventlog/EventList.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogReader.h"
#include "eventlog/EventFilter.h"
#include "eventlog/EventStore.h"
#include "eventlog/EventTexts.h"
#include "eventlog/HtmlReport.h"
#include "eventlog/XlsxReport.h"
#include "link/DeviceIdentity.h"
#include "link/LinkType.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "session/ConfigSession.h"
#include "session/DeviceConnection.h"
#include "shell/FileDialogs.h"
#include "shell/MessageBoxes.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/WorkAreas.h"
#include "ui/ZDevSettingsForm.h"
#include "ui/ZMStoreReportForm.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <chrono>
#include <filesystem>

namespace {

// Catalogue message whose text is passed to TConfigModeLogReading in ReadInto, next to the device
// and the configuration catalogue.
constexpr int kPredefinedNamesMessage = 275;

// Goes through the wide-character string, so a path with non-ASCII characters reaches
// std::filesystem without a narrow-encoding conversion.
std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(path.toStdWString());
}

// The one filter of both the save and the open dialog, translated under this class's context.
QString ReadingFilter()
{
    return QCoreApplication::translate("TEventLogActions", "Файлы журнала событий (*.rrpt)");
}

// Keeps the hourglass while a file is read or written; the exchanges use SetBusy.
class TWaitCursor {
public:
    // The override cursor stays until the destructor runs, so leaving the scope by return or by
    // exception always restores it.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is forbidden so that one hourglass is never restored twice.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

// The form is the Qt parent, so this object is deleted with the window.
TEventLogActions::TEventLogActions(TZDevSettingsForm* form, TConnectionControl* connection)
    : QObject(form), m_form(form), m_connection(connection)
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The data folder is created first so the event store can create its database file there;
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(dataFolder);
    DatabasePath = dataFolder + QLatin1Char('/') + QString::fromLatin1(EventLog::TEventStore::kFileName);
    OpenDocument = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Every window command reaches CommandTriggered; the switch keeps only this area's commands.
    connect(form, &TZDevSettingsForm::CommandTriggered, this, &TEventLogActions::CommandTriggered);
    // The default shows the filter dialog modally; tests replace it so no dialog blocks.
    RunFilterDialog = [](TZMStoreReportForm& dialog) { return dialog.exec() == QDialog::Accepted; };
}

TEventLogActions::~TEventLogActions() = default;

void TEventLogActions::CommandTriggered(TWindowCommand command)
{
    // FileSave and FileOpen are also the settings area's file commands, so they act here only
    // while the event-log area is current; the other commands belong to this area alone.
    const bool inArea = m_form->WorkArea() == WorkAreaEventLog;
    switch (command) {
    case TWindowCommand::ReadEventLog: ReadEventLogActionExecute(); break;
    case TWindowCommand::FileSave: if (inArea) FileSaveActionExecute(); break;
    case TWindowCommand::FileOpen: if (inArea) FileOpenActionExecute(); break;
    case TWindowCommand::ShowAll: ShowAllActionExecute(); break;
    case TWindowCommand::Filter: FilterActionExecute(); break;
    case TWindowCommand::ExportHtml: ExportHtmlActionExecute(); break;
    case TWindowCommand::ExportExcel: ExportExcelActionExecute(); break;
    default: break;
    }
}

QString TEventLogActions::Msg(int number) const
{
    return QString::fromStdString(Mui::MessageText(number));
}

TREventLogViewPage* TEventLogActions::Page() const
{
    // Looked up by name; qobject_cast yields null when the page is missing or of another type, and
    // every caller checks for that.
    return qobject_cast<TREventLogViewPage*>(m_form->Pages()->Find(QStringLiteral("REventLogViewTS")));
}

QString TEventLogActions::ReportFolder() const
{
    // An empty setting falls back to "report"; a relative folder is appended directly to
    // ProgramFolder(), an absolute one is used as it is.
    QString folder = m_form->ProgramSettings().ReportFolder;
    if (folder.isEmpty())
        folder = QStringLiteral("report");
    return QDir::isRelativePath(folder) ? m_form->ProgramFolder() + folder : folder;
}

void TEventLogActions::SetProgress(int position)
{
    // Another area may have left a different maximum; positions here are percentages.
    if (m_form->GaugeMaximum() != 100)
        m_form->SetGaugeMaximum(100);
    m_form->SetGaugeValue(position);
    // The gauge and the status bar repaint while a reading or a fill runs.
    if (m_connection->PumpMessages)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- reading from the panel ------------------------------------------------------------

bool TEventLogActions::ReadEventLogActionExecute()
{
    // A running exchange refuses the reading at once, before any status text or reader is created.
    if (m_connection->Busy())
        return false;
    // Tag 1 reads directly; any other tag reads through the configuration memory.
    const bool direct = m_form->CommandTag(TWindowCommand::ReadEventLog) == kDirectReading;
    TDeviceConnection& link = m_connection->Link();
    // The reader uses the connection's port and the device's clock; it stays local until the
    // reading succeeds, so a failure leaves the reading shown before.
    auto reader = std::make_unique<EventLog::TEventLogReader>(&link.Port(), link.Device().Clock());
    reader->SetProgress([this](int position) { SetProgress(position); });
    SetProgress(0);
    m_form->SetStatusText(0, Msg(18));
    link.Device().Clock().Sleep(250);
    m_form->SetStatusText(0, Msg(19));

    // Busy is raised before connecting; each failing path of ConnectForReading lowers it again
    // itself.
    m_connection->SetBusy(true);
    bool read = false;
    std::string error;
    {
        // The exchange object covers connecting and reading only and is gone before Disconnect
        // below.
        TDeviceConnection::TExchange exchange(link);
        if (!ConnectForReading(direct, *reader)) {
            m_connection->SetBusy(false);
            return false;
        }
        m_form->SetStatusText(0, Msg(24));
        m_form->SetStatusText(0, Msg(261));
        SetProgress(0);
        read = ReadInto(direct, *reader, error);
    }
    // A panel unplugged meanwhile has been released by now and its removal is on its
    // way; the event-log area offers no disconnect, so the reading ends the connection.
    link.Disconnect();
    m_connection->SetBusy(false);
    // The failed reader is discarded here; m_reader and the list keep the previous reading.
    if (!read) {
        m_form->SetStatusText(0, Msg(263));
        SetProgress(0);
        // A panel unplugged in the middle is reported by the removal warning alone.
        if (!link.Removed())
            TMessageBoxes::Error(m_form, Msg(263) + QStringLiteral("\n\n") + QString::fromStdString(error));
        return false;
    }
    // Ownership passes to Show only after a successful read.
    Show(std::move(reader));
    SetProgress(100);
    m_form->SetStatusText(0, Msg(262));
    SetProgress(0);
    return true;
}

bool TEventLogActions::ConnectForReading(bool direct, EventLog::TEventLogReader& reader)
{
    TDeviceConnection& link = m_connection->Link();
    // Direct reading only opens the port; the configuration mode connects in the
    // panel-configuration link mode, which also identifies the device.
    const TSessionResult opened = direct ? link.OpenPort() : link.Connect(SarvoLink::kPanelConfig);
    // Messages 13 and 15 each get their own texts: 15 puts "Msg(15) Msg(16)" in the status bar and
    // shows the box of messages 15, 16 and 17, while 13 uses 13 alone and the box of 13, 14 and
    // 17.
    if (opened.Message == 13 || opened.Message == 15) {
        m_connection->SetBusy(false);
        const QString status = opened.Message == 13 ? Msg(13) : Msg(15) + QLatin1Char(' ') + Msg(16);
        m_form->SetStatusText(0, status);
        TMessageBoxes::Error(m_form, opened.Message == 13 ? TMessageBoxes::Text({13, 14, 17})
                                                          : TMessageBoxes::Text({15, 16, 17}));
        FallBackToDemo(status);
        return false;
    }
    // Any other failure is treated as a failed identification, with the session's cause appended
    // to the box.
    if (!opened) {
        IdentifyFailed(QString::fromStdString(opened.Cause));
        return false;
    }
    if (direct) {
        // In direct mode the reader identifies the panel itself; an empty family name leaves
        // status panel 1 blank.
        if (!reader.Identify()) {
            IdentifyFailed(QString::fromStdString(reader.LastErrorText()));
            return false;
        }
        const std::string family = reader.FamilyName();
        m_form->SetStatusText(1, family.empty() ? QString()
                                                : QString::fromStdString(Mui::FormatMessage(
                                                      1, {family, reader.VersionText()})));
    } else {
        // In configuration mode the reader takes the descriptor the connection already identified,
        // and the status line uses the connection's device name and firmware version.
        reader.SetDescriptor(link.Descriptor());
        m_form->SetStatusText(1, QString::fromStdString(Mui::FormatMessage(
                                     1, {Mui::MessageText(link.DeviceNameMessage()), link.FirmwareVersionText()})));
    }
    return true;
}

bool TEventLogActions::ReadInto(bool direct, EventLog::TEventLogReader& reader, std::string& error)
{
    // Exceptions become error text, so the caller still disconnects, lowers busy and shows the
    // failure box.
    try {
        if (direct) {
            if (reader.ReadLog())
                return true;
            error = reader.LastErrorText();
            return false;
        }
        // The configuration-mode reading fills `error` itself on failure.
        return EventLog::TConfigModeLogReading::Read(reader, m_connection->Link().Device(),
                                                      m_connection->Config().Catalogue(),
                                                      Mui::MessageText(kPredefinedNamesMessage), error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void TEventLogActions::IdentifyFailed(const QString& cause)
{
    // Busy is lowered before the box, so the window is usable again while it shows.
    m_connection->SetBusy(false);
    m_form->SetStatusText(0, Msg(26));
    QString text = TMessageBoxes::Text({14, 17});
    // The cause is appended only when there is one; otherwise the box holds messages 14 and 17
    // alone.
    if (!cause.isEmpty())
        text += QStringLiteral("\n\n") + cause;
    TMessageBoxes::Error(m_form, text);
    FallBackToDemo(Msg(26));
}

void TEventLogActions::FallBackToDemo(const QString& status)
{
    // The Demo command is checked before its action runs, after the device has been let go.
    m_connection->MenuDisconnectActionExecute();
    m_form->SetCommandChecked(TWindowCommand::Demo, true);
    m_connection->MenuDemoActionExecute();
    // Demo clears the status bar; what went wrong stays in view.
    m_form->SetStatusText(0, status);
    SetProgress(0);
}

// --- the list and the current-log table ---------------------------------------------------

void TEventLogActions::Show(std::unique_ptr<EventLog::TEventLogReader> reader)
{
    // The decoding receives the current year and reports its progress into the gauge.
    const int year = EventLog::TEventDateTime::CurrentYear();
    EventLog::TEventListFill fill = EventLog::TEventList::Fill(
        EventLog::TDecodeInput::FromReading(reader->Reading()), year, [this](int position) { SetProgress(position); });
    // The reader is kept so that saving and the filter's partition choices use the reading shown.
    m_reader = std::move(reader);
    if (TREventLogViewPage* page = Page())
        page->SetRows(fill.Rows);
    SetProgress(100);
    // The list is already filled when the warning appears.
    if (fill.WarningMessage != 0)
        TMessageBoxes::Warning(m_form, Msg(fill.WarningMessage));
    // The database is written after the list, and a failure to store does not undo the list.
    StoreCurrentLog(fill.Rows);
    m_form->SetCommandEnabled(TWindowCommand::ShowAll, true);
    // Filter becomes enabled only where its command is visible.
    m_form->SetCommandEnabled(TWindowCommand::Filter, m_form->CommandVisible(TWindowCommand::Filter));
}

void TEventLogActions::StoreCurrentLog(const std::vector<EventLog::TEventRow>& rows)
{
    try {
        // A store is built from DatabasePath on each call, so a changed DatabasePath takes effect
        // at the next use.
        const EventLog::TEventStore store(FsPath(DatabasePath));
        store.CreateDatabase();
        store.StoreCurrentLog(rows, EventLog::TEventDateTime::CurrentYear());
    } catch (const std::exception& e) {
        // The list still shows the reading; only the database queries lack it.
        TMessageBoxes::Error(m_form, tr("События не сохранены в базе событий:") + QStringLiteral("\n")
                                         + QString::fromUtf8(e.what()));
    }
}

void TEventLogActions::ShowAllActionExecute()
{
    ShowQueryResult(EventLog::TEventStore::ShowAllCurrentQuery());
}

void TEventLogActions::ShowQueryResult(const EventLog::TEventQuery& query)
{
    try {
        const EventLog::TEventStore store(FsPath(DatabasePath));
        store.CreateDatabase();
        EventLog::TQueryResult result = store.ShowQueryResult(query);
        // A query that yields an information message shows only that box, and the list stays as it
        // was.
        if (result.InfoMessage != 0) {
            TMessageBoxes::Information(m_form, Msg(result.InfoMessage));
            return;
        }
        if (TREventLogViewPage* page = Page())
            page->SetRows(std::move(result.Rows));
    } catch (const std::exception& e) {
        TMessageBoxes::Error(m_form, QString::fromUtf8(e.what()));
    }
}

TZMStoreReportForm* TEventLogActions::FilterForm()
{
    // Created on first use and then reused; the window owns it as its Qt parent.
    if (!m_filterForm)
        m_filterForm = new TZMStoreReportForm(m_form);
    return m_filterForm;
}

void TEventLogActions::FilterActionExecute()
{
    TZMStoreReportForm& dialog = *FilterForm();
    QStringList partitions;
    int family = 0;
    // Without a reading the dialog gets family 0 and no partitions.
    if (m_reader) {
        family = m_reader->Family();
        const EventLog::TDecodeInput input = EventLog::TDecodeInput::FromReading(m_reader->Reading());
        const EventLog::TEventTexts texts(input);
        // The partition choices come from the reading's texts and its count of names.
        for (const std::string& name : EventLog::TEventFilter::PartitionChoices(texts, input.Names.size()))
            partitions << QString::fromStdString(name);
    }
    dialog.Prepare(family, partitions);
    // A missing dialog function or a cancelled dialog changes nothing.
    if (!RunFilterDialog || !RunFilterDialog(dialog))
        return;
    // When Build yields no query the list stays as it is.
    if (const auto query = EventLog::TEventFilter::Build(dialog.Choice()))
        ShowQueryResult(*query);
}

void TEventLogActions::ShowDeviceLine(const EventLog::TEventLogReader& reader, const QString& fallback)
{
    const std::string family = reader.FamilyName();
    // The fallback is shown when the reading carries no family name; OpenFile passes the file's
    // path.
    m_form->SetStatusText(1, family.empty()
                                 ? fallback
                                 : QString::fromStdString(Mui::FormatMessage(1, {family, reader.VersionText()})));
}

// --- files ----------------------------------------------------------------------------------

void TEventLogActions::FileSaveActionExecute()
{
    // Nothing is saved before a reading has been read or opened.
    if (!m_reader) {
        m_form->SetStatusText(0, Msg(7));
        TMessageBoxes::Information(m_form, tr("Журнал событий не прочитан и не открыт: сохранять нечего."));
        return;
    }
    TFileDialogs::TRequest request;
    request.Save = true;
    request.Title = tr("Окно сохранения файла");
    request.Folder = ReportFolder();
    request.DefaultSuffix = QStringLiteral("rrpt");
    request.Filters = QStringList{ReadingFilter()};
    const TFileDialogs::TChoice choice = TFileDialogs::Choose(m_form, request);
    if (choice.Path.isEmpty()) {
        m_form->SetStatusText(0, Msg(7));
        return;
    }
    // Overwriting is asked only for an existing file; declining ends the save like a cancelled
    // dialog.
    if (QFileInfo::exists(choice.Path) && !TMessageBoxes::WarningQuestion(m_form, Msg(4))) {
        m_form->SetStatusText(0, Msg(7));
        return;
    }
    std::string error;
    bool saved = false;
    {
        TWaitCursor wait;
        // The reading itself is saved, not the rows shown, so a filtered list does not shrink the
        // file.
        saved = EventLog::TEventLogFile::Save(m_reader->Reading(), FsPath(choice.Path), &error);
    }
    if (!saved) {
        const QString text = tr("Не удалось сохранить журнал событий в файл %1:").arg(QDir::toNativeSeparators(choice.Path))
                             + QStringLiteral("\n") + QString::fromStdString(error);
        m_form->SetStatusText(0, text);
        TMessageBoxes::Error(m_form, text);
        return;
    }
    m_form->SetStatusText(0, Msg(265));
}

void TEventLogActions::FileOpenActionExecute()
{
    m_form->SetStatusText(0, Msg(259));
    TFileDialogs::TRequest request;
    request.Title = tr("Окно открытия файла");
    request.Folder = ReportFolder();
    request.DefaultSuffix = QStringLiteral("rrpt");
    request.Filters = QStringList{ReadingFilter()};
    const TFileDialogs::TChoice choice = TFileDialogs::Choose(m_form, request);
    if (choice.Path.isEmpty()) {
        m_form->SetStatusText(0, Msg(7));
        return;
    }
    OpenFile(choice.Path);
}

bool TEventLogActions::OpenFile(const QString& path)
{
    // A fresh reader, so a failed load leaves m_reader and the list untouched.
    auto reader = std::make_unique<EventLog::TEventLogReader>();
    reader->SetProgress([this](int position) { SetProgress(position); });
    SetProgress(0);
    bool loaded = false;
    std::string error;
    try {
        TWaitCursor wait;
        loaded = reader->LoadFromFile(FsPath(path));
        // The error text is taken even after success; it matters only when `loaded` is false.
        error = reader->LastErrorText();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!loaded) {
        m_form->SetStatusText(0, Msg(264));
        SetProgress(0);
        TMessageBoxes::Error(m_form, Msg(264) + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                         + QStringLiteral("\n\n") + QString::fromStdString(error));
        return false;
    }
    // The device line is shown before Show, because Show takes the reader and leaves `reader`
    // null.
    ShowDeviceLine(*reader, QDir::toNativeSeparators(path));
    Show(std::move(reader));
    m_form->SetStatusText(0, Msg(260));
    SetProgress(0);
    return true;
}

bool TEventLogActions::OpenCommandLineFile(const QString& path)
{
    m_form->OpenCategory(TCategory::EventLog);
    // The tag is set to direct reading so a later Read from the menu reads directly, like the file
    // just opened.
    m_form->SetCommandTag(TWindowCommand::ReadEventLog, kDirectReading);
    m_form->SetWorkArea(WorkAreaEventLog);
    return OpenFile(path);
}

// --- exports --------------------------------------------------------------------------------

QString TEventLogActions::ExportTarget(const QString& stamp, const QString& suffix) const
{
    // The file name follows the HTML report's: ".htm" is cut off and the suffix added, so
    // "name.htm" becomes "name.xlsx" for the Excel export.
    QString name = QString::fromStdString(EventLog::THtmlReport::FileName(stamp.toStdString()));
    name.chop(QStringLiteral(".htm").size());
    return QDir(ReportFolder()).filePath(name + suffix);
}

QString TEventLogActions::Export(const QString& suffix, const TReportWriter& write,
                                 const std::function<QString(const QString&, const std::string&)>& failureText)
{
    const TREventLogViewPage* page = Page();
    // Without the event-log page nothing is written and the result is empty.
    if (!page)
        return {};
    // One stamp names the file and, for HTML, goes into the report, so both agree.
    const std::string stamp = EventLog::THtmlReport::Stamp(std::chrono::system_clock::now());
    const QString target = ExportTarget(QString::fromStdString(stamp), suffix);
    std::string error;
    bool written = false;
    {
        TWaitCursor wait;
        // The report folder is created just before writing, since it may not exist yet.
        QDir().mkpath(ReportFolder());
        written = write(target, page->Rows(), stamp, error);
    }
    if (!written) {
        TMessageBoxes::Error(m_form, failureText(target, error));
        return {};
    }
    // The written file is opened only when a function is set; the path is returned either way.
    if (OpenDocument)
        OpenDocument(QUrl::fromLocalFile(target));
    return target;
}

QString TEventLogActions::ExportHtmlActionExecute()
{
    // The style sheet path is captured by reference; Export calls the writer before it returns,
    // while styleSheet still exists.
    const QString styleSheet =
        m_connection->DataFolder() + QLatin1Char('/') + QString::fromLatin1(EventLog::THtmlReport::kStyleSheet);
    return Export(
        QStringLiteral(".htm"),
        [&styleSheet](const QString& target, const std::vector<EventLog::TEventRow>& rows, const std::string& stamp,
                      std::string& error) {
            const std::string content = EventLog::THtmlReport::Build(rows, stamp);
            return EventLog::THtmlReport::Write(FsPath(target), content, FsPath(styleSheet), error);
        },
        [this](const QString& target, const std::string& error) {
            return tr("Не удалось записать отчёт %1:").arg(QDir::toNativeSeparators(target)) + QStringLiteral("\n")
                   + QString::fromStdString(error);
        });
}

QString TEventLogActions::ExportExcelActionExecute()
{
    return Export(
        QStringLiteral(".xlsx"),
        [](const QString& target, const std::vector<EventLog::TEventRow>& rows, const std::string&,
           std::string& error) { return EventLog::TXlsxReport::Write(FsPath(target), rows, error); },
        // The reason names the file and the cause after message 274.
        [](const QString&, const std::string& error) { return QString::fromStdString(error); });
}
