#include "editor/pages/REventLogViewPage.h"

#include "editor/EventListModel.h"
#include "editor/EventTimelineChart.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The columns before the four text columns take this much of the list's width.
constexpr int kFixedColumnsWidth = 161;

} // namespace

TREventLogViewPage::TREventLogViewPage() : TSettingsPage(QStringLiteral("REventLogViewTS"))
{
    GroupBox()->setTitle(tr("Журнал событий"));
    m_model = new TEventListModel(this);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("EventLogView"));
    m_view->setModel(m_model);
    m_view->setShowGrid(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    // A thousand events read better one text line apiece; whole texts are in the tooltips.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView* header = m_view->horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    // The code column stays in the list for sorting and tools, practically hidden.
    m_view->setColumnWidth(TEventListModel::NumberColumn, kNumberWidth);
    m_view->setColumnWidth(TEventListModel::CodeColumn, 1);
    m_view->setColumnWidth(TEventListModel::DateTimeColumn, kTextWidth);
    for (int column = TEventListModel::EventColumn; column <= TEventListModel::SourceColumn; ++column)
        m_view->setColumnWidth(column, kTextWidth);
    connect(header, &QHeaderView::sectionClicked, this, &TREventLogViewPage::SortByColumn);
    m_view->installEventFilter(this);
    m_timeline = new TEventTimelineChart;
    // Every fill of the list, clearing included, resets the model.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_timeline->Refresh(m_model->Rows()); });
    connect(m_timeline, &TEventTimelineChart::IntervalClicked, this, &TREventLogViewPage::ShowInterval);
    Body()->addWidget(m_timeline);
    Body()->addWidget(m_view, 1);
}

void TREventLogViewPage::SetRows(std::vector<EventLog::TEventRow> rows)
{
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_model->SetRows(std::move(rows));
}

const std::vector<EventLog::TEventRow>& TREventLogViewPage::Rows() const
{
    return m_model->Rows();
}

void TREventLogViewPage::SortByColumn(int column)
{
    m_model->sort(column, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
}

void TREventLogViewPage::FitTextColumns()
{
    const int width = std::max(kTextWidth, (m_view->width() - kFixedColumnsWidth) / 4);
    for (int column = TEventListModel::EventColumn; column <= TEventListModel::SourceColumn; ++column)
        m_view->setColumnWidth(column, width);
    // The code column never grows past a narrow strip.
    if (m_view->columnWidth(TEventListModel::CodeColumn) > 100)
        m_view->setColumnWidth(TEventListModel::CodeColumn, 100);
}

void TREventLogViewPage::ShowInterval(int index)
{
    if (index < 0)
        return;
    std::vector<EventLog::TEventRow> inside = m_timeline->Timeline().RowsIn(static_cast<std::size_t>(index), Rows());
    if (!inside.empty())
        SetRows(std::move(inside));
}

bool TREventLogViewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        FitTextColumns();
    return TSettingsPage::eventFilter(watched, event);
}

void TREventLogViewPage::hideEvent(QHideEvent* event)
{
    // Leaving the page empties the list; a minimised window keeps it.
    if (!event->spontaneous())
        m_model->Clear();
    TSettingsPage::hideEvent(event);
}
