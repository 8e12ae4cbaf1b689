/*
 * Draws the shown events as a stacked bar chart, with one bar per timeline interval and one
 * coloured segment per event kind. Refresh rebuilds an EventLog timeline from the rows and the
 * current year and removes the old series and axes. It then builds one bar set per kind, a
 * category axis of interval labels and a whole-number count axis. A click on any segment of a bar
 * is passed on as IntervalClicked with that bar's interval index. Total, IntervalCount and
 * IntervalLabels read back the drawn series and the stored timeline.
 */
#include "editor/EventTimelineChart.h"

#include "eventlog/EventDateTime.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace {

constexpr int kChartHeight = 190;
// Beyond this many bars the labels turn so that they stay readable.
constexpr int kUprightLabels = 8;

// Gives each event kind a fixed colour; a kind value outside the switch is drawn gray.
QColor KindColor(EventLog::TEventKind kind)
{
    switch (kind) {
    case EventLog::TEventKind::Alarm: return QColor(0xD3, 0x2F, 0x2F);
    case EventLog::TEventKind::Trouble: return QColor(0xF5, 0x9E, 0x0B);
    case EventLog::TEventKind::Arming: return QColor(0x2E, 0x7D, 0x32);
    case EventLog::TEventKind::Service: return QColor(0x78, 0x90, 0x9C);
    }
    return Qt::gray;
}

} // namespace

TEventTimelineChart::TEventTimelineChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("EventTimelineChart"));
    setRenderHint(QPainter::Antialiasing);
    setFixedHeight(kChartHeight);
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->setMargins(QMargins(2, 2, 2, 2));
    // The legend above the bars leaves them the page's whole width.
    chart()->legend()->setAlignment(Qt::AlignTop);
    // The legend gets a font 85% of the widget's size, and both axes reuse it for their labels.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    chart()->legend()->setFont(small);
    // An empty Refresh here means m_series is set once the constructor returns, which Total relies
    // on because it reads m_series without a null check.
    Refresh({});
}

void TEventTimelineChart::Refresh(const std::vector<EventLog::TEventRow>& rows)
{
    m_timeline = EventLog::TEventTimeline(rows, EventLog::TEventDateTime::CurrentYear());
    QChart* target = chart();
    // m_series now refers to a deleted series until a new one is assigned below.
    target->removeAllSeries(); // deletes the series
    // Removing an axis hands it back to us rather than deleting it.
    for (QAbstractAxis* axis : target->axes()) {
        target->removeAxis(axis);
        delete axis;
    }

    m_series = new QStackedBarSeries;
    QStringList labels;
    for (const EventLog::TTimelineInterval& interval : m_timeline.Intervals())
        labels << QString::fromStdString(interval.Label);
    // The tallest stacked bar, which is the sum of all kinds in one interval, sets the top of the
    // count axis.
    int highest = 0;
    for (const EventLog::TTimelineInterval& interval : m_timeline.Intervals())
        highest = std::max(highest, interval.Total());
    // Each set holds one value per interval, in the same order as the labels, taken from Counts at
    // the kind's numeric value.
    for (EventLog::TEventKind kind : EventLog::kEventKinds) {
        auto* set = new QBarSet(QString::fromUtf8(EventLog::EventKindCaption(kind).data(),
                                                  static_cast<qsizetype>(EventLog::EventKindCaption(kind).size())));
        set->setColor(KindColor(kind));
        for (const EventLog::TTimelineInterval& interval : m_timeline.Intervals())
            *set << interval.Counts[static_cast<std::size_t>(kind)];
        m_series->append(set);
    }
    // The clicked bar index is the interval index because categories were appended in Intervals
    // order. The bar set is ignored, so a click on any kind's segment names the same interval.
    connect(m_series, &QStackedBarSeries::clicked, this, [this](int index, QBarSet*) { emit IntervalClicked(index); });
    target->addSeries(m_series);

    auto* timeAxis = new QBarCategoryAxis;
    timeAxis->append(labels);
    // For example, 8 labels stay upright, while 9 labels are turned to vertical.
    timeAxis->setLabelsAngle(labels.size() > kUprightLabels ? -90 : 0);
    timeAxis->setLabelsFont(chart()->legend()->font());
    target->addAxis(timeAxis, Qt::AlignBottom);
    m_series->attachAxis(timeAxis);
    auto* countAxis = new QValueAxis;
    countAxis->setLabelFormat(QStringLiteral("%d"));
    // The upper bound is at least 1, so an empty chart still has a nonzero span.
    countAxis->setRange(0, std::max(1, highest));
    // The tick count is highest+1, clamped to 2..5. For example, 0 gives 2 ticks (0 and 1), 3
    // gives 4 ticks at whole steps, and 10 or more gives 5 ticks.
    countAxis->setTickCount(std::min(5, std::max(2, highest + 1)));
    countAxis->setLabelsFont(chart()->legend()->font());
    target->addAxis(countAxis, Qt::AlignLeft);
    m_series->attachAxis(countAxis);
}

// Each set's sum is added to the total, so the result counts what is drawn rather than the rows
// passed in.
int TEventTimelineChart::Total() const
{
    double total = 0;
    for (const QBarSet* set : m_series->barSets())
        total += set->sum();
    // Bar values are whole counts, so the cast loses nothing.
    return static_cast<int>(total);
}

int TEventTimelineChart::IntervalCount() const
{
    return static_cast<int>(m_timeline.Intervals().size());
}

QStringList TEventTimelineChart::IntervalLabels() const
{
    QStringList labels;
    for (const EventLog::TTimelineInterval& interval : m_timeline.Intervals())
        labels << QString::fromStdString(interval.Label);
    return labels;
}
