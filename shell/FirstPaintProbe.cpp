/*
 * Only when the variable is set, watches the window for its first paint event. It then detaches
 * and queues a zero-delay callback that writes the marker line, flushes stdout and ends the event
 * loop with code 0.
 */
#include "shell/FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class TFirstPaintProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The children paint in the same pass; report once the whole pass is done.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("first paint\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        // Returning false lets the paint reach the window.
        return false;
    }
};

} // namespace

void InstallFirstPaintProbe(QWidget* window)
{
    if (qEnvironmentVariableIsEmpty("KELMO_EXIT_AFTER_FIRST_PAINT"))
        return;
    window->installEventFilter(new TFirstPaintProbe(window));
}
