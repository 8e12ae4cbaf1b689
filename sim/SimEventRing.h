#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The events a simulated panel has logged: every event code its family's records carry,
// in turn, with varying partitions, devices, users and time stamps a few minutes apart,
// so a reading shows every kind of event and every branch of its decoding.
class TSimEventRing {
public:
    static constexpr int kSlots = 999;
    static constexpr std::size_t kRecordSize = 16;
    // Where a full ring of a freshly built panel writes next: inside the ring, so it has
    // wrapped and a reading must rotate it.
    static constexpr uint16_t kDefaultPointer = 412;

    using TRecord = std::array<uint8_t, kRecordSize>;

    // The event codes of a family's records (1 and 3 share theirs; 2 and 5 have their own).
    static const std::vector<uint16_t>& Codes(int family);
    // `count` records, oldest first.
    static std::vector<TRecord> Records(int family, int count);
    // The ring memory (999 slots) holding the records as the panel stores them: a full
    // ring from slot `pointer` on (oldest there), a partial one from slot 0.
    static std::vector<uint8_t> RingBytes(const std::vector<TRecord>& records, uint16_t pointer);
    // The pointer a panel with `count` records has when none is chosen.
    static uint16_t DefaultPointer(int count);
};
