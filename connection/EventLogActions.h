#pragma once

#include "eventlog/EventRow.h"
#include "ui/WindowCommand.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class TConnectionControl;
class TREventLogViewPage;
class TZDevSettingsForm;
class TZMStoreReportForm;
namespace EventLog {
class TEventLogReader;
struct TEventQuery;
}

// The event-log work area: reading the panel's log (directly in its event-log reading
// state, or through the configuration memory), saving and opening readings (".rrpt"),
// the list of decoded events and its exports. Nothing that fails replaces the reading
// or the list shown before.
class TEventLogActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kDirectReading = 1;
    static constexpr int kConfigModeReading = 2;

    TEventLogActions(TZDevSettingsForm* form, TConnectionControl* connection);
    ~TEventLogActions() override;

    // Reads with the way the action's tag names (1 direct, anything else the
    // configuration mode); true when the list shows the new reading.
    bool ReadEventLogActionExecute();
    void FileSaveActionExecute();
    void FileOpenActionExecute();
    // Opens a reading; on failure the reading and list shown before stay.
    bool OpenFile(const QString& path);
    // A reading named on the command line: the event-log area opens and shows it.
    bool OpenCommandLineFile(const QString& path);
    void ShowAllActionExecute();
    // The filter dialog, then its query on the current-log table.
    void FilterActionExecute();
    TZMStoreReportForm* FilterForm();
    // Exports write into the report folder; the path written, or empty on failure.
    QString ExportHtmlActionExecute();
    QString ExportExcelActionExecute();

    // The reading shown, or null before the first one.
    const EventLog::TEventLogReader* Reader() const { return m_reader.get(); }
    TREventLogViewPage* Page() const;
    QString ReportFolder() const;

    // The event database (its table CurrentLog holds the events of the last reading).
    QString DatabasePath;
    // Opens a written report with the desktop's program for it (tests replace it).
    std::function<void(const QUrl&)> OpenDocument;
    // Shows the filter dialog; true when it closed with "Применить" (tests replace it).
    std::function<bool(TZMStoreReportForm&)> RunFilterDialog;

private:
    void CommandTriggered(TWindowCommand command);
    bool OpenPortForReading();
    bool ConnectForReading(bool direct, EventLog::TEventLogReader& reader);
    bool ReadInto(bool direct, EventLog::TEventLogReader& reader, std::string& error);
    void IdentifyFailed(const QString& cause);
    void FallBackToDemo(const QString& status);
    // Makes `reader` the one shown: fills the list and the current-log table.
    void Show(std::unique_ptr<EventLog::TEventLogReader> reader);
    void StoreCurrentLog(const std::vector<EventLog::TEventRow>& rows);
    // Replaces the list by the query's rows; a query without rows leaves it as it is.
    void ShowQueryResult(const EventLog::TEventQuery& query);
    void ShowDeviceLine(const EventLog::TEventLogReader& reader, const QString& fallback);
    void SetProgress(int position);
    QString ExportTarget(const QString& stamp, const QString& suffix) const;
    // Writes the listed rows as one report file into the report folder and opens it; the
    // path, or empty after a box naming the cause.
    using TReportWriter = std::function<bool(const QString& target, const std::vector<EventLog::TEventRow>& rows,
                                             const std::string& stamp, std::string& error)>;
    QString Export(const QString& suffix, const TReportWriter& write,
                   const std::function<QString(const QString& target, const std::string& error)>& failureText);
    QString Msg(int number) const;

    TZDevSettingsForm* m_form;
    TConnectionControl* m_connection;
    std::unique_ptr<EventLog::TEventLogReader> m_reader;
    TZMStoreReportForm* m_filterForm = nullptr;
};
