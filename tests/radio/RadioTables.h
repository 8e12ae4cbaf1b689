/*
 * Builds test images of the radio memory tables 16 to 20 and loads them into a TRadioNetwork. Slot
 * writes one slot's kind, number, owner and channel at the same index in tables 16 to 19. Receiver
 * is a Slot call for slot 0, Entry sets a device's byte in table 20, and Flags sets bytes 196 and
 * 197 of table 16. Without and Resized remove or resize a table. Every setter returns *this so
 * calls chain, and LoadInto or Network hand the map to TRadioNetwork::Load through a lookup that
 * answers null for any id not in the map.
 */
#pragma once
#include "link/SarvoTable.h"
#include "radio/RadioNetwork.h"

#include <map>

// Memory tables 16 to 20 as a panel lists them, filled slot by slot.
struct TRadioTables {
    // Table 16 is two bytes longer than tables 17 to 19, which leaves room for bytes 196 and 197
    // that Flags writes.
    std::map<int32_t, TSarvoTable> Tables{{16, TSarvoTable(16, 0, 198)},
                                          {17, TSarvoTable(17, 0, 196)},
                                          {18, TSarvoTable(18, 0, 196)},
                                          {19, TSarvoTable(19, 0, 196)},
                                          {20, TSarvoTable(20, 0, 192)}};

    TRadioTables& Slot(int receiver, int slot, uint8_t kind, uint8_t number, uint8_t owner, uint8_t channel)
    {
        // All four receivers share one flat slot range: receiver index 2, slot 1 lands at 2 *
        // kSlots + 1.
        const int at = receiver * TRadioNetwork::kSlots + slot;
        Tables[16][at] = kind;
        Tables[17][at] = number;
        Tables[18][at] = owner;
        Tables[19][at] = channel;
        return *this;
    }
    // Receiver index r (0-3) present in slot 0 with number r + 1.
    TRadioTables& Receiver(int receiver, uint8_t channel)
    {
        // A receiver slot has kind 1 and is its own owner.
        return Slot(receiver, 0, 1, static_cast<uint8_t>(receiver + 1), static_cast<uint8_t>(receiver + 1), channel);
    }
    TRadioTables& Entry(int number, uint8_t byte)
    {
        // Table 20 is indexed by the device number minus 5, so device 5 is byte 0 and device 196
        // is byte 191, the last of its 192 bytes.
        Tables[20][number - 5] = byte;
        return *this;
    }
    TRadioTables& Flags(uint8_t byte196, uint8_t byte197)
    {
        Tables[16][196] = byte196;
        Tables[16][197] = byte197;
        return *this;
    }
    TRadioTables& Without(int32_t id)
    {
        Tables.erase(id);
        return *this;
    }
    TRadioTables& Resized(int32_t id, int32_t size)
    {
        Tables[id].Resize(size);
        return *this;
    }

    TRadioLoadResult LoadInto(TRadioNetwork& net) const
    {
        return net.Load([this](int32_t id) -> const TSarvoTable* {
            const auto it = Tables.find(id);
            return it == Tables.end() ? nullptr : &it->second;
        });
    }
    TRadioNetwork Network() const
    {
        TRadioNetwork net;
        // Network drops the load result, so tests that need it call LoadInto.
        LoadInto(net);
        return net;
    }
};
