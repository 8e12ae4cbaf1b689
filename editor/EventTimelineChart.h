#pragma once

#include "eventlog/EventRow.h"
#include "eventlog/EventTimeline.h"

#include <QChartView>
#include <vector>

class QStackedBarSeries;

// The timeline above the event list: the shown events per day (per hour when they span
// at most two days), stacked by kind. A click on a bar names its interval.
class TEventTimelineChart : public QChartView {
    Q_OBJECT
public:
    explicit TEventTimelineChart(QWidget* parent = nullptr);

    // Redraws the chart for `rows`, the events the list shows.
    void Refresh(const std::vector<EventLog::TEventRow>& rows);
    const EventLog::TEventTimeline& Timeline() const { return m_timeline; }
    // The events the bars add up to, read back from the drawn bars.
    int Total() const;
    int IntervalCount() const;
    QStringList IntervalLabels() const;

signals:
    void IntervalClicked(int index);

private:
    EventLog::TEventTimeline m_timeline;
    QStackedBarSeries* m_series = nullptr;
};
