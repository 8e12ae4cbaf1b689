/*
 * Builds the simulated device, takes the host's USB transfers, applies reply faults and cuts the
 * OUT byte stream into frames. HostWrite appends bytes to rx_ and runs Process. While the device
 * stays plugged in, Process hands bytes to a pending classic firmware receipt or raw transfer
 * first; otherwise ParseFrame picks module-bridge framing or extended/classic framing. Each parse
 * consumes a frame, waits for more bytes, or drops one byte to resynchronise. Handlers queue
 * replies into tx_ through Emit, and HostRead drains them via in_. Fault counters run from the
 * last SetFaultPlan.
 */
#include "sim/SimDevice.h"

#include "link/Crc16.h"
#include "link/Crc8Maxim.h"
#include "sim/SimRadioBackup.h"

#include <algorithm>

namespace {
constexpr uint8_t kSync = 0x55;
constexpr uint8_t kReplySync = 0xAA;
constexpr uint32_t kUsbPacket = 64;
constexpr uint32_t kPage = 256;
constexpr uint32_t kPacketData = 252;
// Upper bound on rx_; past it only the newest 65536 bytes are kept.
constexpr size_t kMaxPendingInput = 1 << 16;
// Replies a host never reads pile up no further than this (the largest legitimate
// answer, 256 classic pages, is about 1100 packets); a real device would stall.
constexpr size_t kMaxQueuedPackets = 1 << 13;
} // namespace

TSimDevice::TSimDevice(TSimDeviceProfile profile, std::vector<uint8_t> memory)
    : profile_(std::move(profile)), memory_(std::move(memory)), radio_(profile_.Radio)
{
    if (memory_.empty())
        memory_.assign(profile_.MemorySize, 0);
    moduleMemory_.assign(profile_.ReceiverModuleMemorySize, 0);
    eventLog_.emplace(profile_, memory_);
    // Only the extended panel family gets the sample radio network, and RadioBackupFor fills in a
    // missing backup layout from the descriptor before it is adopted.
    if (profile_.Family == TSimFamily::ExtendedPanel) {
        radio_.SeedSampleNetwork();
        if (!profile_.RadioBackup && profile_.RadioBackupFor)
            profile_.RadioBackup = profile_.RadioBackupFor(profile_.Descriptor);
        AdoptRadioBackup();
    }
}

void TSimDevice::AdoptRadioBackup()
{
    // A backup layout that does not fit the memory leaves both the network and memory untouched,
    // and radioMirrored_ keeps its old value.
    if (!profile_.RadioBackup || !TSimRadioBackup::Fits(*profile_.RadioBackup, memory_.size()))
        return;
    // Regions that are still empty receive the network; regions that already hold one replace the
    // network.
    if (TSimRadioBackup::Empty(*profile_.RadioBackup, memory_))
        MirrorRadioBackup();
    else
        RebuildRadioFromBackup();
}

void TSimDevice::MirrorRadioBackup()
{
    if (profile_.RadioBackup)
        TSimRadioBackup::Mirror(radio_, *profile_.RadioBackup, memory_);
    // The revision is recorded even when there is no backup layout, so the network counts as
    // mirrored.
    radioMirrored_ = radio_.Revision();
}

void TSimDevice::RebuildRadioFromBackup()
{
    if (profile_.RadioBackup)
        TSimRadioBackup::Rebuild(radio_, *profile_.RadioBackup, memory_);
    radioMirrored_ = radio_.Revision();
}

// ---------------------------------------------------------------------------
// USB side

void TSimDevice::SetFaultPlan(const TSimFaultPlan& plan)
{
    faultPlan_ = plan;
    // Both counters restart, so FromReply and AfterPackets count from this plan.
    repliesSincePlan_ = 0;
    packetsSincePlan_ = 0;
}

void TSimDevice::Unplug()
{
    // A second Unplug does nothing, so the handler fires once per unplug.
    if (!plugged_)
        return;
    plugged_ = false;
    // Half-done state is cleared before the handler runs, so the handler sees an idle device.
    ResetProtocol();
    if (unplugHandler_)
        unplugHandler_();
}

