/*
 * Builds the device list with one row per device number 5-196 and a context menu whose actions,
 * including a sub-menu rebuilt on each load, the radio-network actions connect and enable. Every
 * lookup takes the row index as the device number minus kFirstNumber, so numbers outside 5-196
 * find no row and are ignored. The constructor creates no rows; InitialisePage does.
 */
#include "radiogui/RTraActionsPage.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

TRTraActionsPage::TRTraActionsPage() : TSettingsPage(QStringLiteral("RTraActionsTS"))
{
    m_list = new QTreeWidget(GroupBox());
    // Opened from a link, not a tree node: the caption is the link's.
    GroupBox()->setTitle(tr("Действия с РПД"));
    m_list->setObjectName(QStringLiteral("TraActionsLV"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("№"), tr("Тип"), tr("Состояние"), tr("Владелец")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Long type names give way before the owner goes out of sight.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(ColumnType, QHeaderView::Stretch);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    Body()->addWidget(m_list, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("TraActionsPopupMenu"));
    m_register = m_menu->addAction(tr("Зарегистрировать..."));
    m_delete = m_menu->addAction(tr("Удалить"));
    m_deleteAllFrom = m_menu->addMenu(tr("Удалить все из"));
    m_deleteAllFrom->setObjectName(QStringLiteral("DeleteAllFromMenu"));
    m_menu->addSeparator();
    m_test = m_menu->addAction(tr("Тест РПД"));
    m_repeaterMode = m_menu->addAction(tr("Режим МРО"));
    m_keyFob = m_menu->addAction(tr("Зарегистрировать РПДК как ключ ТМ"));
    m_menu->addSeparator();
    m_refresh = m_menu->addAction(tr("Обновить"));
    connect(m_list, &QWidget::customContextMenuRequested, this, &TRTraActionsPage::OpenPopup);
}

void TRTraActionsPage::InitialisePage()
{
    // Rows are rebuilt only when their count is not 192, so repeated calls keep the rows and the
    // selection.
    if (m_list->topLevelItemCount() == kRows)
        return;
    m_list->clear();
    for (int row = 0; row < kRows; ++row)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(kFirstNumber + row)}));
}

void TRTraActionsPage::PageLoad(TPageContext&)
{
    // The radio-network actions read the network and fill the rows in reply.
    emit LoadRequested();
}

void TRTraActionsPage::OpenPopup(const QPoint& position)
{
    // A right click has selected the row under it already; the keyboard's menu key
    // works on the current row.
    m_menu->popup(m_list->viewport()->mapToGlobal(position));
}

int TRTraActionsPage::SelectedNumber() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    // A current row that is no longer selected gives 0; row index 3 gives device 8.
    return item && item->isSelected() ? kFirstNumber + m_list->indexOfTopLevelItem(item) : 0;
}

void TRTraActionsPage::SelectNumber(int number)
{
    // Number 4 maps to index -1, which finds no row.
    if (QTreeWidgetItem* item = m_list->topLevelItem(number - kFirstNumber)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TRTraActionsPage::ClearRows()
{
    // The number column stays, so row captions survive a reload.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        for (int column : {ColumnType, ColumnState, ColumnOwner})
            item->setText(column, QString());
    }
}

void TRTraActionsPage::SetRow(int number, const QString& type, const QString& owner)
{
    // The state column is left as it is.
    if (QTreeWidgetItem* item = m_list->topLevelItem(number - kFirstNumber)) {
        item->setText(ColumnType, type);
        item->setText(ColumnOwner, owner);
    }
}

QString TRTraActionsPage::Text(int number, int column) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(number - kFirstNumber);
    return item ? item->text(column) : QString();
}

void TRTraActionsPage::SetDeleteAllFrom(const QList<QPair<QString, int>>& receivers)
{
    // Clearing deletes the previous load's sub-items, which the sub-menu owns.
    m_deleteAllFrom->clear();
    for (const auto& [caption, number] : receivers) {
        QAction* item = m_deleteAllFrom->addAction(caption);
        item->setData(number);
        // The init-capture copies the bound number, so each sub-item emits its own receiver.
        connect(item, &QAction::triggered, this, [this, number = number] { emit DeleteAllFromRequested(number); });
    }
}
