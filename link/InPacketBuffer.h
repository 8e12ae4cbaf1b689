#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Serves reads from a device's IN packets the way a USB bulk transfer completes: a read
// of `count` bytes goes on into the next packet while the packets are full-sized, and ends
// with a short packet, with `count` bytes, or when no packet arrives. A 258-byte answer
// sent as four full packets and a 2-byte one is therefore one read. What a read leaves of
// a packet is kept for the next read, which continues into further packets only when that
// packet was full-sized (its answer may go on).
class TInPacketBuffer {
public:
    // Fetches one packet: false when the transfer failed (device gone); an empty packet
    // when nothing arrived in time.
    using TFetch = std::function<bool(std::vector<uint8_t>& packet)>;

    explicit TInPacketBuffer(uint32_t packetSize = 64) : packetSize_(packetSize) {}

    void SetPacketSize(uint32_t packetSize) { packetSize_ = packetSize; }
    // Drops what is left of the last packet.
    void Clear();
    bool HasPending() const { return !pending_.empty(); }

    // Delivers up to `count` bytes. False only when a fetch failed before any byte was
    // delivered.
    bool Read(uint8_t* buffer, uint32_t count, uint32_t& delivered, const TFetch& fetch);

private:
    uint32_t TakePending(uint8_t* buffer, uint32_t count);

    uint32_t packetSize_;
    std::vector<uint8_t> pending_;
    bool pendingEndsAnswer_ = true;
};
