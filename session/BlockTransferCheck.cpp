/*
 * Decides, before any frame is sent, whether the device object could carry a block read or write,
 * and returns an empty string when it could or a reason otherwise. Both checks reduce the block to
 * the 256-byte pages it covers through CoveringPages and compare them with what the link's frames
 * can address. A write first rules out links that move no memory, then counts packets for extended
 * devices. For other devices it repeats the read checks, since a partial page is read before it is
 * written, and adds the short-frame limits.
 */
#include "session/BlockTransferCheck.h"

#include "link/LinkType.h"
#include "link/SarvoDevice.h"
#include "link/SarvoTable.h"

namespace {
constexpr unsigned long long kPage = 256;
constexpr unsigned long long kPacketData = 252;
constexpr unsigned long long kClassicPages = 256;   // a classic frame addresses pages with one byte
constexpr unsigned long long kShortPages = 0x10000; // a short frame with two
constexpr unsigned long long kMaxExtendedPackets = 0xFFFF;

// Device code 18 on any link except the short-device one is held to ReadRefusal's 255-page limit
// on both the first page and the count.
bool IsReceiverStream(const TSarvoDevice& device)
{
    return device.Descriptor().DeviceCode == 18 && device.LinkType() != SarvoLink::kShortDevice;
}
} // namespace

TBlockTransferCheck::TPages TBlockTransferCheck::CoveringPages(const TSarvoTable& block)
{
    const auto start = static_cast<unsigned long long>(block.Start());
    const auto end = start + static_cast<unsigned long long>(block.Size());
    TPages pages;
    pages.First = start / kPage;
    // Example: Start 250, Size 10 gives end 260, First 0 and Count 259/256 - 0 + 1 = 2. An empty
    // block covers no pages.
    pages.Count = end == start ? 0 : (end - 1) / kPage - pages.First + 1;
    return pages;
}

std::string TBlockTransferCheck::Range(const TSarvoTable& block)
{
    return std::to_string(block.Size()) + " bytes at address " + std::to_string(block.Start());
}

std::string TBlockTransferCheck::ReadRefusal(const TSarvoDevice& device, const TSarvoTable& block)
{
    if (block.Start() < 0)
        return "a negative address cannot be read";
    // Extended devices and empty blocks skip every page check on a read; only a negative start
    // refuses them.
    if (device.IsExtended() || block.Size() == 0)
        return {};
    const TPages pages = CoveringPages(block);
    if (IsReceiverStream(device)) {
        if (pages.First > 255 || pages.Count > 255)
            return Range(block) + " lie beyond the 255 pages a receiver's classic frame can address";
        return {};
    }
    const bool isShort = device.LinkType() == SarvoLink::kShortDevice;
    // The limit covers the page after the last one. Example on a classic link: First 255, Count 2
    // gives 257 > 256, so it is refused.
    if (pages.First + pages.Count > (isShort ? kShortPages : kClassicPages))
        return Range(block) + " lie beyond the " + std::to_string(isShort ? kShortPages : kClassicPages) +
               " pages of 256 bytes that " + (isShort ? "short" : "classic") + " frames can address";
    return {};
}

std::string TBlockTransferCheck::WriteRefusal(const TSarvoDevice& device, const TSarvoTable& block)
{
    if (block.Start() < 0)
        return "a negative address cannot be written";
    if (block.Size() == 0)
        return {};
    const int32_t link = device.LinkType();
    if (link == SarvoLink::kModule || link == SarvoLink::kRadioNetwork)
        return std::string("the ") + (link == SarvoLink::kModule ? "built-in module" : "radio-network") +
               " link carries no memory writes (use --link config)";
    if (device.IsExtended()) {
        // Rounds up to 252-byte packets, and one more is counted beyond them. Example: 504 bytes
        // give 2 packets, checked as 3 against 0xFFFF.
        const auto packets = (static_cast<unsigned long long>(block.Size()) + kPacketData - 1) / kPacketData;
        if (packets + 1 > kMaxExtendedPackets)
            return Range(block) + " need more packets than an extended write can count";
        return {};
    }
    if (link == SarvoLink::kPanelFirmware)
        return "a classic device takes its firmware image through the firmware writer, not as a memory write";
    // The checks of a read come first: a partial page is read before it is written.
    if (std::string refusal = ReadRefusal(device, block); !refusal.empty())
        return refusal;
    const TPages pages = CoveringPages(block);
    // The first page's byte address must fit 16 bits. Example: First 256 gives 65536 > 0xFFFF, so
    // it is refused, as is any block over 256 pages.
    if (link == SarvoLink::kShortDevice && (pages.First * kPage > 0xFFFF || pages.Count > 256))
        return Range(block) + " lie beyond what a short-frame write can address";
    return {};
}
