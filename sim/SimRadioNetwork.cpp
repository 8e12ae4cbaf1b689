/*
 * Simulates a panel's radio network as five byte tables: table 16 holds a kind byte per receiver
 * slot (4 receivers of 49 slots, slot 0 being the receiver itself) plus two flag bytes, tables 17
 * to 19 the number, owner and channel of each slot, and table 20 one entry per transmitter number
 * 5 to 196. Handle routes a command to StartReply, which records the single pending operation, or
 * to PollReply, which counts polls and, after settings_.PollsUntilDone of them, applies the
 * operation once through ApplyOutcome and from then on repeats its status. Each change to the
 * tables made through the operations raises revision_.
 */
#include "sim/SimRadioNetwork.h"

namespace {
constexpr uint8_t kReceiverCommands = 0xA0;

// Little-endian, with bytes past the payload read as 0: {0x05, 0x34, 0x12} at 1 gives 0x1234,
// {0x05} gives 0.
uint16_t Word(const std::vector<uint8_t>& payload, size_t at)
{
    const uint8_t lo = at < payload.size() ? payload[at] : 0;
    const uint8_t hi = at + 1 < payload.size() ? payload[at + 1] : 0;
    return static_cast<uint16_t>(lo | (hi << 8));
}
uint8_t Byte(const std::vector<uint8_t>& payload, size_t at)
{
    return at < payload.size() ? payload[at] : 0;
}
} // namespace

TSimRadioNetwork::TSimRadioNetwork(TSimRadioSettings settings) : settings_(settings)
{
    // Table sizes follow the accessors below: 4 * 49 slot bytes each, plus two flag bytes in table
    // 16, and 192 transmitter entries in table 20.
    tables_ = {{16, 0, std::vector<uint8_t>(198, 0)},
               {17, 0, std::vector<uint8_t>(196, 0)},
               {18, 0, std::vector<uint8_t>(196, 0)},
               {19, 0, std::vector<uint8_t>(196, 0)},
               {20, 0, std::vector<uint8_t>(192, 0)}};
}

void TSimRadioNetwork::Clear()
{
    for (TTable& table : tables_)
        std::fill(table.Data.begin(), table.Data.end(), 0);
    // The pending operation, repeater modes, parameters and letters are left as they are.
    ++revision_;
}

uint8_t TSimRadioNetwork::RepeaterMode(uint16_t number) const
{
    const auto it = repeaterModes_.find(number);
    // A repeater never set reads as off.
    return it == repeaterModes_.end() ? 0 : it->second;
}

int TSimRadioNetwork::FindSlot(int receiver, uint8_t number, uint8_t kind)
{
    // Slot 0 is the receiver itself and is skipped; kind 0 matches any kind, and number 0 finds
    // the first free slot.
    for (int slot = 1; slot < kSlots; ++slot)
        if (Number(receiver, slot) == number && (kind == 0 || Kind(receiver, slot) == kind))
            return slot;
    return -1;
}

void TSimRadioNetwork::SeedSampleNetwork()
{
    // The receiver is registered first so its flag bytes are set; the devices land in slots 1 to
    // 4, so their channels 0x11 to 0x14 follow the 0x10 + slot rule RegisterTransmitterNow uses.
    Clear();
    RegisterReceiverSlot(0, 1);
    AttachDevice(0, 1, 5, 1, 0x11, 11); // motion detector 5
    AttachDevice(0, 1, 6, 1, 0x12, 8);  // key fob 6
    AttachDevice(0, 2, 7, 1, 0x13, 1);  // repeater 7
    AttachDevice(0, 1, 12, 7, 0x14, 12); // door contact 12 behind repeater 7
    // Set after AttachDevice, which keeps only the low nibble of the type and so clears this bit.
    TransmitterEntry(5) |= 0x80;        // transmitter 5 can be tested
}

const TSimRadioNetwork::TTable* TSimRadioNetwork::FindTable(uint16_t id) const
{
    for (const TTable& table : tables_)
        if (table.Id == id)
            return &table;
    return nullptr;
}

void TSimRadioNetwork::RegisterReceiverSlot(int receiver, uint8_t channel)
{
    // Receiver 0 gets kind 1 and number and owner 1, receiver 3 gets number 4, so receiver numbers
    // never fall in the transmitter range 5 to 196.
    Kind(receiver, 0) = 1;
    Number(receiver, 0) = static_cast<uint8_t>(receiver + 1);
    Owner(receiver, 0) = static_cast<uint8_t>(receiver + 1);
    Channel(receiver, 0) = channel;
    UpdateReceiverFlags();
    ++revision_;
}

