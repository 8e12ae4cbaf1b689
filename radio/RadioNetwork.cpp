/*
 * Holds a snapshot of the panel's radio network from five memory tables: per-slot kinds, numbers,
 * owners and channels, plus one byte per transmitter. Load clears everything, fetches each table
 * by id and fills the arrays in order. It stops at the first table that is too short and clears
 * again, so a failed load leaves an empty snapshot. Slot bytes are laid out receiver by receiver,
 * slot s of receiver r at r*49+s. Getters return a zero entry for indices out of range, and
 * setters ignore such indices.
 */
#include "radio/RadioNetwork.h"

namespace {
// The shared empty entry returned for device numbers outside 5..196.
const TTransmitterEntry kNoEntry{};

bool ValidReceiver(int receiver) { return receiver >= 0 && receiver < TRadioNetwork::kReceivers; }
bool ValidSlot(int slot) { return slot >= 0 && slot < TRadioNetwork::kSlots; }

// Builds text such as "radio table 16 holds 100 bytes, 198 are needed".
TRadioLoadResult TooShort(const TSarvoTable& table, int32_t needed)
{
    return {false, "radio table " + std::to_string(table.TableId()) + " holds " + std::to_string(table.Size()) +
                       " bytes, " + std::to_string(needed) + " are needed"};
}
} // namespace

void TRadioNetwork::Clear()
{
    slots_ = {};
    registered_ = {};
    secondFlag_ = {};
    registeredCount_ = 0;
    transmitters_ = {};
}

TRadioLoadResult TRadioNetwork::Load(const std::function<const TSarvoTable*(int32_t)>& findTable)
{
    Clear();
    // Each table loads only if the previous one succeeded. A table the lookup does not yield
    // (null) counts as success and leaves its fields zero.
    TRadioLoadResult result = LoadKinds(findTable(kKindTable));
    if (result.Ok)
        result = LoadSlotBytes(findTable(kNumberTable), &TSlot::Number);
    if (result.Ok)
        result = LoadSlotBytes(findTable(kOwnerTable), &TSlot::Owner);
    if (result.Ok)
        result = LoadSlotBytes(findTable(kChannelTable), &TSlot::Channel);
    if (result.Ok)
        result = LoadTransmitters(findTable(kTransmitterTable));
    // Half a network would offer operations on devices that are not what the panel holds.
    if (!result.Ok)
        Clear();
    return result;
}

TRadioLoadResult TRadioNetwork::LoadKinds(const TSarvoTable* table)
{
    if (table == nullptr)
        return {};
    if (table->Size() < kKindTableSize)
        return TooShort(*table, kKindTableSize);
    // Bytes 0..195 hold the 4×49 kinds; for example, receiver 2, slot 3 is byte 101.
    for (int r = 0; r < kReceivers; ++r)
        for (int s = 0; s < kSlots; ++s)
            slots_[r][s].Kind = (*table)[r * kSlots + s];
    // Bits 0-3 of byte 196 are the per-receiver registered flags. Bits 4-7 of byte 197 are the
    // second flags, and its low four bits are the registered count. When both bytes are zero, the
    // flags are derived from the kinds instead.
    const uint8_t flags = (*table)[196];
    const uint8_t flags2 = (*table)[197];
    if (flags == 0 && flags2 == 0) {
        DeriveReceiverFlags();
        return {};
    }
    for (int r = 0; r < kReceivers; ++r) {
        registered_[r] = ((flags >> r) & 1) != 0;
        secondFlag_[r] = ((flags2 >> (4 + r)) & 1) != 0;
    }
    // The count is taken as stored and is not checked against the registered bits.
    registeredCount_ = flags2 & 0x0F;
    return {};
}

void TRadioNetwork::DeriveReceiverFlags()
{
    registeredCount_ = 0;
    for (int r = 0; r < kReceivers; ++r) {
        // A receiver counts as registered when its slot 0 holds kind 1. Second flags stay false
        // here from the Clear in Load.
        registered_[r] = slots_[r][0].Kind == kReceiverKind;
        registeredCount_ += registered_[r] ? 1 : 0;
    }
}

