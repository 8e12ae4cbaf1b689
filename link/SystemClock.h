#pragma once
#include "link/Clock.h"

class TSystemClock : public TClock {
public:
    void Sleep(uint32_t ms) override;
    uint64_t NowMs() override;
    // One shared instance, the default clock of every device object.
    static TSystemClock& Instance();
};
