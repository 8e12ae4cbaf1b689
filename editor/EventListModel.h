#pragma once

#include "eventlog/EventRow.h"

#include <QAbstractTableModel>
#include <vector>

// The rows of the event list: number, code, date/time, event, range, detail and source.
class TEventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { NumberColumn, CodeColumn, DateTimeColumn, EventColumn, RangeColumn, DetailColumn, SourceColumn,
                   ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Numbers sort as numbers, texts without regard to case; equal rows keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void SetRows(std::vector<EventLog::TEventRow> rows);
    void Clear() { SetRows({}); }
    const std::vector<EventLog::TEventRow>& Rows() const { return m_rows; }
    QString Text(int row, int column) const;

    static QString Caption(int column);

private:
    std::vector<EventLog::TEventRow> m_rows;
};
