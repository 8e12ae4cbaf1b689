#pragma once
#include "link/Clock.h"

#include <vector>

// A clock whose Sleep only advances virtual time and records the waits asked for.
class TFakeClock : public TClock {
public:
    void Sleep(uint32_t ms) override
    {
        now_ += ms;
        totalSleptMs_ += ms;
        sleeps_.push_back(ms);
    }
    uint64_t NowMs() override { return now_; }

    uint64_t TotalSleptMs() const { return totalSleptMs_; }
    const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
    void Reset()
    {
        totalSleptMs_ = 0;
        sleeps_.clear();
    }

private:
    uint64_t now_ = 0;
    uint64_t totalSleptMs_ = 0;
    std::vector<uint32_t> sleeps_;
};
