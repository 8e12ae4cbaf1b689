#pragma once
#include "radio/RadioPolling.h"

#include <cstdint>
#include <functional>

class TClock;
class TSarvoDevice;

struct TRadioRunOutcome {
    bool Started = false;
    bool Finished = false;
    uint8_t Status = 0;
    uint8_t SecondByte = 0;
    uint16_t Result16 = 0;
    uint16_t Parameter = 0; // the poll parameter after the last poll
    int Ticks = 0;          // seconds waited
    TRadioOutcome Outcome() const { return {Started, Finished, Status, SecondByte}; }
};

// Runs a radio operation without a window: sends its start command, then polls on
// every fifth one-second tick until a poll is answered or the tick budget is spent,
// exactly as the wait dialog does. Waits go through the injected clock.
class TRadioOperationRunner {
public:
    // Called after every tick with the ticks so far and the operation's budget.
    using TProgress = std::function<void(int tick, int maxTicks)>;

    static constexpr uint32_t kTickMs = 1000;
    static constexpr int kPollEveryTicks = 5;

    TRadioOperationRunner(TSarvoDevice& device, TClock& clock);
    void SetProgress(TProgress progress) { progress_ = std::move(progress); }
    // Length of a tick; a simulator, which counts polls rather than time, needs no real second.
    void SetTickMs(uint32_t tickMs) { tickMs_ = tickMs; }

    TRadioRunOutcome Run(const TRadioOperationRequest& request);
    // Only the wait, for an operation started elsewhere.
    TRadioRunOutcome Wait(int tag, int maxTicks, uint16_t parameter, uint8_t second = 0);

private:
    TSarvoDevice& device_;
    TClock& clock_;
    TProgress progress_;
    uint32_t tickMs_ = kTickMs;
};
