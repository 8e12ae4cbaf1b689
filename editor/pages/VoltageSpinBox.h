#pragma once

#include <QSpinBox>

// An up-down over tenths of a volt whose read-only edit shows "volts,tenths".
class TVoltageSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TVoltageSpinBox(const QString& name, int minimum, int maximum, QWidget* parent = nullptr);

    QString Text() const;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
};
