// Firmware writing of TSarvoDevice: the panel firmware link (extended packets, classic
// chunks) and the built-in-module link (module blocks, word-bank pages).
#include "link/SarvoDevice.h"

#include "link/Crc8Maxim.h"
#include "link/SarvoTable.h"

#include <algorithm>

namespace {
// Module blocks and word-bank pages leave in writes of kUsbPacket bytes, so one kPiece of 256
// bytes takes four port writes.
constexpr uint8_t kSync = 0x55;
constexpr uint8_t kReplySync = 0xAA;
constexpr uint8_t kFirmwareCommand = 0x1A;
constexpr uint32_t kUsbPacket = 64;
constexpr uint32_t kPiece = 256;
// Group byte of module frames: the receiver group when moduleSubMode_ is 0 and the voice group
// otherwise; word-bank frames always use the voice group.
constexpr uint8_t kReceiverGroup = 0x12;
constexpr uint8_t kVoiceGroup = 0x1A;
constexpr uint8_t kWordBankStart = 0x39;
constexpr uint8_t kWordBankSize = 0x34;
constexpr uint8_t kWordBankEnd = 0x0A;
// The word-bank module answers once its flash has caught up.
constexpr int kWordBankStartAttempts = 5;
// With the waits WriteWordBank passes, the start reply may take up to 5 × 100 ms and each page
// reply up to 20 × 10 ms before the write gives up.
constexpr int kWordBankPageAttempts = 20;
} // namespace

// Records the error code and returns false, so a failing step can end its caller with one return.
bool TSarvoDevice::Fail(uint8_t lastError)
{
    lastError_ = lastError;
    return false;
}

TFirmwarePlan TSarvoDevice::FirmwarePlanFor(uint64_t fileSize) const
{
    return TFirmwarePlan::For(fileSize, linkType_, moduleSubMode_, extended_);
}

// Clears the previous error, then lets TFirmwarePlan pick the route and sizes from the file size,
// link type, module sub-mode and extended flag. No port gives kNoReply, and a plan that is not Ok
// or has no route gives kRefused.
bool TSarvoDevice::WriteFirmware(const std::vector<uint8_t>& file)
{
    lastError_ = SarvoError::kNone;
    if (port_ == nullptr)
        return Fail(SarvoError::kNoReply);
    const TFirmwarePlan plan = FirmwarePlanFor(file.size());
    if (!plan.Ok())
        return Fail(SarvoError::kRefused);
    switch (plan.Route) {
    case TFirmwarePlan::TRoute::ExtendedPackets: return WriteFirmwareExtended(file, plan);
    case TFirmwarePlan::TRoute::ClassicChunks: return WriteFirmwareClassic(file, plan);
    case TFirmwarePlan::TRoute::ModuleBlocks: return WriteFirmwareModule(file, plan);
    case TFirmwarePlan::TRoute::WordBankPages: return WriteWordBank(file, plan);
    case TFirmwarePlan::TRoute::None: break;
    }
    return Fail(SarvoError::kRefused);
}

bool TSarvoDevice::WriteFirmwareExtended(const std::vector<uint8_t>& file, const TFirmwarePlan& plan)
{
    // The image goes whole, zero-padded to whole packets, as block 0 from address 0.
    TSarvoTable block(0, 0, static_cast<int32_t>(file.size() + plan.Padding));
    std::copy(file.begin(), file.end(), block.Data());
    return WriteBlock(block);
}

// Expects the file as a start record, then plan.Packets packets of plan.PacketSize bytes, then a
// trailing checksum. The record and checksum go byte by byte and the packets go whole, and an
// 8-byte status reply decides the result.
bool TSarvoDevice::WriteFirmwareClassic(const std::vector<uint8_t>& file, const TFirmwarePlan& plan)
{
    if (!WriteEachByte(file.data(), TFirmwarePlan::kStartRecord))
        return Fail(SarvoError::kNoReply);
    gauge_.Maximum(static_cast<int>(plan.Packets));
    for (uint32_t i = 0; i < plan.Packets; ++i) {
        // Packet i starts after the start record at i × PacketSize; widening to size_t keeps the
        // product from wrapping in 32 bits.
        if (!port_->Write(file.data() + TFirmwarePlan::kStartRecord + size_t{i} * plan.PacketSize, plan.PacketSize))
            return Fail(SarvoError::kNoReply);
        gauge_.Advance();
        PumpMessages();
    }
    if (!WriteEachByte(file.data() + file.size() - TFirmwarePlan::kChecksum, TFirmwarePlan::kChecksum))
        return Fail(SarvoError::kNoReply);
    uint8_t reply[8] = {};
    return AcceptStatus(ReadEachByte(reply, 8), reply);
}

bool TSarvoDevice::AcceptModuleReply(bool commandByte)
{
    uint8_t reply[7] = {};
    // A reply counts as received only if it opens with the reply sync byte and, when commandByte
    // is set, echoes the firmware command in its second byte. AcceptStatus then judges it.
    const bool received = ReadShortReply(reply) && reply[0] == kReplySync && (!commandByte || reply[1] == kFirmwareCommand);
    return AcceptStatus(received, reply);
}

