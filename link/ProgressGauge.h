#pragma once
#include <functional>

// The progress bar a long transfer drives. Both callbacks are optional; a gauge with
// neither is "not bound".
struct TProgressGauge {
    std::function<void(int maximum)> SetMaximum; // also resets the position to 0
    std::function<void()> Step;

    bool IsBound() const { return static_cast<bool>(SetMaximum) || static_cast<bool>(Step); }
    void Maximum(int maximum) const
    {
        if (SetMaximum)
            SetMaximum(maximum);
    }
    void Advance() const
    {
        if (Step)
            Step();
    }
};
