#pragma once

#include <QListWidget>
#include <functional>

// A list of check boxes, optionally laid out in columns, with the popup every check
// list of the program offers: "Выбрать все", "Очистить все", "Инвертировать".
// Disabled items keep their state through all three.
class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    // Lays the items out top to bottom in `columns` columns (1 = a plain list).
    void SetColumns(int columns);
    QListWidgetItem* AddCheckItem(const QString& text, bool checked = false, bool enabled = true);
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    bool IsItemEnabled(int row) const;
    void SetItemEnabled(int row, bool enabled);

    // Makes the list exactly as tall as its items (short fixed lists need no scrolling).
    void FitHeightToItems();

    void CheckAll();
    void ClearAll();
    void InvertAll();

signals:
    // A check state changed by the user (click, key or popup); not emitted by SetChecked.
    void CheckChanged(int row);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyToEnabled(const std::function<bool(bool)>& newState);
    void UpdateGrid();

    int m_columns = 1;
    bool m_settingByCode = false;
};
