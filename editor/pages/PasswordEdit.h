#pragma once

#include <QLineEdit>

// A password edit that takes the digits 1 to 9 only (the "0" key is refused) up to
// `maxLength`, shows `hint` while empty, and reports the user leaving it.
class TPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    TPasswordEdit(const QString& name, int maxLength, const QString& hint, QWidget* parent = nullptr);

    // Moves the focus back after a refused text without reporting the focus leaving
    // whichever control had it meanwhile.
    void TakeFocusBack();
    static bool TakingFocusBack();

signals:
    // The focus left for another control of the window (not for another window or a popup).
    void Left(TPasswordEdit* edit);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
