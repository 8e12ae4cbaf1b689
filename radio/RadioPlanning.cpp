/*
 * Decides from a network snapshot, before anything is sent, whether a radio operation may start
 * and with which arguments. The Plan functions check numbers against the network and derive
 * channels and parameters. The Request functions wrap those plans, or their own checks, into a
 * TPlannedRadioRequest holding a ready start request, a catalogue refusal or an error text. The
 * menu functions work out which page actions to enable for the selected row and connection state.
 * Every function takes the network by const reference.
 */
#include "radio/RadioPlanning.h"

#include "radio/RadioTypeNames.h"

#include <algorithm>
#include <array>

namespace {
// Channels run 1 to 4; index 0 of the used array in FreeChannel stays unused.
constexpr int kChannels = 4;

bool IsDeviceNumber(int number)
{
    return number >= TRadioNetwork::kFirstDeviceNumber && number <= TRadioNetwork::kLastDeviceNumber;
}

// Returns the lowest channel that no registered receiver uses, ignoring channel values outside
// 1-4. With registered receivers on 1 and 3 it returns 2; with all four taken it returns nothing.
std::optional<int> FreeChannel(const TRadioNetwork& net)
{
    std::array<bool, kChannels + 1> used{};
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r) {
        const int channel = net.ReceiverChannel(r);
        if (net.Registered(r) && channel >= 1 && channel <= kChannels)
            used[static_cast<size_t>(channel)] = true;
    }
    for (int channel = 1; channel <= kChannels; ++channel)
        if (!used[static_cast<size_t>(channel)])
            return channel;
    return std::nullopt;
}

// The registered receiver whose slot 0 carries the number.
std::optional<int> RegisteredReceiverIndex(const TRadioNetwork& net, int number)
{
    // FindReceiver may return the index of an unregistered receiver, so Registered is checked as
    // well.
    const std::optional<int> index = net.FindReceiver(number);
    if (index && net.Registered(*index))
        return index;
    return std::nullopt;
}

TTransmitterRegistrationPlan Refuse(std::string error)
{
    TTransmitterRegistrationPlan plan;
    plan.Error = std::move(error);
    return plan;
}
} // namespace

TReceiverRegistrationPlan PlanReceiverRegistration(const TRadioNetwork& net, int number)
{
    TReceiverRegistrationPlan plan;
    plan.Number = number;
    if (number < 1 || number > TRadioNetwork::kReceivers) {
        plan.Refused = true;
        plan.Error = "receiver numbers are 1 to 4, not " + std::to_string(number);
        return plan;
    }
    if (RegisteredReceiverIndex(net, number)) {
        plan.Refused = true;
        plan.Error = "receiver " + std::to_string(number) + " is registered already";
        return plan;
    }
    const std::optional<int> channel = FreeChannel(net);
    // Both lack-of-room cases yield the catalogue refusal (Refusal) rather than an Error text.
    if (net.RegisteredCount() >= TRadioNetwork::kReceivers || !channel) {
        plan.Refused = true;
        plan.Refusal = ReceiverRegistrationRefusal();
        return plan;
    }
    plan.Channel = *channel;
    // The low byte is the number and the high byte the channel: receiver 2 on channel 3 gives 2 +
    // 768 = 770.
    plan.Parameter = static_cast<uint16_t>(number + 256 * plan.Channel);
    return plan;
}

std::vector<TRegisteredReceiver> RegisteredReceivers(const TRadioNetwork& net)
{
    std::vector<TRegisteredReceiver> receivers;
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r)
        if (net.Registered(r))
            receivers.push_back({r, net.Slot(r, 0).Number, net.SecondFlag(r)});
    return receivers;
}

std::map<int, std::vector<int>> RepeatersByReceiver(const TRadioNetwork& net)
{
    std::map<int, std::vector<int>> repeaters;
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r)
        for (int s = 1; s < TRadioNetwork::kSlots; ++s) {
            const TSlot& slot = net.Slot(r, s);
            if (slot.Kind == TRadioNetwork::kRepeaterKind && IsDeviceNumber(slot.Number))
                repeaters[slot.Owner].push_back(slot.Number);
        }
    return repeaters;
}

