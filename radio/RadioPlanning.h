#pragma once
#include "radio/RadioNetwork.h"
#include "radio/RadioOperationTable.h"
#include "radio/RadioPolling.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the pages and commands decide from the snapshot before anything is sent.

struct TReceiverRegistrationPlan {
    bool Refused = false;
    // Set when refused for lack of room (four receivers or no free channel): 438 + 435.
    std::vector<TRadioMessagePart> Refusal;
    // Set when refused because the request itself is wrong (number outside 1-4, already registered).
    std::string Error;
    int Number = 0;
    int Channel = 0;         // 1-4
    uint16_t Parameter = 0;  // number + 256 * channel
};
TReceiverRegistrationPlan PlanReceiverRegistration(const TRadioNetwork& net, int number);

struct TRegisteredReceiver {
    int Index = 0;  // 0-3
    int Number = 0; // the slot-0 number
    bool SecondFlag = false;
    // The registration dialog's 16-bit entry: low byte the number, bit 8 the second flag.
    uint16_t Entry() const { return static_cast<uint16_t>(Number | (SecondFlag ? 0x100 : 0)); }
    bool operator==(const TRegisteredReceiver&) const = default;
};
// In receiver order.
std::vector<TRegisteredReceiver> RegisteredReceivers(const TRadioNetwork& net);
// Receiver number -> the numbers of the repeaters (kind 2) attached to it, in slot order.
std::map<int, std::vector<int>> RepeatersByReceiver(const TRadioNetwork& net);

struct TTransmitterRegistrationPlan {
    bool Ok = false;
    std::string Error;
    uint8_t Receiver = 0;
    uint8_t Number = 0;
    uint8_t Channel = 0;         // the receiver's slot-0 channel byte
    uint8_t RepeaterChannel = 0; // channel byte of the repeater's slot, 0 when direct
};
// repeaterNumber 0: directly to the receiver.
TTransmitterRegistrationPlan PlanTransmitterRegistration(const TRadioNetwork& net, int receiverNumber,
                                                         int repeaterNumber, int transmitterNumber);

// Where a registered device is addressed: the receiver it hangs on (through its
// repeater's owner when it sits behind a repeater), its kind and number.
struct TTransmitterTarget {
    uint8_t Receiver = 0;
    uint8_t Kind = 0;
    uint8_t Number = 0;
    uint8_t Owner = 0; // the receiver or repeater number in the slot
    TSlotRef Slot;
    bool ThroughRepeater() const { return Owner > 4; }
    bool operator==(const TTransmitterTarget&) const = default;
};
std::optional<TTransmitterTarget> ResolveTransmitterTarget(const TRadioNetwork& net, int number);

struct TReceiverMenu {
    bool Register = false;
    bool Settings = false;
    bool Delete = false;
    bool DeleteAll = false;
    bool Refresh = true;
    bool operator==(const TReceiverMenu&) const = default;
};
// selectedNumber: the selected row's receiver number (1-4), nothing when no row is selected.
TReceiverMenu ReceiverMenuAvailability(const TRadioNetwork& net, std::optional<int> selectedNumber, bool connected);

struct TTransmitterMenu {
    bool Register = false;
    bool Delete = false;
    bool DeleteAllFrom = false;
    bool Test = false;
    bool RepeaterMode = false;
    bool KeyFobAsKey = false;
    bool Refresh = true;
    bool operator==(const TTransmitterMenu&) const = default;
};
// selectedNumber: the selected row's device number (5-196).
TTransmitterMenu TransmitterMenuAvailability(const TRadioNetwork& net, std::optional<int> selectedNumber,
                                             bool connected);

// A start command ready to send, or why there is none: a refusal shown as the window
// shows it (Refusal), or a request that does not fit the network (Error).
struct TPlannedRadioRequest {
    std::optional<TRadioOperationRequest> Request;
    std::vector<TRadioMessagePart> Refusal;
    std::string Error;
};
TPlannedRadioRequest ReceiverRegistrationRequest(const TRadioNetwork& net, int number);
TPlannedRadioRequest ReceiverDeletionRequest(const TRadioNetwork& net, int number);
TPlannedRadioRequest TransmitterRegistrationRequest(const TRadioNetwork& net, int receiverNumber, int repeaterNumber,
                                                    int transmitterNumber);
TPlannedRadioRequest TransmitterDeletionRequest(const TRadioNetwork& net, int number);
TPlannedRadioRequest TransmitterTestRequest(const TRadioNetwork& net, int number);
TPlannedRadioRequest DeleteAllTransmittersRequest(const TRadioNetwork& net, int receiverNumber);
// A key fob becomes a touch-memory key when its button is pressed; the window offers it
// on a key fob's row, so at least one must be registered.
TPlannedRadioRequest KeyFobRegistrationRequest(const TRadioNetwork& net);
