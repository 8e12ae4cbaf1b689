/*
 * Provides a list of checkable items in which m_settingByCode mutes CheckChanged while code sets
 * states, so only user changes are signalled. Columns come from a wrapping top-to-bottom flow
 * whose grid is recomputed on resize and on each added item. The popup's three bulk actions all go
 * through ApplyToEnabled, which skips disabled items and does nothing while the whole list is
 * disabled.
 */
#include "editor/CheckListBox.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_settingByCode)
            emit CheckChanged(row(item));
    });
}

void TCheckListBox::SetColumns(int columns)
{
    // Zero or a negative count becomes a single column.
    m_columns = std::max(1, columns);
    if (m_columns > 1) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
    }
    UpdateGrid();
}

QListWidgetItem* TCheckListBox::AddCheckItem(const QString& text, bool checked, bool enabled)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | (enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags));
    // The flag covers both setting the state and inserting the item, so building the list emits no
    // CheckChanged.
    m_settingByCode = true;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    addItem(item);
    m_settingByCode = false;
    UpdateGrid();
    return item;
}

bool TCheckListBox::IsChecked(int row) const
{
    const QListWidgetItem* it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int row, bool checked)
{
    if (QListWidgetItem* it = item(row)) {
        m_settingByCode = true;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_settingByCode = false;
    }
}

bool TCheckListBox::IsItemEnabled(int row) const
{
    const QListWidgetItem* it = item(row);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

void TCheckListBox::SetItemEnabled(int row, bool enabled)
{
    if (QListWidgetItem* it = item(row))
        it->setFlags(enabled ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
}

void TCheckListBox::ApplyToEnabled(const std::function<bool(bool)>& newState)
{
    // A disabled list ignores the bulk actions even if they are called directly.
    if (!isEnabled())
        return;
    for (int i = 0; i < count(); ++i) {
        if (!IsItemEnabled(i))
            continue;
        const bool next = newState(IsChecked(i));
        // Only items whose state actually changes are touched, and the flag is not set, so each
        // changed item emits one CheckChanged.
        if (next != IsChecked(i))
            item(i)->setCheckState(next ? Qt::Checked : Qt::Unchecked); // emits CheckChanged
    }
}

void TCheckListBox::CheckAll()
{
    ApplyToEnabled([](bool) { return true; });
}

void TCheckListBox::ClearAll()
{
    ApplyToEnabled([](bool) { return false; });
}

void TCheckListBox::InvertAll()
{
    ApplyToEnabled([](bool checked) { return !checked; });
}

void TCheckListBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("CheckListPopup"));
    menu.addAction(QCoreApplication::translate("TCheckListBox", "Выбрать все"), this, &TCheckListBox::CheckAll);
    menu.addAction(QCoreApplication::translate("TCheckListBox", "Очистить все"), this, &TCheckListBox::ClearAll);
    menu.addAction(QCoreApplication::translate("TCheckListBox", "Инвертировать"), this, &TCheckListBox::InvertAll);
    // Disabled together with the list, so its actions cannot be chosen then.
    menu.setEnabled(isEnabled());
    menu.exec(event->globalPos());
}

void TCheckListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    UpdateGrid();
}

void TCheckListBox::UpdateGrid()
{
    // With one column or no items the grid is cleared, and items take their natural size.
    if (m_columns <= 1 || count() == 0) {
        setGridSize(QSize());
        return;
    }
    // Columns of equal width; items flow down and wrap into the next column.
    const int width = std::max(40, (viewport()->width() - 4) / m_columns);
    const int rows = (count() + m_columns - 1) / m_columns;
    const int height = std::max(fontMetrics().height() + 6, (viewport()->height() - 4) / std::max(1, rows));
    setGridSize(QSize(width, std::min(height, fontMetrics().height() + 8)));
}

void TCheckListBox::FitHeightToItems()
{
    // Row height comes from the first item's hint but is at least the font height plus 4. An empty
    // list is still sized for one row.
    const int row = count() > 0 ? std::max(sizeHintForRow(0), fontMetrics().height() + 4) : fontMetrics().height() + 4;
    setFixedHeight(row * std::max(1, count()) + 2 * frameWidth() + 2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
