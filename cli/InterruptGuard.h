#pragma once
#include <csignal>

// While alive, SIGINT and SIGTERM do not kill kelmo outright: they ask the running device
// exchange to stop between packets, so the device is released and no output file is
// touched. A second signal ends the program at once, as usual.
class TInterruptGuard {
public:
    TInterruptGuard();
    ~TInterruptGuard();
    TInterruptGuard(const TInterruptGuard&) = delete;
    TInterruptGuard& operator=(const TInterruptGuard&) = delete;

    static bool Requested();
    // The signal that asked, 0 when none did.
    static int Signal();

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};
