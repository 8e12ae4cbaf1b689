#pragma once

#include "shell/RadioPoller.h"

class TDeviceConnection;

// The wait dialog's polls on the session's device: each tick that polls sends the
// status command of the dialog's operation. Nothing is sent once the device is gone.
class TConnectionRadioPoller : public IRadioPoller {
public:
    explicit TConnectionRadioPoller(TDeviceConnection& connection) : m_connection(connection) {}

    TRadioPollResult Poll(int tag, uint16_t& parameter, uint8_t secondParameter) override;
    bool Reachable() const override;

private:
    TDeviceConnection& m_connection;
};