bool TSarvoDevice::PollModuleReply(int attempts, uint32_t waitMs, bool commandByte)
{
    bool refused = false;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Wait(waitMs);
        if (AcceptModuleReply(commandByte)) {
            lastError_ = SarvoError::kNone; // an earlier silent attempt does not count
            return true;
        }
        // A refusal seen on any attempt is remembered, since a later attempt can leave a different
        // code in lastError_.
        refused = refused || lastError_ == SarvoError::kRefused;
    }
    // A refusal among the answers says more than the silence after it.
    return Fail(refused ? SarvoError::kRefused : SarvoError::kNoReply);
}

bool TSarvoDevice::SendModuleBlock(uint8_t group, uint8_t sequence, const uint8_t* data)
{
    // Frame: sync, group, firmware command, sequence, then 256 data bytes and one CRC-8 byte, 261
    // bytes in all.
    const uint8_t header[4] = {kSync, group, kFirmwareCommand, sequence};
    if (!WriteEachByte(header, 4))
        return false;
    for (uint32_t i = 0; i < kPiece / kUsbPacket; ++i)
        if (!port_->Write(data + i * kUsbPacket, kUsbPacket))
            return false;
    // The header's CRC seeds the data's CRC, so the one byte depends on all 260 bytes before it.
    // Failures return false without setting lastError_, and callers report kNoReply.
    const uint8_t crc = TCrc8Maxim::Compute(data, kPiece, TCrc8Maxim::Compute(header, 4));
    return port_->Write(&crc, 1);
}

bool TSarvoDevice::WriteFirmwareModule(const std::vector<uint8_t>& file, const TFirmwarePlan& plan)
{
    const uint8_t group = moduleSubMode_ == 0 ? kReceiverGroup : kVoiceGroup;
    std::vector<uint8_t> start{kSync, group, kFirmwareCommand, 0x01};
    start.insert(start.end(), file.begin(), file.begin() + TFirmwarePlan::kStartRecord);
    // The start frame is numbered 1 and carries the file's start record; its CRC covers every byte
    // before it.
    start.push_back(TCrc8Maxim::Compute(start.data(), start.size()));
    if (!WriteEachByte(start.data(), static_cast<uint32_t>(start.size())))
        return Fail(SarvoError::kNoReply);
    Wait(10);
    if (!AcceptModuleReply(true))
        return false;
    gauge_.Maximum(static_cast<int>(plan.Packets));
    uint8_t sequence = 2; // the start record was number 1
    // Block l is read from kStartRecord + l × 256 and numbered l + 2, and each block must be
    // answered before the next. The sequence is 8 bits, so past 255 it wraps to 0.
    for (uint32_t l = 0; l < plan.Packets; ++l, ++sequence) {
        if (!SendModuleBlock(group, sequence, file.data() + TFirmwarePlan::kStartRecord + size_t{l} * kPiece))
            return Fail(SarvoError::kNoReply);
        gauge_.Advance();
        PumpMessages();
        if (!AcceptModuleReply(true))
            return false;
    }
    // The end frame takes the next sequence number and the file's last two bytes; after blocks 2,
    // 3 and 4 it carries 5.
    uint8_t end[7] = {kSync, group, kFirmwareCommand, sequence, file[file.size() - 2], file[file.size() - 1], 0};
    end[6] = TCrc8Maxim::Compute(end, 6);
    if (!WriteEachByte(end, 7))
        return Fail(SarvoError::kNoReply);
    Wait(10);
    return AcceptModuleReply(true);
}

bool TSarvoDevice::WriteWordBank(const std::vector<uint8_t>& file, const TFirmwarePlan& plan)
{
    if (!SendShort(kVoiceGroup, kWordBankStart, 0))
        return Fail(SarvoError::kNoReply);
    if (!PollModuleReply(kWordBankStartAttempts, 100, false))
        return false;
    // Page count is little-endian in bytes 5 and 6: 300 pages give 0x2C, 0x01.
    uint8_t size[8] = {kSync, kVoiceGroup, kWordBankSize, 0x00, 0x00, static_cast<uint8_t>(plan.Packets & 0xFF),
                       static_cast<uint8_t>(plan.Packets >> 8), 0};
    size[7] = TCrc8Maxim::Compute(size, 7);
    if (!WriteEachByte(size, 8))
        return Fail(SarvoError::kNoReply);
    Wait(100);
    if (!AcceptModuleReply(false))
        return false;
    std::vector<uint8_t> pages(file);
    // The pages are a zero-padded copy of the file in whole 256-byte pages; resize also drops any
    // bytes beyond plan.Packets pages.
    pages.resize(size_t{plan.Packets} * kPiece, 0);
    gauge_.Maximum(static_cast<int>(plan.Packets));
    for (uint32_t l = 0; l < plan.Packets; ++l) {
        if (!SendModuleBlock(kVoiceGroup, static_cast<uint8_t>(l + 1), pages.data() + size_t{l} * kPiece))
            return Fail(SarvoError::kNoReply);
        if (!PollModuleReply(kWordBankPageAttempts, 10, true))
            return false;
        gauge_.Advance();
        PumpMessages();
    }
    Wait(50);
    // Pages were numbered from 1, and the end command carries the page count plus one, truncated
    // to 8 bits: 3 pages give 4.
    if (!SendShort(kVoiceGroup, kWordBankEnd, static_cast<uint8_t>(plan.Packets + 1)))
        return Fail(SarvoError::kNoReply);
    Wait(50);
    return AcceptModuleReply(false);
}