TTransmitterRegistrationPlan PlanTransmitterRegistration(const TRadioNetwork& net, int receiverNumber,
                                                         int repeaterNumber, int transmitterNumber)
{
    // The checks run in order (range, free number, room, registered receiver, repeater) and the
    // first failure gives the error.
    if (!IsDeviceNumber(transmitterNumber))
        return Refuse("device numbers are 5 to 196, not " + std::to_string(transmitterNumber));
    // A Type of 0 marks a free device number.
    if (net.Transmitter(transmitterNumber).Type != 0)
        return Refuse("number " + std::to_string(transmitterNumber) + " is registered already");
    if (net.TransmitterCount() >= TRadioNetwork::kTransmitters)
        return Refuse("all 192 device numbers are taken");
    const std::optional<int> receiver = RegisteredReceiverIndex(net, receiverNumber);
    if (!receiver)
        return Refuse("receiver " + std::to_string(receiverNumber) + " is not registered");
    TTransmitterRegistrationPlan plan;
    plan.Receiver = static_cast<uint8_t>(receiverNumber);
    plan.Number = static_cast<uint8_t>(transmitterNumber);
    // The channel comes from the target receiver's own slot 0.
    plan.Channel = net.Slot(*receiver, 0).Channel;
    if (repeaterNumber != 0) {
        const auto repeaters = RepeatersByReceiver(net);
        const auto own = repeaters.find(receiverNumber);
        // A repeater is accepted only if RepeatersByReceiver lists it under this same receiver
        // number.
        const bool offered = own != repeaters.end() &&
                             std::find(own->second.begin(), own->second.end(), repeaterNumber) != own->second.end();
        if (!offered)
            return Refuse("receiver " + std::to_string(receiverNumber) + " has no repeater " +
                          std::to_string(repeaterNumber));
        const TSlotRef slot = *net.FindSlot(repeaterNumber);
        // The repeater's channel byte comes from its own slot; a direct registration leaves
        // RepeaterChannel 0.
        plan.RepeaterChannel = net.Slot(slot.Receiver, slot.Slot).Channel;
    }
    plan.Ok = true;
    return plan;
}

std::optional<TTransmitterTarget> ResolveTransmitterTarget(const TRadioNetwork& net, int number)
{
    if (!IsDeviceNumber(number))
        return std::nullopt;
    const std::optional<TSlotRef> ref = net.FindSlot(number);
    if (!ref)
        return std::nullopt;
    const TSlot& slot = net.Slot(ref->Receiver, ref->Slot);
    // Receiver and Owner both start as the slot's owner, which is correct for a device attached
    // directly to a receiver.
    TTransmitterTarget target{slot.Owner, slot.Kind, slot.Number, slot.Owner, *ref};
    // An owner above kReceivers is a repeater's number, and the receiver becomes that repeater's
    // slot owner. For example, device 20 behind repeater 7, whose slot owner is 3, gives Receiver
    // 3 and Owner 7. If the repeater has no slot, Receiver becomes 0.
    if (slot.Owner > TRadioNetwork::kReceivers) {
        const std::optional<TSlotRef> repeater = net.FindSlot(slot.Owner);
        target.Receiver = repeater ? net.Slot(repeater->Receiver, repeater->Slot).Owner : 0;
    }
    return target;
}

TReceiverMenu ReceiverMenuAvailability(const TRadioNetwork& net, std::optional<int> selectedNumber, bool connected)
{
    TReceiverMenu menu;
    // With no row selected, only Refresh stays true.
    if (!selectedNumber)
        return menu;
    menu.Register = connected;
    menu.DeleteAll = connected;
    // A number FindReceiver already finds cannot be registered again. Settings and Delete need a
    // nonzero slot-0 kind and a connection.
    if (const std::optional<int> receiver = net.FindReceiver(*selectedNumber)) {
        menu.Register = false;
        const bool present = net.Slot(*receiver, 0).Kind != 0 && connected;
        menu.Settings = present;
        menu.Delete = present;
    }
    return menu;
}

TTransmitterMenu TransmitterMenuAvailability(const TRadioNetwork& net, std::optional<int> selectedNumber,
                                             bool connected)
{
    TTransmitterMenu menu;
    // With no selection or no connection, only Refresh stays true.
    if (!selectedNumber || !connected)
        return menu;
    const TTransmitterEntry& entry = net.Transmitter(*selectedNumber);
    // Register needs a free number, at least one registered receiver and room for another
    // transmitter.
    menu.Register = entry.Type == 0 && net.RegisteredCount() > 0 && net.TransmitterCount() < TRadioNetwork::kTransmitters;
    menu.Delete = entry.Type != 0;
    menu.DeleteAllFrom = true;
    menu.Test = entry.Test;
    // RepeaterMode is true only when the device has a slot and that slot has the repeater kind;
    // otherwise it stays false.
    if (const std::optional<TSlotRef> slot = net.FindSlot(*selectedNumber))
        menu.RepeaterMode = net.Slot(slot->Receiver, slot->Slot).Kind == TRadioNetwork::kRepeaterKind;
    menu.KeyFobAsKey = entry.Type == RadioType::kKeyFob;
    return menu;
}

