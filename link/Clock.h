#pragma once
#include <cstdint>

// Time source for the fixed waits that pace the devices. Production code uses
// TSystemClock; tests use TFakeClock so protocol waits cost no real time.
class TClock {
public:
    virtual ~TClock() = default;
    virtual void Sleep(uint32_t ms) = 0;
    virtual uint64_t NowMs() = 0;
};
