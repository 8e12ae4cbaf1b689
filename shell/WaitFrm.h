#pragma once

#include "shell/RadioPoller.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// "Пожалуйста, подождите...": polls a radio-network operation every fifth tick of a
// one-second timer until it reports success or the tick budget runs out.
class TWaitFrm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitFrm(QWidget* parent = nullptr);

    // Filled by the caller before showing.
    IRadioPoller* Device = nullptr;
    int Tag = 0;
    int MaxTicks = 45;
    uint16_t Parameter = 0;
    uint8_t SecondParameter = 0;
    QLabel* MsgText = nullptr;

    // Results, read by the caller afterwards.
    bool Finished = false;
    uint8_t Status = 0;
    uint8_t SecondByte = 0;
    uint16_t Result16 = 0;

    int Ticks() const { return m_counter; }
    QTimer* Timer() const { return m_timer; }

    // The timer's handler; tests call it directly instead of waiting a second.
    void TimerTimer();
    // What showing the dialog does: counter and progress to zero, timer on.
    void Start();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void PollDevice();

    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
    int m_counter = 0;
};
