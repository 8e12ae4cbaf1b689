#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;

// "Регистрация РПД": the receiver a new transmitter is registered with and, when it is
// to be reached through a repeater of that receiver, the repeater.
class TTraRegFrm : public QDialog {
    Q_OBJECT
public:
    // A registered receiver as the dialog offers it: its number, whether it carries the
    // second flag, and the numbers of the repeaters attached to it.
    struct TReceiverChoice {
        int Number = 0;
        bool SecondFlag = false;
        std::vector<int> Repeaters;
    };

    explicit TTraRegFrm(QWidget* parent = nullptr);

    // Replaces the choices; both lists select their first item.
    void SetReceivers(std::vector<TReceiverChoice> receivers);
    // The number of the receiver chosen in `Rva` (0 when there is none).
    int ChosenReceiver() const;
    // The number of the repeater chosen in `Rtr`; 0 for "-" (directly to the receiver).
    int ChosenRepeater() const;

    QComboBox* Rva() const { return m_rva; }
    QComboBox* Rtr() const { return m_rtr; }

private:
    void FillRepeaters(int receiverIndex);

    QComboBox* m_rva = nullptr;
    QComboBox* m_rtr = nullptr;
    std::vector<TReceiverChoice> m_receivers;
};
