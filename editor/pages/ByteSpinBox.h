#pragma once

#include <QSpinBox>

class QLabel;
class QLayout;
class QLineEdit;

// An up-down with its edit: the spin box carries the up-down's name and its text field
// the edit's, so both names of the pair can be found. An emptied edit means 0.
class TByteSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TByteSpinBox(const QString& upDownName, const QString& editName, int minimum, int maximum,
                 QWidget* parent = nullptr);

    QLineEdit* Edit() const { return lineEdit(); }
    // A column of `caption` over this up-down, the caption naming it (its buddy), for an
    // up-down that sits apart from the control it belongs to.
    QLayout* UnderCaption(QLabel* caption);

    void fixup(QString& input) const override;
};