void TSimDevice::ResetProtocol()
{
    tx_.clear();
    in_.Clear();
    rx_.clear();
    mode_ = 0;
    window_ = TWindow{};
    readArmed_ = false;
    readPacketsLeft_ = 0;
    readNextPacket_ = 0;
    writePackets_ = 0;
    rawKind_ = TRawKind::None;
    rawExpected_ = 0;
    rawFirstPage_ = 0;
    rawPageCount_ = 0;
    rawCrcSeed_ = 0;
    bridge_ = false;
    bridgeFirstFrame_ = false;
    bridgeGroup_ = 0;
    shortWriteArmed_ = false;
    shortWriteStart_ = 0;
    shortWritePages_ = 0;
    firmware_ = TFirmwareReceipt{};
}

void TSimDevice::KeepFrameHistory(size_t limit)
{
    frameHistoryLimit_ = limit;
    // Shrinking the limit drops the oldest frames; a limit of 0 empties the history.
    while (frames_.size() > frameHistoryLimit_)
        frames_.pop_front();
}

void TSimDevice::RecordFrame(const std::vector<uint8_t>& frame)
{
    // Counted even when no history is kept.
    ++framesReceived_;
    if (frameHistoryLimit_ == 0)
        return;
    if (frames_.size() == frameHistoryLimit_)
        frames_.pop_front();
    frames_.push_back(frame);
}

void TSimDevice::CountPacket()
{
    ++packetsSincePlan_;
}

bool TSimDevice::HostWrite(const uint8_t* data, uint32_t count)
{
    if (!plugged_)
        return false;
    // Packets are ceil(count / 64) with a minimum of 1: 130 bytes count as 3 packets, and 0 bytes
    // count as 1.
    const uint32_t packets = std::max<uint32_t>(1, (count + kUsbPacket - 1) / kUsbPacket);
    // With AfterPackets 10 and 8 packets counted, a 3-packet write unplugs the device and none of
    // its bytes are taken.
    if (faultPlan_.Kind == TSimFaultKind::Unplug && packetsSincePlan_ + packets > faultPlan_.AfterPackets) {
        Unplug();
        return false;
    }
    packetsSincePlan_ += packets;
    bytesReceived_ += count;
    rx_.insert(rx_.end(), data, data + count);
    if (rx_.size() > kMaxPendingInput) // garbage that never forms a frame
        rx_.erase(rx_.begin(), rx_.end() - static_cast<std::ptrdiff_t>(kMaxPendingInput));
    Process();
    return true;
}

bool TSimDevice::HostRead(uint8_t* buffer, uint32_t count, uint32_t& delivered)
{
    delivered = 0;
    if (!plugged_)
        return false;
    // An idle read or a zero-byte read delivers nothing, counts no packet and cannot trigger the
    // unplug fault.
    if ((tx_.empty() && !in_.HasPending()) || count == 0)
        return true;
    // Each non-empty read counts as one packet, however many bytes it delivers.
    if (faultPlan_.Kind == TSimFaultKind::Unplug && packetsSincePlan_ + 1 > faultPlan_.AfterPackets) {
        Unplug();
        return false;
    }
    CountPacket();
    // in_ calls back when it needs another packet; with tx_ empty the callback leaves the packet
    // untouched and still returns true.
    return in_.Read(buffer, count, delivered, [this](std::vector<uint8_t>& packet) {
        if (!tx_.empty()) {
            packet = std::move(tx_.front());
            tx_.pop_front();
        }
        return true;
    });
}

// ---------------------------------------------------------------------------
// Replies and faults

TSimDevice::TReplyFault TSimDevice::NextReplyFault()
{
    // The counter rises before the test, so the first reply after SetFaultPlan is reply 1.
    // FromReply is inclusive, and ReplyCount 0 means no end: FromReply 3 with ReplyCount 2 faults
    // replies 3 and 4.
    ++repliesSincePlan_;
    TReplyFault fault;
    const TSimFaultPlan& plan = faultPlan_;
    const bool inRange = repliesSincePlan_ >= plan.FromReply &&
                         (plan.ReplyCount == 0 || repliesSincePlan_ < plan.FromReply + plan.ReplyCount);
    if (!inRange)
        return fault;
    // All four flags compare the same Kind, so at most one is set.
    fault.Drop = plan.Kind == TSimFaultKind::DropReply;
    fault.Corrupt = plan.Kind == TSimFaultKind::CorruptCrc;
    fault.Truncate = plan.Kind == TSimFaultKind::TruncateReply;
    fault.Refuse = plan.Kind == TSimFaultKind::RefuseStatus;
    return fault;
}

