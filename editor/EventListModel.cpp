/*
 * Exposes a vector of event rows as a flat table model, with no child rows. The display and
 * tooltip roles give the same text for each cell. Sorting calls TEventList::Sort and reverses the
 * result for descending order. SetRows replaces every row under a model reset.
 */
#include "editor/EventListModel.h"

#include "eventlog/EventList.h"

#include <algorithm>

int TEventListModel::rowCount(const QModelIndex& parent) const
{
    // Any valid parent has no rows, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TEventListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TEventListModel::Caption(int column)
{
    switch (column) {
    case NumberColumn: return QStringLiteral("№");
    case CodeColumn: return QStringLiteral("EventID");
    case DateTimeColumn: return tr("Дата/Время");
    case EventColumn: return tr("Событие");
    case RangeColumn: return tr("Область действия");
    case DetailColumn: return tr("Детализация события");
    case SourceColumn: return tr("Источник события");
    default: return {};
    }
}

QString TEventListModel::Text(int row, int column) const
{
    // A row outside the vector gives an empty string instead of reading past its end.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    const EventLog::TEventRow& r = m_rows[static_cast<size_t>(row)];
    switch (column) {
    case NumberColumn: return QString::number(r.Number);
    case CodeColumn: return QString::fromStdString(r.CodeText());
    case DateTimeColumn: return QString::fromStdString(r.DateTimeText());
    case EventColumn: return QString::fromStdString(r.Event);
    case RangeColumn: return QString::fromStdString(r.Range);
    case DetailColumn: return QString::fromStdString(r.Detail);
    case SourceColumn: return QString::fromStdString(r.Source);
    default: return {};
    }
}

QVariant TEventListModel::data(const QModelIndex& index, int role) const
{
    // Other roles get an invalid QVariant, so views use their defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return Text(index.row(), index.column());
}

QVariant TEventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Caption(section);
}

void TEventListModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the model, such as a negative one, leaves the order unchanged.
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged();
    EventLog::TEventList::Sort(m_rows, column);
    // Descending order is the ascending result reversed, so rows that compare equal also appear in
    // reverse order.
    if (order == Qt::DescendingOrder)
        std::reverse(m_rows.begin(), m_rows.end());
    emit layoutChanged();
}

void TEventListModel::SetRows(std::vector<EventLog::TEventRow> rows)
{
    // A reset is used rather than row inserts because the whole vector is replaced at once.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