bool TSimRadioNetwork::AttachDevice(int receiver, uint8_t kind, uint8_t number, uint8_t owner, uint8_t channel,
                                    uint8_t type)
{
    // The range keeps TransmitterEntry(number - 5) inside table 20's 192 bytes: 196 maps to index
    // 191.
    if (receiver < 0 || receiver >= kReceivers || number < 5 || number > 196)
        return false;
    // A slot is free when its number byte is 0; with all 48 device slots taken the call returns
    // false and changes nothing.
    for (int slot = 1; slot < kSlots; ++slot) {
        if (Number(receiver, slot) == 0) {
            Kind(receiver, slot) = kind;
            Number(receiver, slot) = number;
            Owner(receiver, slot) = owner;
            Channel(receiver, slot) = channel;
            TransmitterEntry(number) = static_cast<uint8_t>(type & 0x0F);
            ++revision_;
            return true;
        }
    }
    return false;
}

void TSimRadioNetwork::ClearSlot(int receiver, int slot)
{
    const uint8_t number = Number(receiver, slot);
    // Slot 0 holds a receiver number 1 to 4, which owns no transmitter entry; callers raise the
    // revision themselves.
    if (slot > 0 && number >= 5 && number <= 196)
        TransmitterEntry(number) = 0;
    Kind(receiver, slot) = 0;
    Number(receiver, slot) = 0;
    Owner(receiver, slot) = 0;
    Channel(receiver, slot) = 0;
}

// Byte 196 is a mask of registered receivers and the low nibble of byte 197 their count, its high
// nibble kept: receivers 0 and 2 give 0x05 and a count of 2.
void TSimRadioNetwork::UpdateReceiverFlags()
{
    uint8_t registered = 0;
    uint8_t count = 0;
    for (int r = 0; r < kReceivers; ++r) {
        if (Kind(r, 0) == 1) {
            registered |= static_cast<uint8_t>(1 << r);
            ++count;
        }
    }
    tables_[0].Data[196] = registered;
    tables_[0].Data[197] = static_cast<uint8_t>((tables_[0].Data[197] & 0xF0) | count);
}

std::optional<std::vector<uint8_t>> TSimRadioNetwork::Handle(uint8_t code, const std::vector<uint8_t>& payload,
                                                             bool refuse)
{
    const uint8_t sub = Byte(payload, 0);
    // Code 0xA0 carries receiver commands; any other code is treated as a transmitter command, and
    // an unknown sub-command gets status 0.
    if (code == kReceiverCommands) {
        switch (sub) {
        case 0x02: return StartReply(code, payload, TOp::RegisterReceiver, refuse);
        case 0x03: return PollReply(code, sub, TOp::RegisterReceiver);
        case 0x05: {
            // The deletion start and its poll are the same frame: a frame that matches the
            // deletion in progress polls it, any other starts one.
            const uint16_t number = Word(payload, 1);
            // With receiver 2 being deleted, frame 05 02 00 polls it and frame 05 03 00 starts a
            // new deletion; delete-all is polled with number 0.
            const bool pollsDeleteOne = pending_.Op == TOp::DeleteReceiver && Word(pending_.Payload, 1) == number;
            const bool pollsDeleteAll = pending_.Op == TOp::DeleteAllReceivers && number == 0;
            if (pollsDeleteOne || pollsDeleteAll)
                return PollReply(code, sub, pending_.Op);
            return StartReply(code, payload, TOp::DeleteReceiver, refuse);
        }
        case 0x08: return StartReply(code, payload, TOp::DeleteAllReceivers, refuse);
        default: return std::vector<uint8_t>{0xAA, code, sub, 0, 0, 0};
        }
    }
    switch (sub) {
    case 0x04: return StartReply(code, payload, TOp::RegisterTransmitter, refuse);
    case 0x05: return PollReply(code, sub, TOp::RegisterTransmitter);
    case 0x07: return StartReply(code, payload, TOp::DeleteTransmitter, refuse);
    case 0x0A: return StartReply(code, payload, TOp::DeleteAllTransmitters, refuse);
    case 0x08:
        // Single and all-transmitter deletions share this poll, so it follows whichever one is
        // pending; with neither pending, PollReply answers status 0.
        return PollReply(code, sub, pending_.Op == TOp::DeleteAllTransmitters ? TOp::DeleteAllTransmitters
                                                                              : TOp::DeleteTransmitter);
    case 0x1B: return StartReply(code, payload, TOp::Test, refuse);
    case 0x1C: return PollReply(code, sub, TOp::Test);
    case 0x1D: return StartReply(code, payload, TOp::RepeaterMode, refuse);
    case 0x1E: return PollReply(code, sub, TOp::RepeaterMode);
    case 0x1F: return StartReply(code, payload, TOp::KeyFob, refuse);
    case 0x20: return PollReply(code, sub, TOp::KeyFob);
    case 0x0D: return StartReply(code, payload, TOp::Parameter, refuse);
    case 0x0E: return PollReply(code, sub, TOp::Parameter);
    case 0x19: return StartReply(code, payload, TOp::Letter, refuse);
    case 0x1A: return PollReply(code, sub, TOp::Letter);
    default: return std::vector<uint8_t>{0xAA, code, sub, 0, 0, 0};
    }
}

