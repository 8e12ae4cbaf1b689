#pragma once

#include "editor/SettingsPage.h"

class QAction;
class QMenu;
class QTreeWidget;

// The radio devices 5-196 (`TraActionsLV`, one row per device number) and what can be
// done with them (`TraActionsPopupMenu` with its "Удалить все из" sub-menu, one item
// per registered receiver). The page only shows; the radio-network actions fill it and
// run its menu.
class TRTraActionsPage : public TSettingsPage {
    Q_OBJECT
public:
    static constexpr int kFirstNumber = 5;
    static constexpr int kRows = 192;
    enum TColumn { ColumnNumber, ColumnType, ColumnState, ColumnOwner };

    TRTraActionsPage();

    bool HasLoad() const override { return true; }
    // Showing the page reads the network from the device.
    void PageLoad(TPageContext& context) override;
    // The 192 rows captioned with their device numbers.
    void InitialisePage() override;

    QTreeWidget* TraActionsLV() const { return m_list; }
    QMenu* TraActionsPopupMenu() const { return m_menu; }
    QMenu* DeleteAllFromMenu() const { return m_deleteAllFrom; }
    QAction* RegisterItem() const { return m_register; }
    QAction* DeleteItem() const { return m_delete; }
    QAction* TestItem() const { return m_test; }
    QAction* RepeaterModeItem() const { return m_repeaterMode; }
    QAction* KeyFobItem() const { return m_keyFob; }
    QAction* RefreshItem() const { return m_refresh; }

    // The device number of the selected row (5-196), 0 without a selection.
    int SelectedNumber() const;
    void SelectNumber(int number);
    // Empties the type, state and owner of every row.
    void ClearRows();
    void SetRow(int number, const QString& type, const QString& owner);
    QString Text(int number, int column) const;
    // One sub-item per receiver: its caption and number.
    void SetDeleteAllFrom(const QList<QPair<QString, int>>& receivers);

signals:
    void LoadRequested();
    // A sub-item of "Удалить все из" was chosen.
    void DeleteAllFromRequested(int receiver);

private:
    void OpenPopup(const QPoint& position);

    QTreeWidget* m_list = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_deleteAllFrom = nullptr;
    QAction* m_register = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_test = nullptr;
    QAction* m_repeaterMode = nullptr;
    QAction* m_keyFob = nullptr;
    QAction* m_refresh = nullptr;
};
