#pragma once
#include "radio/RadioOperationTable.h"

#include <cstdint>

class TSarvoDevice;

// One poll of a radio operation, as the wait dialog stores it.
struct TRadioPollResult {
    bool Finished = false; // the poll got a valid reply
    uint8_t Status = 0;
    uint8_t SecondByte = 0;
    uint16_t Result16 = 0;
};

// Polls the status command the wait dialog's tag (1-9) selects. parameter: the receiver
// registration parameter (tag 1, updated in place), the receiver number (tags 2, 7, 8;
// 0 for all receivers with tag 2). An unknown tag is not finished and sends nothing.
TRadioPollResult PollRadioOperation(TSarvoDevice& device, int tag, uint16_t& parameter, uint8_t second);

// The arguments of a start command; which fields count depends on the operation.
struct TRadioOperationRequest {
    TRadioOperation Operation = TRadioOperation::RegisterReceiver;
    uint16_t Parameter = 0;      // receiver registration: number + 256 * channel
    uint8_t Receiver = 0;        // receiver number
    uint8_t Kind = 0;            // deleting a transmitter: its slot's kind
    uint8_t Number = 0;          // transmitter number
    uint8_t Channel = 0;         // registering a transmitter: the receiver's channel byte
    uint8_t RepeaterChannel = 0; // ... and the repeater's, 0 when direct
};

// Sends the operation's start command; true when a valid reply was acknowledged (also a
// reply declining it, which leaves LastError 2).
bool StartRadioOperation(TSarvoDevice& device, const TRadioOperationRequest& request);
// The 16-bit parameter the wait of this request polls with.
uint16_t RadioPollParameter(const TRadioOperationRequest& request);
// The number the outcome messages are formatted with.
int RadioMessageOperand(const TRadioOperationRequest& request);