std::vector<uint8_t> TSimRadioNetwork::StartReply(uint8_t code, const std::vector<uint8_t>& payload, TOp op,
                                                  bool refuse)
{
    const uint8_t sub = Byte(payload, 0);
    // A refused start leaves any pending operation untouched.
    if (refuse)
        return {0xAA, code, sub, 0, 0, 0};
    // Repeating the start of the operation in progress keeps its progress (the host
    // re-sends a settings query before each poll).
    if (!(pending_.Op == op && pending_.Payload == payload && !pending_.Applied))
        pending_ = TPending{op, payload, 0, false};
    // A value of 0 only asks; a nonzero value stores it for that receiver, and the poll reports
    // the stored value.
    if (op == TOp::Parameter || op == TOp::Letter) {
        lastQueriedReceiver_ = Word(payload, 1);
        const uint8_t value = Byte(payload, 3);
        if (value != 0)
            (op == TOp::Parameter ? parameters_ : letters_)[lastQueriedReceiver_] = value;
    }
    return {0xAA, code, sub, 1, 0, 0};
}

std::optional<std::vector<uint8_t>> TSimRadioNetwork::PollReply(uint8_t code, uint8_t sub, TOp op)
{
    // Nothing is changed, so a stray poll does not disturb the operation in progress.
    if (pending_.Op != op)
        return std::vector<uint8_t>{0xAA, code, sub, 0, 0, 0}; // nothing of that kind was started
    // Polls counts up before the test: with PollsUntilDone 3 the first two polls return nothing
    // and the third applies; with 0 or 1 the first poll applies.
    if (!pending_.Applied && ++pending_.Polls < settings_.PollsUntilDone)
        return std::nullopt;
    if (!pending_.Applied) {
        // FinalStatus 1 means a normal run, whose status comes from ApplyOutcome; any other
        // FinalStatus is reported without touching the network, and Applied makes later polls
        // repeat it without applying again.
        const bool normal = settings_.FinalStatus == 1;
        pending_.Status = normal ? (ApplyOutcome() ? 1 : 0) : settings_.FinalStatus;
        pending_.Applied = true;
    }
    std::vector<uint8_t> reply{0xAA, code, sub, pending_.Status, 0, 0};
    switch (op) {
    case TOp::RegisterReceiver:
        // The receiver number and channel bytes of the start frame are echoed back.
        reply[4] = Byte(pending_.Payload, 1);
        reply[5] = Byte(pending_.Payload, 2);
        break;
    case TOp::KeyFob:
        reply[4] = settings_.KeyFobSecondByte;
        break;
    case TOp::RepeaterMode:
        // The mode as it stands after the request: asked, switched off or on.
        if (settings_.FinalStatus == 1)
            reply[3] = RepeaterMode(Word(pending_.Payload, 3));
        break;
    case TOp::Parameter:
        // Uses the receiver of the latest parameter or letter start; a receiver never set reads as
        // 0.
        reply[3] = parameters_[lastQueriedReceiver_];
        break;
    case TOp::Letter:
        reply[3] = letters_[lastQueriedReceiver_];
        break;
    default:
        break;
    }
    return reply;
}

