/*
 * Runs a wait dialog on a one-second timer. Each tick advances a counter and a progress bar, and
 * every fifth tick asks the poller. The dialog closes Accepted when a poll reports finished, or
 * Rejected once the tick budget is spent or the poller is unreachable.
 */
#include "shell/WaitFrm.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPollEveryTicks = 5;
}

TWaitFrm::TWaitFrm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitFrm"));
    setWindowTitle(tr("Пожалуйста, подождите..."));
    auto* layout = new QVBoxLayout(this);
    MsgText = new QLabel(this);
    MsgText->setObjectName(QStringLiteral("MsgText"));
    MsgText->setWordWrap(true);
    layout->addWidget(MsgText);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TWaitFrm::TimerTimer);
    setMinimumWidth(320);
}

void TWaitFrm::Start()
{
    m_counter = 0;
    Finished = false;
    // With the default 45 ticks the range is 0..47; tick 46 brings the bar to 46 and tick 47
    // rejects.
    m_progress->setRange(0, MaxTicks + 2);
    m_progress->setValue(0);
    m_timer->start();
}

void TWaitFrm::showEvent(QShowEvent* event)
{
    Start();
    QDialog::showEvent(event);
}

void TWaitFrm::TimerTimer()
{
    // Stopped on entry and restarted only at the end, so a slow poll cannot pile up ticks and
    // every early return leaves it stopped.
    m_timer->stop();
    if (m_counter > MaxTicks || (Device && !Device->Reachable())) {
        done(QDialog::Rejected);
        return;
    }
    ++m_counter;
    m_progress->setValue(m_progress->value() + 1 > m_progress->maximum() ? 0 : m_progress->value() + 1);
    if (m_counter % kPollEveryTicks == 0) {
        PollDevice();
        if (Finished) {
            done(QDialog::Accepted);
            return;
        }
    }
    m_timer->start();
}

void TWaitFrm::PollDevice()
{
    if (!Device) {
        // Without a poller nothing ever finishes, so the dialog can only end by running out of
        // ticks.
        Finished = false;
        return;
    }
    const TRadioPollResult r = Device->Poll(Tag, Parameter, SecondParameter);
    Finished = r.Finished;
    Status = r.Status;
    SecondByte = r.SecondByte;
    Result16 = r.Result16;
}

void TWaitFrm::done(int result)
{
    m_timer->stop();
    QDialog::done(result);
}
