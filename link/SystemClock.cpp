/*
 * Implements the clock with the standard library: Sleep blocks the calling thread, and NowMs reads
 * the monotonic steady clock in milliseconds.
 */
#include "link/SystemClock.h"

#include <chrono>
#include <thread>

void TSystemClock::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t TSystemClock::NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TSystemClock& TSystemClock::Instance()
{
    static TSystemClock clock;
    return clock;
}