bool TSimRadioNetwork::ApplyOutcome()
{
    const std::vector<uint8_t>& p = pending_.Payload;
    switch (pending_.Op) {
    case TOp::RegisterReceiver: {
        // Fails when the number is outside 1 to 4 or the receiver is already registered.
        const int receiver = Byte(p, 1) - 1;
        if (receiver < 0 || receiver >= kReceivers || Kind(receiver, 0) == 1)
            return false;
        RegisterReceiverSlot(receiver, Byte(p, 2));
        return true;
    }
    case TOp::DeleteReceiver: {
        const int receiver = Word(p, 1) - 1;
        if (receiver < 0 || receiver >= kReceivers || Kind(receiver, 0) != 1)
            return false;
        // Counting down clears every attached device's transmitter entry before slot 0, which
        // unregisters the receiver.
        for (int slot = kSlots - 1; slot >= 0; --slot)
            ClearSlot(receiver, slot);
        UpdateReceiverFlags();
        ++revision_;
        return true;
    }
    case TOp::DeleteAllReceivers:
        Clear();
        return true;
    case TOp::RegisterTransmitter:
        return RegisterTransmitterNow(p);
    case TOp::DeleteTransmitter:
        // The number is byte 3; it is removed from every receiver that has it, and false means
        // none had it.
        return DeleteTransmitterNow(Byte(p, 3));
    case TOp::DeleteAllTransmitters: {
        const int receiver = Byte(p, 1) - 1;
        if (receiver < 0 || receiver >= kReceivers || Kind(receiver, 0) != 1)
            return false;
        // Slot 0 stays, so the receiver remains registered; the revision rises even when no device
        // was attached.
        for (int slot = 1; slot < kSlots; ++slot)
            ClearSlot(receiver, slot);
        ++revision_;
        return true;
    }
    case TOp::RepeaterMode: {
        const uint16_t number = Word(p, 3);
        const uint8_t value = Byte(p, 5);
        // Values 0 and 1 set the mode; a larger value only asks, and the operation still succeeds.
        if (value <= 1)
            repeaterModes_[number] = value;
        return true;
    }
    default:
        // Test, key fob, parameter and letter requests change no table and always succeed.
        return true;
    }
}

// Payload: 0x04, receiver, number, the receiver's channel byte, the repeater's channel
// byte or 0. The device answers over the air with its own type (the settings say which).
bool TSimRadioNetwork::RegisterTransmitterNow(const std::vector<uint8_t>& p)
{
    const int receiver = Byte(p, 1) - 1;
    const uint8_t number = Byte(p, 2);
    // A nonzero low nibble means the number is already in use, so registering it twice fails.
    if (receiver < 0 || receiver >= kReceivers || Kind(receiver, 0) != 1 || number < 5 || number > 196 ||
        (TransmitterEntry(number) & 0x0F) != 0)
        return false;
    // The owner is the receiver's number unless registration goes through a repeater: in the
    // sample network channel byte 0x13 finds repeater 7, which becomes the owner.
    uint8_t owner = Byte(p, 1);
    if (const uint8_t repeaterChannel = Byte(p, 4); repeaterChannel != 0) {
        int repeater = -1;
        for (int slot = 1; slot < kSlots && repeater < 0; ++slot)
            if (Kind(receiver, slot) == 2 && Channel(receiver, slot) == repeaterChannel)
                repeater = slot;
        if (repeater < 0)
            return false;
        owner = Number(receiver, repeater);
    }
    // The first slot with number 0, the same slot AttachDevice fills next, so the channel below
    // matches the slot: slot 5 gets 0x15.
    const int free = FindSlot(receiver, 0);
    if (free < 0)
        return false;
    const uint8_t type = static_cast<uint8_t>(settings_.RegisteredType & 0x0F);
    // Type 1 registers as a repeater (kind 2), as repeater 7 in the sample network; every other
    // type is kind 1.
    const uint8_t kind = type == 1 ? 2 : 1;
    // Channel bytes of attached devices are 0x10 + their slot: unique within a receiver,
    // which is how a repeater is told apart when a device is registered through it.
    AttachDevice(receiver, kind, number, owner, static_cast<uint8_t>(0x10 + free), type);
    if (type != 1 && type != 8)
        TransmitterEntry(number) |= 0x80; // detectors and sensors answer a test
    return true;
}

bool TSimRadioNetwork::DeleteTransmitterNow(uint8_t number)
{
    bool found = false;
    // Only device slots are searched, in every receiver, so slot 0 never matches.
    for (int r = 0; r < kReceivers; ++r)
        for (int slot = 1; slot < kSlots; ++slot)
            if (Number(r, slot) == number) {
                ClearSlot(r, slot);
                found = true;
            }
    if (found)
        ++revision_;
    return found;
}
