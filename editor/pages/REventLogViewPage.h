#pragma once

#include "editor/SettingsPage.h"
#include "eventlog/EventRow.h"

#include <vector>

class QTableView;
class TEventListModel;
class TEventTimelineChart;

// The event-log page: the events of the last reading, opened file or query result in a
// read-only list (`EventLogView`) sorted by a click on a column header, under a timeline
// of the same events that follows every fill of the list.
class TREventLogViewPage : public TSettingsPage {
    Q_OBJECT
public:
    static constexpr int kNumberWidth = 34;
    static constexpr int kTextWidth = 105;

    TREventLogViewPage();

    QTableView* EventLogView() const { return m_view; }
    TEventListModel* Model() const { return m_model; }
    TEventTimelineChart* Timeline() const { return m_timeline; }
    void SetRows(std::vector<EventLog::TEventRow> rows);
    const std::vector<EventLog::TEventRow>& Rows() const;
    // Sorts as a click on the header of `column` does.
    void SortByColumn(int column);
    // The four text columns share what the number, code and date columns leave of the
    // list's width; run on every resize of the list.
    void FitTextColumns();
    // Leaves in the list only the events of the timeline's interval `index` (a click on
    // its bar); "show all" brings the others back.
    void ShowInterval(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTableView* m_view = nullptr;
    TEventListModel* m_model = nullptr;
    TEventTimelineChart* m_timeline = nullptr;
};