std::vector<std::vector<uint8_t>> TSimDevice::SplitPackets(const std::vector<uint8_t>& bytes)
{
    std::vector<std::vector<uint8_t>> packets;
    // 150 bytes become packets of 64, 64 and 22 bytes; empty input yields no packets.
    for (size_t at = 0; at < bytes.size(); at += kUsbPacket) {
        const size_t end = std::min(bytes.size(), at + kUsbPacket);
        packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return packets;
}

void TSimDevice::Emit(std::vector<std::vector<uint8_t>> packets, const TReplyFault& fault)
{
    // A dropped reply never reaches the corruption or truncation steps.
    if (fault.Drop || packets.empty())
        return;
    // Flips every bit of the final byte of the final packet.
    if (fault.Corrupt && !packets.back().empty())
        packets.back().back() ^= 0xFF;
    if (fault.Truncate) {
        // A multi-packet reply loses its last packet; a single packet keeps its first half, so a
        // 1-byte reply vanishes entirely.
        if (packets.size() > 1) {
            packets.pop_back();
        } else {
            std::vector<uint8_t>& only = packets.front();
            only.resize(only.size() / 2);
            if (only.empty())
                packets.clear();
        }
    }
    for (std::vector<uint8_t>& packet : packets) {
        // Once the queue reaches its cap, the rest of this reply is discarded.
        if (tx_.size() >= kMaxQueuedPackets)
            return;
        tx_.push_back(std::move(packet));
    }
}

void TSimDevice::EmitSingle(std::vector<uint8_t> reply, const TReplyFault& fault)
{
    std::vector<std::vector<uint8_t>> packets;
    packets.push_back(std::move(reply));
    Emit(std::move(packets), fault);
}

// ---------------------------------------------------------------------------
// Parsing the OUT byte stream

void TSimDevice::Process()
{
    while (plugged_) {
        // A classic firmware receipt outranks raw transfers and framing, and it is fed as soon as
        // any byte is present.
        if (firmware_.RawLeft > 0) {
            if (rx_.empty())
                return;
            TakeClassicFirmware();
            continue;
        }
        if (rawKind_ != TRawKind::None) {
            // A raw transfer waits until all rawExpected_ bytes have arrived.
            if (rx_.size() < rawExpected_)
                return;
            HandleRaw();
            continue;
        }
        if (rx_.empty())
            return;
        const TParse result = ParseFrame();
        if (result == TParse::NeedMore)
            return;
        // NeedMore waits for the next HostWrite; DropByte removes one byte and tries again at the
        // next position.
        if (result == TParse::DropByte)
            rx_.erase(rx_.begin());
    }
}

TSimDevice::TParse TSimDevice::ParseFrame()
{
    return bridge_ ? ParseModuleFrame() : ParseExtendedOrClassic();
}

TSimDevice::TParse TSimDevice::ParseExtendedOrClassic()
{
    if (rx_[0] != kSync)
        return TParse::DropByte;
    if (rx_.size() < 2)
        return TParse::NeedMore;
    // A classic frame is 55 55, four more bytes, then an ARC CRC-16 over the first six bytes,
    // little-endian. An extended panel consumes classic frames but does not answer them.
    if (rx_[1] == kSync) { // classic frame
        if (rx_.size() < 8)
            return TParse::NeedMore;
        std::vector<uint8_t> frame(rx_.begin(), rx_.begin() + 8);
        if (TCrc16::Arc(frame.data(), 6) != Le16(frame.data() + 6))
            return TParse::DropByte;
        rx_.erase(rx_.begin(), rx_.begin() + 8);
        RecordFrame(frame);
        if (profile_.Family != TSimFamily::ExtendedPanel)
            HandleClassic(frame.data());
        return TParse::Consumed;
    }
    // The first address byte must be 00 or FF; any other value cannot start an extended frame.
    if (rx_[1] != 0x00 && rx_[1] != 0xFF)
        return TParse::DropByte;
    if (rx_.size() < 4)
        return TParse::NeedMore;
    // A status byte below 0x10 marks a 4-byte acknowledgement; anything else is a command carrying
    // a length byte at offset 4.
    if (rx_[3] < 0x10) { // acknowledgement: sync, address, status
        std::vector<uint8_t> ack(rx_.begin(), rx_.begin() + 4);
        rx_.erase(rx_.begin(), rx_.begin() + 4);
        RecordFrame(ack);
        if (profile_.Family == TSimFamily::ExtendedPanel)
            HandleAck(Le16(ack.data() + 1), ack[3]);
        return TParse::Consumed;
    }
    if (rx_.size() < 5)
        return TParse::NeedMore;
    // 5 header bytes, the payload, and 2 CRC bytes: a length byte of 3 gives a 10-byte frame.
    const size_t total = 5u + rx_[4] + 2u;
    if (rx_.size() < total)
        return TParse::NeedMore;
    std::vector<uint8_t> frame(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(total));
    const uint16_t crc = Le16(frame.data() + total - 2);
    uint16_t crcInit = 0;
    // Either CRC variant is accepted; the one that matched is passed on to HandleExtended as
    // crcInit.
    if (TCrc16::Arc(frame.data(), total - 2) == crc)
        crcInit = TCrc16::kArcInit;
    else if (TCrc16::Modbus(frame.data(), total - 2) == crc)
        crcInit = TCrc16::kModbusInit;
    else
        return TParse::DropByte; // a damaged frame: resynchronise on the next sync byte
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(total));
    RecordFrame(frame);
    std::vector<uint8_t> payload(frame.begin() + 5, frame.end() - 2);
    const uint16_t address = Le16(frame.data() + 1);
    // Frames addressed to FFFF go to the event log first for every family; only if it declines
    // them does an extended panel handle them.
    if (address == 0xFFFF && HandleEventLog(frame[3], payload))
        return TParse::Consumed;
    if (profile_.Family == TSimFamily::ExtendedPanel)
        HandleExtended(address, frame[3], payload, crcInit);
    return TParse::Consumed;
}

