#include "cli/InterruptGuard.h"

namespace {
volatile std::sig_atomic_t gSignal = 0;

extern "C" void OnInterrupt(int signal)
{
    if (gSignal != 0) { // asked twice: the user wants out now
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignal = signal;
}

void Install(int signal, struct sigaction& previous)
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting for its answer on the terminal ends too.
    action.sa_flags = 0;
    sigaction(signal, &action, &previous);
}
} // namespace

TInterruptGuard::TInterruptGuard()
{
    Install(SIGINT, previousInt_);
    Install(SIGTERM, previousTerm_);
}

TInterruptGuard::~TInterruptGuard()
{
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool TInterruptGuard::Requested()
{
    return gSignal != 0;
}

int TInterruptGuard::Signal()
{
    return gSignal;
}
