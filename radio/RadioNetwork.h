#pragma once
#include "link/SarvoTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One of the 49 places of a receiver: slot 0 is the receiver itself, slots 1-48 the
// devices attached to it.
struct TSlot {
    uint8_t Kind = 0;    // 1 in slot 0: a present receiver; 2: a repeater
    uint8_t Number = 0;  // 1-4 receivers, 5-196 devices
    uint8_t Owner = 0;   // receiver (1-4) or repeater (5 and up) the device hangs on
    uint8_t Channel = 0; // radio channel byte; for receivers the low four bits are 1-4
};

struct TTransmitterEntry {
    uint8_t Type = 0; // 0: nothing registered under this number
    bool Test = false;
};

struct TSlotRef {
    int Receiver = 0; // 0-3
    int Slot = 0;     // 0-48
    bool operator==(const TSlotRef&) const = default;
};

struct TRadioLoadResult {
    bool Ok = true;
    std::string Error; // names the table that was too short
};

// The panel's radio network as its memory tables 16 to 20 describe it. It is only ever
// read: every change goes through the panel's own operations and a fresh load.
class TRadioNetwork {
public:
    static constexpr int kReceivers = 4;
    static constexpr int kSlots = 49;
    static constexpr int kTransmitters = 192;
    static constexpr int kFirstDeviceNumber = 5;
    static constexpr int kLastDeviceNumber = 196;
    static constexpr uint8_t kReceiverKind = 1;
    static constexpr uint8_t kRepeaterKind = 2;

    // Table ids and the bytes each must hold.
    static constexpr int32_t kKindTable = 16, kNumberTable = 17, kOwnerTable = 18, kChannelTable = 19,
                             kTransmitterTable = 20;
    static constexpr int32_t kKindTableSize = 198, kSlotTableSize = 196, kTransmitterTableSize = 192;

    void Clear();
    // Clears, then copies the tables findTable yields; a table it does not yield stays
    // zero. A yielded table shorter than its layout ends the load with Ok false, an
    // Error naming the table and an empty (cleared) snapshot.
    TRadioLoadResult Load(const std::function<const TSarvoTable*(int32_t)>& findTable);

    const TSlot& Slot(int receiver, int slot) const;
    bool Registered(int receiver) const;
    bool SecondFlag(int receiver) const;
    int RegisteredCount() const;
    // Entry of device number 5..196; numbers outside give an empty entry.
    const TTransmitterEntry& Transmitter(int number) const;
    int TransmitterCount() const;
    // The first slot, in receiver then slot order, that carries the number (not 0).
    std::optional<TSlotRef> FindSlot(int number) const;
    // The receiver's radio channel, 1-4 (low four bits of its slot-0 channel byte).
    int ReceiverChannel(int receiver) const;
    // Index (0-3) of the receiver whose slot 0 carries this number, first match.
    std::optional<int> FindReceiver(int number) const;

    // For building networks by hand (tests, demo data).
    void SetSlot(int receiver, int slot, const TSlot& value);
    void SetTransmitter(int number, const TTransmitterEntry& entry);
    void SetReceiverFlags(int receiver, bool registered, bool secondFlag);
    void SetRegisteredCount(int count) { registeredCount_ = count; }

private:
    TRadioLoadResult LoadKinds(const TSarvoTable* table);
    TRadioLoadResult LoadSlotBytes(const TSarvoTable* table, uint8_t TSlot::*field);
    TRadioLoadResult LoadTransmitters(const TSarvoTable* table);
    void DeriveReceiverFlags();

    std::array<std::array<TSlot, kSlots>, kReceivers> slots_{};
    std::array<bool, kReceivers> registered_{};
    std::array<bool, kReceivers> secondFlag_{};
    int registeredCount_ = 0;
    std::array<TTransmitterEntry, kTransmitters> transmitters_{};
};