TSimDevice::TParse TSimDevice::ParseModuleFrame()
{
    const bool sync = rx_[0] == kSync;
    const bool groupFirst = rx_[0] == 0x12 || rx_[0] == 0x1A;
    if (!sync && !(groupFirst && bridgeFirstFrame_))
        return TParse::DropByte;
    // Right after the bridge opens, a frame starting with group byte 12 or 1A gets a sync byte put
    // in front of it.
    if (!sync) { // the first request after the bridge may come without its sync byte
        rx_.insert(rx_.begin(), kSync);
    }
    const bool insertedSync = !sync;
    // Removes the inserted sync on every early return, so NeedMore or DropByte sees the original
    // bytes; otherwise DropByte would remove the inserted byte instead of the real one.
    auto undoInsert = [&]() {
        if (insertedSync)
            rx_.erase(rx_.begin());
    };
    if (rx_.size() < 2) {
        undoInsert();
        return TParse::NeedMore;
    }
    // Firmware framing is checked before the short-command forms, and a nonzero length claims the
    // frame.
    if (const size_t firmwareLength = ModuleFirmwareFrameLength(); firmwareLength != 0) {
        if (rx_.size() < firmwareLength) { // also while it is undecided
            undoInsert();
            return TParse::NeedMore;
        }
        std::vector<uint8_t> frame(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(firmwareLength));
        rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(firmwareLength));
        RecordFrame(frame);
        bridgeFirstFrame_ = false;
        HandleModuleFirmwareFrame(frame);
        return TParse::Consumed;
    }
    const uint8_t second = rx_[1];
    // Commands 93 and 94 are 7 bytes long and the others 5; the last byte is a CRC-8 (Maxim) over
    // the bytes before it.
    const size_t length = (second == 0x93 || second == 0x94) ? 7 : 5;
    if (second != 0x12 && second != 0x1A && second != 0x93 && second != 0x94) {
        undoInsert();
        return TParse::DropByte;
    }
    if (rx_.size() < length) {
        undoInsert();
        return TParse::NeedMore;
    }
    std::vector<uint8_t> frame(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(length));
    if (TCrc8Maxim::Compute(frame.data(), length - 1) != frame[length - 1]) {
        undoInsert();
        return TParse::DropByte;
    }
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(length));
    RecordFrame(frame);
    // After the first accepted frame, later frames must carry their own sync byte.
    bridgeFirstFrame_ = false;
    // Page fields are little-endian: bytes 10 01 give page 0x0110.
    if (second == 0x93)
        HandleShortPageRead(static_cast<uint32_t>(frame[2] | (frame[3] << 8)));
    else if (second == 0x94)
        HandleShortWriteStart(static_cast<uint32_t>(frame[2] | (frame[3] << 8)),
                              static_cast<uint32_t>(frame[4] | (frame[5] << 8)));
    else
        HandleShort(frame[1], frame[2], frame[3]);
    return TParse::Consumed;
}
