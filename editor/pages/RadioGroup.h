#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A group box of exclusive radio buttons whose selection is an item index (-1 none).
// The help pane asks the group, not the button, for its anchor, so a button taking the
// focus is reported as the group being entered.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& name, const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // Selects without emitting Clicked; an index outside the items clears the selection.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const;

signals:
    // The user chose an item.
    void Clicked(int index);
    // One of the buttons got the focus.
    void Entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* m_buttons;
};
