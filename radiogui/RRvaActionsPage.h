#pragma once

#include "editor/SettingsPage.h"

class QAction;
class QMenu;
class QTreeWidget;

// The receivers of the radio network (`RvaActionsLV`, one row per receiver number 1-4)
// and what can be done with them (`RvaActionsPopupMenu`). The page only shows; the
// radio-network actions fill it and run its menu.
class TRRvaActionsPage : public TSettingsPage {
    Q_OBJECT
public:
    static constexpr int kRows = 4;
    enum TColumn { ColumnReceiver, ColumnStatus, ColumnControlTime, ColumnLetter };

    TRRvaActionsPage();

    bool HasLoad() const override { return true; }
    // Showing the page reads the network from the device.
    void PageLoad(TPageContext& context) override;

    QTreeWidget* RvaActionsLV() const { return m_list; }
    QMenu* RvaActionsPopupMenu() const { return m_menu; }
    QAction* RegisterItem() const { return m_register; }
    QAction* SettingsItem() const { return m_settings; }
    QAction* DeleteItem() const { return m_delete; }
    QAction* DeleteAllItem() const { return m_deleteAll; }
    QAction* RefreshItem() const { return m_refresh; }

    // The receiver number of the selected row (1-4), 0 without a selection.
    int SelectedNumber() const;
    void SelectNumber(int number);
    void SetRow(int number, const QString& caption, const QString& status);
    void SetSettings(int number, const QString& controlTime, const QString& letter);
    QString Text(int number, int column) const;

signals:
    void LoadRequested();

private:
    void OpenPopup(const QPoint& position);

    QTreeWidget* m_list = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_register = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_deleteAll = nullptr;
    QAction* m_refresh = nullptr;
};
