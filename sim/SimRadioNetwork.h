#pragma once
#include "sim/SimDeviceProfile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The radio network of a simulated panel: memory tables 16 to 20 and the one radio
// operation in progress. Operations finish after a configurable number of polls.
class TSimRadioNetwork {
public:
    struct TTable {
        uint16_t Id = 0;
        uint32_t Start = 0;
        std::vector<uint8_t> Data;
    };
    static constexpr int kReceivers = 4;
    static constexpr int kSlots = 49;

    explicit TSimRadioNetwork(TSimRadioSettings settings = {});

    // A receiver on channel 1 with a transmitter, a key fob, a repeater and a transmitter
    // behind it (the devices TSimContentSeeder::RadioDevices lists).
    void SeedSampleNetwork();
    void Clear();

    std::vector<TTable>& Tables() { return tables_; }
    const TTable* FindTable(uint16_t id) const;
    TSimRadioSettings& Settings() { return settings_; }

    // Handles one radio command (0xA0 or 0xA1). Returns the reply without its checksum
    // (byte 0 0xAA, byte 3 status, bytes 4-5 result), or nothing while the polled
    // operation is still running. `refuse` makes a start command decline (status 0).
    std::optional<std::vector<uint8_t>> Handle(uint8_t code, const std::vector<uint8_t>& payload, bool refuse);

    // Registers a device in a free slot of a receiver (also used to build test networks).
    bool AttachDevice(int receiver, uint8_t kind, uint8_t number, uint8_t owner, uint8_t channel, uint8_t type);
    void RegisterReceiverSlot(int receiver, uint8_t channel);

    // Goes up whenever an operation changed the tables.
    uint32_t Revision() const { return revision_; }
    // The MRO mode of a repeater (0 off, 1 on).
    uint8_t RepeaterMode(uint16_t number) const;

private:
    enum class TOp { None, RegisterReceiver, DeleteReceiver, DeleteAllReceivers, RegisterTransmitter,
                     DeleteTransmitter, DeleteAllTransmitters, Test, RepeaterMode, KeyFob, Parameter, Letter };
    struct TPending {
        TOp Op = TOp::None;
        std::vector<uint8_t> Payload;
        uint32_t Polls = 0;
        bool Applied = false;
        uint8_t Status = 0; // the outcome once applied
    };

    std::vector<uint8_t> StartReply(uint8_t code, const std::vector<uint8_t>& payload, TOp op, bool refuse);
    std::optional<std::vector<uint8_t>> PollReply(uint8_t code, uint8_t sub, TOp op);
    // Carries the pending operation out; false when the network does not allow it.
    bool ApplyOutcome();
    bool RegisterTransmitterNow(const std::vector<uint8_t>& payload);
    bool DeleteTransmitterNow(uint8_t number);
    int FindSlot(int receiver, uint8_t number, uint8_t kind = 0);
    uint8_t& Kind(int receiver, int slot) { return tables_[0].Data[static_cast<size_t>(receiver * kSlots + slot)]; }
    uint8_t& Number(int receiver, int slot) { return tables_[1].Data[static_cast<size_t>(receiver * kSlots + slot)]; }
    uint8_t& Owner(int receiver, int slot) { return tables_[2].Data[static_cast<size_t>(receiver * kSlots + slot)]; }
    uint8_t& Channel(int receiver, int slot) { return tables_[3].Data[static_cast<size_t>(receiver * kSlots + slot)]; }
    uint8_t& TransmitterEntry(int number) { return tables_[4].Data[static_cast<size_t>(number - 5)]; }
    void ClearSlot(int receiver, int slot);
    void UpdateReceiverFlags();

    TSimRadioSettings settings_;
    std::vector<TTable> tables_;
    TPending pending_;
    std::map<uint16_t, uint8_t> parameters_; // channel-control time by receiver
    std::map<uint16_t, uint8_t> letters_;    // frequency letter by receiver
    uint16_t lastQueriedReceiver_ = 0;
    std::map<uint16_t, uint8_t> repeaterModes_; // MRO mode by repeater number
    uint32_t revision_ = 0;
};
