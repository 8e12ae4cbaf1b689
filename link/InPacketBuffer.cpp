/*
 * Keeps the unread rest of the last IN packet, and whether a short packet ended it, so the next
 * Read picks up where the previous one stopped.
 */
#include "link/InPacketBuffer.h"

#include <algorithm>

void TInPacketBuffer::Clear()
{
    pending_.clear();
    pendingEndsAnswer_ = true;
}

uint32_t TInPacketBuffer::TakePending(uint8_t* buffer, uint32_t count)
{
    const uint32_t take = std::min<uint32_t>(count, static_cast<uint32_t>(pending_.size()));
    std::copy_n(pending_.begin(), take, buffer);
    pending_.erase(pending_.begin(), pending_.begin() + take);
    return take;
}

bool TInPacketBuffer::Read(uint8_t* buffer, uint32_t count, uint32_t& delivered, const TFetch& fetch)
{
    delivered = 0;
    // With 64-byte packets, a 10-byte read of a full packet leaves 54 bytes, and the next read may
    // fetch more once those are taken. A leftover from a short packet ends its read.
    bool mayFetch = pending_.empty() || !pendingEndsAnswer_;
    delivered += TakePending(buffer, count);
    while (delivered < count && mayFetch) {
        std::vector<uint8_t> packet;
        if (!fetch(packet))
            return delivered > 0;
        if (packet.empty())
            break;
        if (packet.size() > packetSize_)
            packet.resize(packetSize_);
        pendingEndsAnswer_ = packet.size() < packetSize_;
        pending_ = std::move(packet);
        delivered += TakePending(buffer + delivered, count - delivered);
        mayFetch = !pendingEndsAnswer_;
    }
    return true;
}
