/*
 * Connects radio operations to the device. StartRadioOperation picks the start command for a
 * request's operation. PollRadioOperation picks the status command for a wait tag and copies a
 * valid reply into a poll result. Two helpers derive from a request the parameter its wait polls
 * with and the number its messages are formatted with.
 */
#include "radio/RadioPolling.h"

#include "link/SarvoDevice.h"

TRadioPollResult PollRadioOperation(TSarvoDevice& device, int tag, uint16_t& parameter, uint8_t /*second*/)
{
    TRadioPollResult result;
    uint8_t status = 0;
    switch (tag) {
    case RadioTag::kReceiverRegistration: {
        // The poll works on a copy and writes it back only when answered, so an unanswered poll
        // leaves the caller's parameter unchanged.
        uint16_t param = parameter;
        result.Finished = device.ReceiverRegistrationStatus(param, status);
        if (result.Finished)
            parameter = param;
        break;
    }
    case RadioTag::kReceiverDeletion: result.Finished = device.ReceiverDeletionStatus(parameter, status); break;
    case RadioTag::kTransmitterRegistration: result.Finished = device.TransmitterRegistrationStatus(status); break;
    case RadioTag::kTransmitterDeletion: result.Finished = device.TransmitterDeletionStatus(status); break;
    case RadioTag::kTest: result.Finished = device.TestStatus(status); break;
    case RadioTag::kRepeaterMode: result.Finished = device.RepeaterModeStatus(status); break;
    // Tags 7 and 8 return a 16-bit value in Result16 and leave early, so their Status stays 0.
    case RadioTag::kReceiverParameter:
    case RadioTag::kReceiverLetter: {
        uint16_t value = 0;
        result.Finished = tag == RadioTag::kReceiverParameter ? device.ReceiverParameterResult(parameter, value)
                                                              : device.ReceiverLetterResult(parameter, value);
        if (result.Finished)
            result.Result16 = value;
        return result;
    }
    case RadioTag::kKeyFob: {
        uint8_t second = 0;
        result.Finished = device.KeyFobStatus(status, second);
        if (result.Finished)
            result.SecondByte = second;
        break;
    }
    // An unknown tag returns unfinished without calling the device.
    default: return result;
    }
    // Status is copied only from an answered poll; an unanswered one reports 0.
    if (result.Finished)
        result.Status = status;
    return result;
}

bool StartRadioOperation(TSarvoDevice& device, const TRadioOperationRequest& r)
{
    bool sent = false;
    switch (r.Operation) {
    case TRadioOperation::RegisterReceiver: sent = device.RegisterReceiver(r.Parameter); break;
    case TRadioOperation::DeleteReceiver: sent = device.DeleteReceiver(r.Receiver); break;
    case TRadioOperation::DeleteAllReceivers: sent = device.DeleteAllReceivers(); break;
    case TRadioOperation::RegisterTransmitter:
        sent = device.RegisterTransmitter(r.Receiver, r.Number, r.Channel, r.RepeaterChannel);
        break;
    case TRadioOperation::DeleteTransmitter: sent = device.DeleteTransmitter(r.Receiver, r.Kind, r.Number); break;
    case TRadioOperation::DeleteAllTransmitters: sent = device.DeleteAllTransmitters(r.Receiver); break;
    case TRadioOperation::TestTransmitter: sent = device.TestTransmitter(r.Receiver, r.Number); break;
    case TRadioOperation::RegisterKeyFob: sent = device.RegisterKeyFob(); break;
    }
    // A start the panel declines (status 0) still counts as sent: its polls then tell
    // what happened, as they do for the window.
    return sent;
}

// Tag 1 polls with number + 256 * channel and tag 2 with the receiver number; the other operations
// poll with 0.
uint16_t RadioPollParameter(const TRadioOperationRequest& request)
{
    switch (request.Operation) {
    case TRadioOperation::RegisterReceiver: return request.Parameter;
    case TRadioOperation::DeleteReceiver: return request.Receiver;
    default: return 0;
    }
}

int RadioMessageOperand(const TRadioOperationRequest& request)
{
    switch (request.Operation) {
    // The low byte of the registration parameter is the receiver number: 770 gives 2.
    case TRadioOperation::RegisterReceiver: return request.Parameter & 0xFF;
    case TRadioOperation::DeleteReceiver:
    case TRadioOperation::DeleteAllTransmitters: return request.Receiver;
    case TRadioOperation::RegisterTransmitter:
    case TRadioOperation::DeleteTransmitter:
    case TRadioOperation::TestTransmitter: return request.Number;
    // The key fob's messages take its second status byte instead of this operand, and deleting all
    // receivers formats with 0.
    default: return 0;
    }
}