// A pointer to member lets one loop fill Number, Owner or Channel, all with the same 196-byte
// layout.
TRadioLoadResult TRadioNetwork::LoadSlotBytes(const TSarvoTable* table, uint8_t TSlot::*field)
{
    if (table == nullptr)
        return {};
    if (table->Size() < kSlotTableSize)
        return TooShort(*table, kSlotTableSize);
    for (int r = 0; r < kReceivers; ++r)
        for (int s = 0; s < kSlots; ++s)
            slots_[r][s].*field = (*table)[r * kSlots + s];
    return {};
}

TRadioLoadResult TRadioNetwork::LoadTransmitters(const TSarvoTable* table)
{
    if (table == nullptr)
        return {};
    if (table->Size() < kTransmitterTableSize)
        return TooShort(*table, kTransmitterTableSize);
    // Entry k is device number k+5. The low four bits give the type and the top bit the test flag;
    // bits 4-6 are dropped, so 0x83 gives type 3 with test set.
    for (int k = 0; k < kTransmitters; ++k) {
        const uint8_t byte = (*table)[k];
        transmitters_[k] = {static_cast<uint8_t>(byte & 0x0F), (byte & 0x80) != 0};
    }
    return {};
}

const TSlot& TRadioNetwork::Slot(int receiver, int slot) const
{
    static const TSlot kEmpty{};
    return ValidReceiver(receiver) && ValidSlot(slot) ? slots_[receiver][slot] : kEmpty;
}

bool TRadioNetwork::Registered(int receiver) const
{
    return ValidReceiver(receiver) && registered_[receiver];
}

bool TRadioNetwork::SecondFlag(int receiver) const
{
    return ValidReceiver(receiver) && secondFlag_[receiver];
}

int TRadioNetwork::RegisteredCount() const
{
    return registeredCount_;
}

const TTransmitterEntry& TRadioNetwork::Transmitter(int number) const
{
    // Number 5 maps to index 0 and number 196 to index 191.
    if (number < kFirstDeviceNumber || number > kLastDeviceNumber)
        return kNoEntry;
    return transmitters_[number - kFirstDeviceNumber];
}

int TRadioNetwork::TransmitterCount() const
{
    int count = 0;
    for (const TTransmitterEntry& entry : transmitters_)
        count += entry.Type != 0 ? 1 : 0;
    return count;
}

std::optional<TSlotRef> TRadioNetwork::FindSlot(int number) const
{
    // Numbers of 0 or below are rejected because unused slots hold number 0.
    if (number <= 0)
        return std::nullopt;
    for (int r = 0; r < kReceivers; ++r)
        for (int s = 0; s < kSlots; ++s)
            if (slots_[r][s].Number == number)
                return TSlotRef{r, s};
    return std::nullopt;
}

std::optional<int> TRadioNetwork::FindReceiver(int number) const
{
    if (number <= 0)
        return std::nullopt;
    for (int r = 0; r < kReceivers; ++r)
        if (slots_[r][0].Number == number)
            return r;
    return std::nullopt;
}

int TRadioNetwork::ReceiverChannel(int receiver) const
{
    // A receiver out of range reads the empty slot, so its channel is 0.
    return Slot(receiver, 0).Channel & 0x0F;
}

void TRadioNetwork::SetSlot(int receiver, int slot, const TSlot& value)
{
    if (ValidReceiver(receiver) && ValidSlot(slot))
        slots_[receiver][slot] = value;
}

void TRadioNetwork::SetTransmitter(int number, const TTransmitterEntry& entry)
{
    if (number >= kFirstDeviceNumber && number <= kLastDeviceNumber)
        transmitters_[number - kFirstDeviceNumber] = entry;
}

void TRadioNetwork::SetReceiverFlags(int receiver, bool registered, bool secondFlag)
{
    if (!ValidReceiver(receiver))
        return;
    // Sets the flags only; registeredCount_ is left as it is.
    registered_[receiver] = registered;
    secondFlag_[receiver] = secondFlag;
}
