#pragma once

#include "shell/RadioPoller.h"

class TDeviceConnection;

// The wait dialog's polls on the connected device: each tick that polls sends the
// status command of the dialog's operation. Nothing is sent once the device is gone.
class TDeviceRadioPoller : public IRadioPoller {
public:
    explicit TDeviceRadioPoller(TDeviceConnection& connection) : m_connection(connection) {}

    TRadioPollResult Poll(int tag, uint16_t& parameter, uint8_t secondParameter) override;

private:
    TDeviceConnection& m_connection;
};
