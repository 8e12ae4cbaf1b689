#include "link/FirmwarePlan.h"

#include "link/LinkType.h"

namespace {
// Packet counts travel in 16 bits (the extended write descriptor carries count + 1).
constexpr uint64_t kMaxCount16 = 0xFFFF;

TFirmwarePlan Refused(TFirmwarePlan::TRoute route, std::string why)
{
    TFirmwarePlan plan;
    plan.Route = route;
    plan.Refusal = std::move(why);
    return plan;
}

TFirmwarePlan Padded(TFirmwarePlan::TRoute route, uint64_t bytes, uint32_t packetSize)
{
    TFirmwarePlan plan;
    plan.Route = route;
    plan.PacketSize = packetSize;
    plan.Packets = static_cast<uint32_t>((bytes + packetSize - 1) / packetSize);
    plan.Padding = static_cast<uint32_t>(uint64_t{plan.Packets} * packetSize - bytes);
    return plan;
}

// Classic and module routes send the payload between the start record and the checksum
// in whole pieces. A payload that does not divide would lose its tail on the way (the
// device would then refuse the checksum with the firmware half replaced), so it is
// refused before anything is sent.
TFirmwarePlan Framed(TFirmwarePlan::TRoute route, uint64_t fileSize, uint32_t packetSize)
{
    const uint64_t framing = TFirmwarePlan::kStartRecord + TFirmwarePlan::kChecksum;
    if (fileSize < framing)
        return Refused(route, "the file is shorter than a start record and a checksum (" + std::to_string(framing) +
                                  " bytes)");
    const uint64_t payload = fileSize - framing;
    if (payload % packetSize != 0)
        return Refused(route, "the payload (" + std::to_string(payload) + " bytes between the start record and the "
                              "checksum) is not a whole number of " + std::to_string(packetSize) + "-byte pieces");
    TFirmwarePlan plan;
    plan.Route = route;
    plan.PacketSize = packetSize;
    plan.Packets = static_cast<uint32_t>(payload / packetSize);
    return plan;
}
} // namespace

TFirmwarePlan TFirmwarePlan::For(uint64_t fileSize, int32_t linkType, uint8_t subMode, bool extendedDevice)
{
    if (linkType == SarvoLink::kPanelFirmware && extendedDevice) {
        TFirmwarePlan plan = Padded(TRoute::ExtendedPackets, fileSize, kExtendedPacket);
        if (fileSize == 0)
            return Refused(TRoute::ExtendedPackets, "the file is empty");
        if (plan.Packets + uint64_t{1} > kMaxCount16)
            return Refused(TRoute::ExtendedPackets, "the file needs more than 65534 packets");
        return plan;
    }
    if (linkType == SarvoLink::kPanelFirmware)
        return Framed(TRoute::ClassicChunks, fileSize, kClassicChunk);
    if (linkType == SarvoLink::kModule && (subMode == 0 || subMode == 2))
        return Framed(TRoute::ModuleBlocks, fileSize, kModuleBlock);
    if (linkType == SarvoLink::kModule && subMode == 1) {
        // The last partial page goes out zero-padded: a word bank cut short at a page
        // boundary would lose the end of its last sound.
        TFirmwarePlan plan = Padded(TRoute::WordBankPages, fileSize, kWordBankPage);
        if (fileSize == 0)
            return Refused(TRoute::WordBankPages, "the file is empty");
        if (plan.Packets > kMaxCount16)
            return Refused(TRoute::WordBankPages, "the word bank needs more than 65535 pages");
        return plan;
    }
    return Refused(TRoute::None, "firmware cannot be written on this link (connect on the firmware or module link)");
}

const char* TFirmwarePlan::RouteName(TRoute route)
{
    switch (route) {
    case TRoute::ExtendedPackets: return "extended packets";
    case TRoute::ClassicChunks: return "classic chunks";
    case TRoute::ModuleBlocks: return "module blocks";
    case TRoute::WordBankPages: return "word bank pages";
    case TRoute::None: break;
    }
    return "none";
}
