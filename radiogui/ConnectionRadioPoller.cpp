/*
 * Polls the dialog's radio operation on the session's device inside one exchange per poll; while
 * disconnected it sends nothing, returns a default result, and Reachable reports false.
 */
#include "radiogui/ConnectionRadioPoller.h"

#include "radio/RadioPolling.h"
#include "session/DeviceConnection.h"

TRadioPollResult TConnectionRadioPoller::Poll(int tag, uint16_t& parameter, uint8_t secondParameter)
{
    if (!m_connection.IsConnected())
        return {};
    TDeviceConnection::TExchange exchange(m_connection);
    return PollRadioOperation(m_connection.Device(), tag, parameter, secondParameter);
}

bool TConnectionRadioPoller::Reachable() const
{
    return m_connection.IsConnected();
}
