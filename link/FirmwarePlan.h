#pragma once
#include <cstdint>
#include <string>

// How a firmware file of a given size travels on the link the device was connected on:
// which route, how many packets of what size, and how many padding bytes the last one
// carries. A route the size cannot travel is refused here, before anything is sent.
struct TFirmwarePlan {
    enum class TRoute {
        None,
        ExtendedPackets, // panel firmware link, extended device: 252-byte write packets
        ClassicChunks,   // panel firmware link, classic device: 8 bytes, 64-byte chunks, 2 bytes
        ModuleBlocks,    // module link, receiver or voice module: start, 256-byte blocks, end
        WordBankPages,   // module link, word bank: 256-byte pages
    };

    static constexpr uint32_t kExtendedPacket = 252;
    static constexpr uint32_t kClassicChunk = 64;
    static constexpr uint32_t kModuleBlock = 256;
    static constexpr uint32_t kWordBankPage = 256;
    // A start record and a checksum frame the payload of classic and module routes.
    static constexpr uint32_t kStartRecord = 8;
    static constexpr uint32_t kChecksum = 2;

    TRoute Route = TRoute::None;
    uint32_t Packets = 0;    // data packets, chunks, blocks or pages
    uint32_t PacketSize = 0;
    uint32_t Padding = 0;    // zero bytes added to fill the last packet
    std::string Refusal;     // empty when the file can be sent

    bool Ok() const { return Refusal.empty(); }

    static TFirmwarePlan For(uint64_t fileSize, int32_t linkType, uint8_t subMode, bool extendedDevice);
    static const char* RouteName(TRoute route);
};
