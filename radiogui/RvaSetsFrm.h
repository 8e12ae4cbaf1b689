#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// "Настройка РПУ": a receiver's channel-control time and frequency letter.
class TRvaSetsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TRvaSetsFrm(QWidget* parent = nullptr);

    // Shows what the receiver reported: the channel-control code (minutes; 4 and below
    // mean "none") and the letter (1-3; 0 leaves the letter unchosen).
    void Preset(int controlCode, int letter);
    // The value the receiver takes for the chosen time: 0 for "нет", else minutes.
    int ControlTimeValue() const;
    // The chosen letter 1-3, 0 while none is chosen.
    int Letter() const;

    QComboBox* ChCtrlTime() const { return m_time; }
    QComboBox* FreqLit() const { return m_letter; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void UpdateOk();

    QComboBox* m_time = nullptr;
    QComboBox* m_letter = nullptr;
    QPushButton* m_ok = nullptr;
};
