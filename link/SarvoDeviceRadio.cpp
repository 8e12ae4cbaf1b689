// Radio-network commands of TSarvoDevice: every command, start or poll, is one extended
// frame on the radio-network link answered by one reply packet.
#include "link/SarvoDevice.h"

#include "link/Crc16.h"

#include <algorithm>

namespace {
// Command codes of the two command families; each call puts a sub-command first in its payload.
constexpr uint8_t kReceivers = 0xA0;
constexpr uint8_t kTransmitters = 0xA1;
constexpr uint32_t kUsbPacket = 64;

// Builds a payload from the sub-command byte followed by the given bytes in order; Payload(0x08)
// is just {0x08}.
std::vector<uint8_t> Payload(uint8_t subCommand, std::initializer_list<uint8_t> bytes = {})
{
    std::vector<uint8_t> payload{subCommand};
    for (uint8_t byte : bytes)
        payload.push_back(byte);
    return payload;
}
// Split a 16-bit argument low byte first: 0x0203 becomes 0x03, 0x02.
uint8_t Lo(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t Hi(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
} // namespace

// Sends one extended frame to address 0 with the Modbus CRC start value, waits 20 ms and reads one
// reply packet. The reply must open with 0xAA and end in a CRC-16 Modbus of the bytes before its
// last two. A start whose status byte 3 is 0 is marked kRefused yet still returns true, and every
// accepted reply is acknowledged.
bool TSarvoDevice::RadioExchange(uint8_t code, const std::vector<uint8_t>& payload, bool isStart,
                                 std::vector<uint8_t>* reply)
{
    lastError_ = SarvoError::kNone;
    if (!SendExtended(0x0000, code, payload.data(), static_cast<uint8_t>(payload.size()), TCrc16::kModbusInit)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(20);
    std::vector<uint8_t> buffer(kUsbPacket, 0);
    port_->Read(buffer.data(), kUsbPacket);
    // Clamped to the 64-byte buffer so that n - 2 and the CRC range stay inside it. Fewer than 3
    // bytes leave nothing to check and count as a checksum error.
    const uint32_t n = std::min<uint32_t>(port_->BytesRead(), kUsbPacket);
    if (n < 1 || buffer[0] != 0xAA) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (n < 3 || TCrc16::Modbus(buffer.data(), n - 2) != Le16(buffer.data() + n - 2)) {
        lastError_ = SarvoError::kChecksum;
        return false;
    }
    // Bytes past the reply read as 0 (the buffer is zeroed), so a reply too short to
    // carry a status counts as a refusal rather than reading stale data.
    if (isStart && buffer[3] == 0)
        lastError_ = SarvoError::kRefused;
    if (reply != nullptr)
        *reply = buffer;
    // The acknowledgement may change lastError_, so the refusal found above is kept across it. A
    // failed acknowledgement returns false with whatever code SendAck left.
    const uint8_t keep = lastError_;
    if (!SendAck(0x0000, 0))
        return false;
    lastError_ = keep;
    return true;
}

// A true result may still carry kRefused in lastError_, so callers of the start commands must
// check it.
bool TSarvoDevice::RadioStart(uint8_t code, const std::vector<uint8_t>& payload)
{
    return RadioExchange(code, payload, true, nullptr);
}

// The status bytes in the reply are not judged here; each poll reads its own.
bool TSarvoDevice::RadioPoll(uint8_t code, const std::vector<uint8_t>& payload, std::vector<uint8_t>& reply)
{
    return RadioExchange(code, payload, false, &reply);
}

// --- start commands ---------------------------------------------------------

bool TSarvoDevice::RegisterReceiver(uint16_t param)
{
    return RadioStart(kReceivers, Payload(0x02, {Lo(param), Hi(param)}));
}

bool TSarvoDevice::DeleteReceiver(uint16_t number)
{
    return RadioStart(kReceivers, Payload(0x05, {Lo(number), Hi(number)}));
}

bool TSarvoDevice::DeleteAllReceivers()
{
    return RadioStart(kReceivers, Payload(0x08));
}

bool TSarvoDevice::RegisterTransmitter(uint8_t receiver, uint8_t number, uint8_t channel, uint8_t repeaterChannel)
{
    return RadioStart(kTransmitters, Payload(0x04, {receiver, number, channel, repeaterChannel}));
}

bool TSarvoDevice::DeleteTransmitter(uint8_t receiver, uint8_t kind, uint8_t number)
{
    return RadioStart(kTransmitters, Payload(0x07, {receiver, kind, number}));
}

bool TSarvoDevice::DeleteAllTransmitters(uint8_t receiver)
{
    return RadioStart(kTransmitters, Payload(0x0A, {receiver}));
}

bool TSarvoDevice::TestTransmitter(uint16_t receiver, uint8_t number)
{
    return RadioStart(kTransmitters, Payload(0x1B, {Lo(receiver), Hi(receiver), number}));
}

bool TSarvoDevice::SetRepeaterMode(uint16_t receiver, uint16_t number, uint8_t value)
{
    return RadioStart(kTransmitters, Payload(0x1D, {Lo(receiver), Hi(receiver), Lo(number), Hi(number), value}));
}

bool TSarvoDevice::RegisterKeyFob()
{
    return RadioStart(kTransmitters, Payload(0x1F));
}

bool TSarvoDevice::ReceiverParameter(uint16_t receiver, uint8_t value)
{
    return RadioStart(kTransmitters, Payload(0x0D, {Lo(receiver), Hi(receiver), value}));
}

bool TSarvoDevice::ReceiverLetter(uint16_t receiver, uint8_t value)
{
    return RadioStart(kTransmitters, Payload(0x19, {Lo(receiver), Hi(receiver), value}));
}

// --- polls --------------------------------------------------------------------

bool TSarvoDevice::ReceiverRegistrationStatus(uint16_t& param, uint8_t& status)
{
    std::vector<uint8_t> reply;
    // param goes in and comes out: the value sent is replaced by the 16-bit value in reply bytes 4
    // and 5.
    if (!RadioPoll(kReceivers, Payload(0x03, {Lo(param), Hi(param)}), reply))
        return false;
    status = reply[3];
    param = Le16(reply.data() + 4);
    return true;
}

bool TSarvoDevice::ReceiverDeletionStatus(uint16_t number, uint8_t& status)
{
    std::vector<uint8_t> reply;
    if (!RadioPoll(kReceivers, Payload(0x05, {Lo(number), Hi(number)}), reply))
        return false;
    status = reply[3];
    return true;
}

bool TSarvoDevice::TransmitterRegistrationStatus(uint8_t& status)
{
    std::vector<uint8_t> reply;
    if (!RadioPoll(kTransmitters, Payload(0x05), reply))
        return false;
    status = reply[3];
    return true;
}

bool TSarvoDevice::TransmitterDeletionStatus(uint8_t& status)
{
    std::vector<uint8_t> reply;
    if (!RadioPoll(kTransmitters, Payload(0x08), reply))
        return false;
    status = reply[3];
    return true;
}

bool TSarvoDevice::TestStatus(uint8_t& status)
{
    std::vector<uint8_t> reply;
    if (!RadioPoll(kTransmitters, Payload(0x1C), reply))
        return false;
    status = reply[3];
    return true;
}

bool TSarvoDevice::RepeaterModeStatus(uint8_t& status)
{
    std::vector<uint8_t> reply;
    if (!RadioPoll(kTransmitters, Payload(0x1E), reply))
        return false;
    status = reply[3];
    return true;
}

bool TSarvoDevice::KeyFobStatus(uint8_t& status, uint8_t& secondByte)
{
    std::vector<uint8_t> reply;
    if (!RadioPoll(kTransmitters, Payload(0x20), reply))
        return false;
    status = reply[3];
    secondByte = reply[4];
    return true;
}

bool TSarvoDevice::ReceiverParameterResult(uint16_t receiver, uint16_t& result)
{
    std::vector<uint8_t> reply;
    // Starts the request with value 0, then polls for the answer. Only reply byte 3 is returned,
    // so result stays below 256. A refused start still returns true, and the poll runs anyway.
    if (!ReceiverParameter(receiver, 0) || !RadioPoll(kTransmitters, Payload(0x0E), reply))
        return false;
    result = reply[3];
    return true;
}

bool TSarvoDevice::ReceiverLetterResult(uint16_t receiver, uint16_t& result)
{
    std::vector<uint8_t> reply;
    if (!ReceiverLetter(receiver, 0) || !RadioPoll(kTransmitters, Payload(0x1A), reply))
        return false;
    result = reply[3];
    return true;
}
