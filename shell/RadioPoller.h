#pragma once

#include <cstdint>

// What the wait dialog polls: one status operation of the radio network, chosen by
// the dialog's Tag (1..9). The connected device implements it; tests use a fake.
struct TRadioPollResult {
    bool Finished = false;
    uint8_t Status = 0;
    uint8_t SecondByte = 0;
    uint16_t Result16 = 0;
};

class IRadioPoller {
public:
    virtual ~IRadioPoller() = default;
    // parameter is the 16-bit operation parameter; operation 1 updates it in place.
    virtual TRadioPollResult Poll(int tag, uint16_t& parameter, uint8_t secondParameter) = 0;
};
