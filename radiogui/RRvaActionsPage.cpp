/*
 * Builds the four-row receiver list with four columns and a context menu whose actions the
 * radio-network actions connect and enable. Rows are addressed by receiver number, the row index
 * being number minus one; numbers without a row find no item, so the setters ignore them and Text
 * returns an empty string. Showing the page only emits LoadRequested.
 */
#include "radiogui/RRvaActionsPage.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

TRRvaActionsPage::TRRvaActionsPage() : TSettingsPage(QStringLiteral("RRvaActionsTS"))
{
    m_list = new QTreeWidget(GroupBox());
    // Opened from a link, not a tree node: the caption is the link's.
    GroupBox()->setTitle(tr("Действия с РПУ"));
    m_list->setObjectName(QStringLiteral("RvaActionsLV"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("РПУ"), tr("Статус"), tr("Время контроля канала"), tr("Частотная литера")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int number = 1; number <= kRows; ++number)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString()}));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    Body()->addWidget(m_list, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("RvaActionsPopupMenu"));
    m_register = m_menu->addAction(tr("Зарегистрировать"));
    m_settings = m_menu->addAction(tr("Настройка..."));
    m_delete = m_menu->addAction(tr("Удалить"));
    m_deleteAll = m_menu->addAction(tr("Удалить все"));
    m_menu->addSeparator();
    m_refresh = m_menu->addAction(tr("Обновить"));
    connect(m_list, &QWidget::customContextMenuRequested, this, &TRRvaActionsPage::OpenPopup);
}

void TRRvaActionsPage::PageLoad(TPageContext&)
{
    // The radio-network actions read the network and fill the rows in reply.
    emit LoadRequested();
}

void TRRvaActionsPage::OpenPopup(const QPoint& position)
{
    // A right click has selected the row under it already; the keyboard's menu key
    // works on the current row.
    m_menu->popup(m_list->viewport()->mapToGlobal(position));
}

int TRRvaActionsPage::SelectedNumber() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    // A current row that is no longer selected counts as no selection; row index 2 gives number 3.
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) + 1 : 0;
}

void TRRvaActionsPage::SelectNumber(int number)
{
    // Number 0 or 5 finds no row, so nothing changes.
    if (QTreeWidgetItem* item = m_list->topLevelItem(number - 1)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TRRvaActionsPage::SetRow(int number, const QString& caption, const QString& status)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(number - 1)) {
        // Columns follow the header labels in the order of TColumn.
        item->setText(ColumnReceiver, caption);
        item->setText(ColumnStatus, status);
    }
}

void TRRvaActionsPage::SetSettings(int number, const QString& controlTime, const QString& letter)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(number - 1)) {
        item->setText(ColumnControlTime, controlTime);
        item->setText(ColumnLetter, letter);
    }
}

QString TRRvaActionsPage::Text(int number, int column) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(number - 1);
    return item ? item->text(column) : QString();
}