namespace {
TPlannedRadioRequest Planned(TRadioOperationRequest request)
{
    TPlannedRadioRequest planned;
    planned.Request = request;
    return planned;
}

TPlannedRadioRequest PlanError(std::string error)
{
    TPlannedRadioRequest planned;
    planned.Error = std::move(error);
    return planned;
}

// error must come in empty, because the result is decided by error.empty(). Each caller passes a
// fresh string.
std::optional<TTransmitterTarget> RegisteredTarget(const TRadioNetwork& net, int number, std::string& error)
{
    std::optional<TTransmitterTarget> target = ResolveTransmitterTarget(net, number);
    if (!target)
        error = "no registered device carries number " + std::to_string(number);
    else if (target->Receiver == 0)
        error = "the repeater device " + std::to_string(number) + " hangs on is not in the network";
    // A Receiver of 0 means the device sits behind a repeater that has no slot, and such a target
    // is rejected.
    return error.empty() ? target : std::nullopt;
}
} // namespace

TPlannedRadioRequest ReceiverRegistrationRequest(const TRadioNetwork& net, int number)
{
    const TReceiverRegistrationPlan plan = PlanReceiverRegistration(net, number);
    if (plan.Refused) {
        TPlannedRadioRequest planned;
        // Only one of Refusal and Error is set by the plan, and both are copied as they stand.
        planned.Refusal = plan.Refusal;
        planned.Error = plan.Error;
        return planned;
    }
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::RegisterReceiver;
    request.Parameter = plan.Parameter;
    request.Receiver = static_cast<uint8_t>(number);
    return Planned(request);
}

TPlannedRadioRequest ReceiverDeletionRequest(const TRadioNetwork& net, int number)
{
    const std::optional<int> receiver = net.FindReceiver(number);
    // This check requires only a nonzero slot-0 kind. It does not check Registered, unlike
    // DeleteAllTransmittersRequest.
    if (number < 1 || number > TRadioNetwork::kReceivers || !receiver || net.Slot(*receiver, 0).Kind == 0)
        return PlanError("receiver " + std::to_string(number) + " is not in the network");
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::DeleteReceiver;
    request.Receiver = static_cast<uint8_t>(number);
    return Planned(request);
}

TPlannedRadioRequest TransmitterRegistrationRequest(const TRadioNetwork& net, int receiverNumber, int repeaterNumber,
                                                    int transmitterNumber)
{
    const TTransmitterRegistrationPlan plan =
        PlanTransmitterRegistration(net, receiverNumber, repeaterNumber, transmitterNumber);
    if (!plan.Ok)
        return PlanError(plan.Error);
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::RegisterTransmitter;
    request.Receiver = plan.Receiver;
    request.Number = plan.Number;
    request.Channel = plan.Channel;
    request.RepeaterChannel = plan.RepeaterChannel;
    return Planned(request);
}

TPlannedRadioRequest TransmitterDeletionRequest(const TRadioNetwork& net, int number)
{
    std::string error;
    const std::optional<TTransmitterTarget> target = RegisteredTarget(net, number, error);
    if (!target)
        return PlanError(error);
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::DeleteTransmitter;
    // Receiver is the resolved receiver, which for a device behind a repeater is the repeater's
    // owner.
    request.Receiver = target->Receiver;
    request.Kind = target->Kind;
    request.Number = target->Number;
    return Planned(request);
}

TPlannedRadioRequest TransmitterTestRequest(const TRadioNetwork& net, int number)
{
    std::string error;
    const std::optional<TTransmitterTarget> target = RegisteredTarget(net, number, error);
    if (!target)
        return PlanError(error);
    // The Test flag is read from the device's own entry, after the device has been found in the
    // network.
    if (!net.Transmitter(number).Test)
        return PlanError("device " + std::to_string(number) + " cannot be tested");
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::TestTransmitter;
    request.Receiver = target->Receiver;
    request.Number = target->Number;
    return Planned(request);
}

TPlannedRadioRequest DeleteAllTransmittersRequest(const TRadioNetwork& net, int receiverNumber)
{
    if (!RegisteredReceiverIndex(net, receiverNumber))
        return PlanError("receiver " + std::to_string(receiverNumber) + " is not registered");
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::DeleteAllTransmitters;
    request.Receiver = static_cast<uint8_t>(receiverNumber);
    return Planned(request);
}

TPlannedRadioRequest KeyFobRegistrationRequest(const TRadioNetwork& net)
{
    // The scan looks only for some registered key fob. The request carries nothing but the
    // operation, because the device's RegisterKeyFob start takes no arguments.
    for (int number = TRadioNetwork::kFirstDeviceNumber; number <= TRadioNetwork::kLastDeviceNumber; ++number)
        if (net.Transmitter(number).Type == RadioType::kKeyFob) {
            TRadioOperationRequest request;
            request.Operation = TRadioOperation::RegisterKeyFob;
            return Planned(request);
        }
    return PlanError("no key fob is registered");
}
