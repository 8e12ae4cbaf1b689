/*
 * Sends one status poll of the dialog's operation inside an exchange on the connection; while
 * disconnected it returns a default result without sending.
 */
#include "radiogui/DeviceRadioPoller.h"

#include "radio/RadioPolling.h"
#include "session/DeviceConnection.h"

TRadioPollResult TDeviceRadioPoller::Poll(int tag, uint16_t& parameter, uint8_t secondParameter)
{
    if (!m_connection.IsConnected())
        return {};
    TDeviceConnection::TExchange exchange(m_connection);
    return PollRadioOperation(m_connection.Device(), tag, parameter, secondParameter);
}
