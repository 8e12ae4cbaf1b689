#pragma once

#include "radio/RadioPolling.h"

#include <cstdint>

// What the wait dialog polls: one status operation of the radio network, chosen by
// the dialog's Tag (1..9). The connected device implements it (PollRadioOperation);
// tests use a fake.

class IRadioPoller {
public:
    virtual ~IRadioPoller() = default;
    // parameter is the 16-bit operation parameter; operation 1 updates it in place.
    virtual TRadioPollResult Poll(int tag, uint16_t& parameter, uint8_t secondParameter) = 0;
    // False once the device is gone: nothing is left to wait for.
    virtual bool Reachable() const { return true; }
};

// The connected device as the wait dialog's poller.
class TDeviceRadioPoller : public IRadioPoller {
public:
    explicit TDeviceRadioPoller(TSarvoDevice& device) : device_(device) {}
    TRadioPollResult Poll(int tag, uint16_t& parameter, uint8_t secondParameter) override
    {
        return PollRadioOperation(device_, tag, parameter, secondParameter);
    }

private:
    TSarvoDevice& device_;
};
