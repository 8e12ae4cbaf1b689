// Frame handlers of TSimDevice: what each family answers to each request.
#include "sim/SimDevice.h"

#include "link/Crc16.h"
#include "link/Crc8Maxim.h"
#include "sim/SimProfiles.h"
#include "sim/SimRadioBackup.h"

#include <algorithm>

namespace {
// Answers each request for its device family: extended panels, the event log, classic panels and
// receivers, and built-in modules behind the bridge. Each answer first draws NextReplyFault, which
// may refuse it or corrupt it. Extended panels keep shared state across calls: a window descriptor
// sets window_, which later write packets and read requests use, and a read request arms a packet
// stream that HandleAck advances one packet per acknowledgement. Classic writes and module page
// writes arm raw reception through the raw* fields, and HandleRaw then consumes exactly
// rawExpected_ bytes.
constexpr uint8_t kReplySync = 0xAA;
constexpr uint8_t kSync = 0x55;
constexpr uint32_t kUsbPacket = 64;
constexpr uint32_t kPage = 256;
constexpr uint32_t kPacketData = 252;
constexpr uint8_t kRefusedStatus = 1;

// The body is taken by value, and its CRC-16 with the given initial value is appended
// little-endian.
std::vector<uint8_t> WithCrc16(std::vector<uint8_t> body, uint16_t crcInit)
{
    AppendLe16(body, TCrc16(crcInit).Compute(body));
    return body;
}

// Rounds up: 600 bytes in 252-byte packets gives 3.
uint32_t CeilDiv(uint64_t value, uint32_t divisor)
{
    return static_cast<uint32_t>((value + divisor - 1) / divisor);
}
} // namespace

// ---------------------------------------------------------------------------
// Extended panel

void TSimDevice::HandleAck(uint16_t address, uint8_t status)
{
    // Only acknowledgements to address 0000 drive the read stream.
    if (address != 0x0000)
        return;
    // The first ack after a read header either cancels the stream (nonzero status) or sends packet
    // 0; a later refused ack sends nothing but keeps the remaining count, so the next good ack
    // continues.
    if (readArmed_) {
        readArmed_ = false;
        if (status != 0)
            readPacketsLeft_ = 0;
        if (readPacketsLeft_ > 0)
            QueueNextDataPacket();
        return;
    }
    if (status == 0 && readPacketsLeft_ > 0)
        QueueNextDataPacket();
}

void TSimDevice::HandleExtended(uint16_t address, uint8_t command, const std::vector<uint8_t>& payload,
                                uint16_t crcInit)
{
    switch (command) {
    case 0x80:
        ReplyIdentify(crcInit);
        break;
    case 0x81:
        ReplyModeSelect(payload, crcInit);
        break;
    case 0x54:
        // Address FFFF marks packet data; a 22-byte payload is a window descriptor; any other
        // payload is a write descriptor or a firmware descriptor.
        if (address == 0xFFFF)
            ReplyWritePacket(payload);
        else if (payload.size() == 22)
            ReplyWindowDescriptor(payload);
        else
            ReplyWriteDescriptor(payload);
        break;
    case 0x82:
        // Address FFFF asks for a radio-table chunk; any other address asks to read the current
        // window.
        if (address == 0xFFFF)
            ReplyTableChunk(payload);
        else
            ReplyReadWindow(payload, crcInit);
        break;
    case 0xC0:
        HandleBridge(payload);
        break;
    case 0xA0:
    case 0xA1:
        ReplyRadio(command, payload);
        break;
    default:
        break; // unknown commands go unanswered
    }
}

void TSimDevice::ReplyIdentify(uint16_t crcInit)
{
    const TReplyFault fault = NextReplyFault();
    const TDeviceDescriptor& d = profile_.Descriptor;
    // Identify body: sync, command, device code, variant, then major, minor and build.
    std::vector<uint8_t> body{kReplySync, 0x80};
    AppendLe16(body, d.DeviceCode);
    AppendLe16(body, d.Variant);
    body.push_back(d.Major);
    body.push_back(d.Minor);
    body.push_back(d.Build);
    EmitSingle(WithCrc16(body, crcInit), fault);
}

void TSimDevice::ReplyModeSelect(const std::vector<uint8_t>& payload, uint16_t crcInit)
{
    if (payload.size() != 1)
        return;
    // The mode is stored whatever its value; BeginPanelFirmware later checks it for firmware mode.
    mode_ = payload[0];
    const TReplyFault fault = NextReplyFault();
    std::vector<uint8_t> body{kReplySync, 0x81};
    // Each table adds ten bytes: a 2-byte id, a 4-byte start and a 4-byte size. The other link
    // echoes the mode, zero-padded to twelve bytes.
    if (crcInit == TCrc16::kModbusInit) { // the radio-network link lists the memory tables
        for (const TSimRadioNetwork::TTable& table : radio_.Tables()) {
            AppendLe16(body, table.Id);
            AppendLe32(body, table.Start);
            AppendLe32(body, static_cast<uint32_t>(table.Data.size()));
        }
    } else {
        body.push_back(mode_);
        body.resize(12, 0);
    }
    EmitSingle(WithCrc16(body, crcInit), fault);
}

void TSimDevice::ReplyStatus4(uint8_t command, bool accepted, const TReplyFault& fault)
{
    // A refusing fault forces status 1 even for an accepted request.
    const uint8_t status = (accepted && !fault.Refuse) ? 0 : kRefusedStatus;
    EmitSingle({kReplySync, command, 0x00, status}, fault);
}

void TSimDevice::ReplyWindowDescriptor(const std::vector<uint8_t>& payload)
{
    const TReplyFault fault = NextReplyFault();
    const uint16_t kind = Le16(payload.data() + 4);
    const uint16_t id = Le16(payload.data() + 12);
    const uint32_t start = Le32(payload.data() + 14);
    const uint32_t size = Le32(payload.data() + 18);
    // Only kind 18 with id 15 or 16 and a nonzero size that fits the memory is valid; the 64-bit
    // sum avoids wraparound. A refused descriptor still replaces the old window and leaves it
    // invalid.
    const bool valid = kind == 18 && (id == 15 || id == 16) && size > 0 &&
                       static_cast<uint64_t>(start) + size <= memory_.size();
    window_ = TWindow{valid, id, start, size};
    ReplyStatus4(0x54, valid, fault);
}

void TSimDevice::ReplyWriteDescriptor(const std::vector<uint8_t>& payload)
{
    // In firmware mode the descriptor opens a panel firmware transfer instead of a memory write.
    if (BeginPanelFirmware(payload))
        return;
    const TReplyFault fault = NextReplyFault();
    bool valid = payload.size() == 12 && window_.Valid;
    if (valid) {
        const uint16_t packetsPlusOne = Le16(payload.data() + 2);
        const uint16_t id = Le16(payload.data() + 4);
        const uint32_t start = Le32(payload.data() + 6);
        // The wire carries the packet count plus one; 0 is read as no packets.
        writePackets_ = packetsPlusOne > 0 ? packetsPlusOne - 1u : 0u;
        // The descriptor must match the window, and the packets must cover its size: 600 bytes
        // need at least 3 packets, since 3 × 252 = 756.
        valid = id == window_.Id && start == window_.Start &&
                static_cast<uint64_t>(writePackets_) * kPacketData >= window_.Size;
    }
    if (!valid)
        writePackets_ = 0;
    ReplyStatus4(0x54, valid, fault);
}

void TSimDevice::ReplyWritePacket(const std::vector<uint8_t>& payload)
{
    // While a panel firmware transfer is open, every FFFF packet goes to it.
    if (firmware_.Target == TFirmwareTarget::Panel) {
        ReplyPanelFirmwarePacket(payload);
        return;
    }
    const TReplyFault fault = NextReplyFault();
    const bool valid = payload.size() == 2 + kPacketData && window_.Valid;
    const uint16_t k = valid ? Le16(payload.data()) : 0;
    // Packets are numbered 1 to writePackets_ and may arrive in any order; a repeated packet
    // overwrites the same bytes.
    const bool accepted = valid && k >= 1 && k <= writePackets_ && !fault.Refuse;
    if (accepted) {
        // The window, not the zero padding of the last packet, says how much to store.
        const uint32_t offset = (k - 1u) * kPacketData;
        if (offset < window_.Size) {
            // For a 600-byte window, packet 3 has offset 504 and stores only 96 bytes.
            const uint32_t take = std::min(kPacketData, window_.Size - offset);
            std::copy_n(payload.begin() + 2, take, memory_.begin() + window_.Start + offset);
            // A registration backup written into the panel becomes its radio network.
            if (profile_.RadioBackup && TSimRadioBackup::Overlaps(*profile_.RadioBackup, window_.Start + offset, take))
                RebuildRadioFromBackup();
        }
    }
    ReplyStatus4(0x54, accepted, fault);
}

void TSimDevice::ReplyReadWindow(const std::vector<uint8_t>& payload, uint16_t crcInit)
{
    if (payload.size() != 6 || !window_.Valid || Le16(payload.data()) != window_.Id ||
        Le32(payload.data() + 2) != window_.Start)
        return; // no window to read: the request goes unanswered
    const TReplyFault fault = NextReplyFault();
    // The header announces the packet count; the data packets follow acknowledgements, not this
    // reply.
    const uint32_t packets = CeilDiv(window_.Size, kPacketData);
    std::vector<uint8_t> body{kReplySync, 0x82};
    AppendLe16(body, window_.Id);
    AppendLe16(body, static_cast<uint16_t>(packets));
    EmitSingle(WithCrc16(body, crcInit), fault);
    readArmed_ = true;
    readPacketsLeft_ = packets;
    readNextPacket_ = 0;
}

void TSimDevice::QueueNextDataPacket()
{
    const TReplyFault fault = NextReplyFault();
    // Read packets are numbered from 0, while write packets start at 1.
    const uint32_t k = readNextPacket_++;
    --readPacketsLeft_;
    std::vector<uint8_t> frame;
    AppendLe16(frame, static_cast<uint16_t>(k));
    const uint32_t offset = k * kPacketData;
    for (uint32_t i = 0; i < kPacketData; ++i)
        frame.push_back(offset + i < window_.Size ? memory_[window_.Start + offset + i] : 0);
    // CRC-16/ARC covers the packet number and the data; a 2-byte header packet leads the split
    // frame.
    AppendLe16(frame, TCrc16::Arc(frame.data(), frame.size()));
    std::vector<std::vector<uint8_t>> packets{{kReplySync, 0x00}};
    for (std::vector<uint8_t>& packet : SplitPackets(frame))
        packets.push_back(std::move(packet));
    Emit(std::move(packets), fault);
}

void TSimDevice::ReplyTableChunk(const std::vector<uint8_t>& payload)
{
    if (payload.size() != 6)
        return;
    const TReplyFault fault = NextReplyFault();
    const TSimRadioNetwork::TTable* table = radio_.FindTable(Le16(payload.data()));
    const uint32_t offset = Le32(payload.data() + 2);
    std::vector<uint8_t> body{kReplySync, 0};
    // The offset is absolute and must fall inside the table; at most 252 bytes are sent, so the
    // length fits in byte 1. Otherwise the length byte stays 0 and no data follows.
    if (table != nullptr && offset >= table->Start && offset - table->Start < table->Data.size()) {
        const uint32_t from = offset - table->Start;
        const uint32_t length = std::min<uint32_t>(kPacketData, static_cast<uint32_t>(table->Data.size()) - from);
        body[1] = static_cast<uint8_t>(length);
        body.insert(body.end(), table->Data.begin() + from, table->Data.begin() + from + length);
    }
    std::vector<uint8_t> reply = WithCrc16(body, TCrc16::kModbusInit);
    // The corruption is applied here and then cleared for Emit, so only the checksum byte is
    // damaged.
    TReplyFault padded = fault;
    if (fault.Corrupt) // the checksum, not the padding behind it
        reply.back() ^= 0xFF;
    padded.Corrupt = false;
    reply.resize(4 * kUsbPacket, 0); // always four full packets: the host reads four
    Emit(SplitPackets(reply), padded);
}

void TSimDevice::HandleBridge(const std::vector<uint8_t>& payload)
{
    // Payload 0B gets an answer; 0C switches to the module bridge without one and drops any armed
    // short write.
    if (payload.size() == 1 && payload[0] == 0x0B) {
        const TReplyFault fault = NextReplyFault();
        EmitSingle(WithCrc16({kReplySync, 0xC0, 0x00, 0x00}, TCrc16::kModbusInit), fault);
    } else if (payload.size() == 2 && payload[0] == 0x0C) {
        bridge_ = true;
        bridgeFirstFrame_ = true;
        shortWriteArmed_ = false;
    }
}

void TSimDevice::ReplyRadio(uint8_t command, const std::vector<uint8_t>& payload)
{
    const TReplyFault fault = NextReplyFault();
    std::optional<std::vector<uint8_t>> body = radio_.Handle(command, payload, fault.Refuse);
    // The backup mirror is refreshed only when the radio network's revision has changed.
    if (radio_.Revision() != radioMirrored_)
        MirrorRadioBackup();
    if (!body) { // still working: a busy packet without the reply sync
        EmitSingle({0x5A, command, payload.empty() ? uint8_t{0} : payload[0], 0xFF}, fault);
        return;
    }
    EmitSingle(WithCrc16(*body, TCrc16::kModbusInit), fault);
}

// ---------------------------------------------------------------------------
// Event-log reading state: identification, directory and area reads addressed to FFFF.
// Table reads of the radio network share the read frame; their table ids differ.

bool TSimDevice::HandleEventLog(uint8_t command, const std::vector<uint8_t>& payload)
{
    // Returning false lets the caller handle the request as an ordinary panel request.
    TSimEventLog& log = *eventLog_;
    if (!log.Enabled())
        return false;
    switch (command) {
    case 0x80:
        Emit(SplitPackets(log.IdentifyAnswer(TSimProfiles::IdentifiedDescriptor(profile_))), NextReplyFault());
        return true;
    case 0x81: {
        if (payload.size() != 1)
            return false;
        const TReplyFault fault = NextReplyFault();
        // With no directory answer nothing is sent, yet the request still counts as handled.
        if (auto answer = log.DirectoryAnswer(memory_))
            Emit(SplitPackets(*answer), fault);
        return true;
    }
    case 0x82:
        // The 4-byte form carries a 16-bit offset and the 6-byte form a 32-bit offset; other table
        // ids fall through to table reads.
        if (payload.size() == 4 && log.IsAreaTable(Le16(payload.data()))) {
            Emit(SplitPackets(log.ChunkAnswer(memory_, Le16(payload.data()), Le16(payload.data() + 2))),
                 NextReplyFault());
            return true;
        }
        if (payload.size() == 6 && log.IsAreaTable(Le16(payload.data()))) {
            Emit(SplitPackets(log.ChunkAnswer(memory_, Le16(payload.data()), Le32(payload.data() + 2))),
                 NextReplyFault());
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Classic panel and receiver

void TSimDevice::HandleClassic(const uint8_t* frame)
{
    const uint8_t command = frame[2];
    const uint8_t p1 = frame[3];
    const uint8_t p2 = frame[4];
    const bool receiver = profile_.Family == TSimFamily::Receiver;
    // Identify is command AA or A0 with parameter AA.
    if ((command == 0xAA || command == 0xA0) && p1 == 0xAA) {
        ReplyClassicIdentify();
    } else if (command == 0x93) {
        // Receivers read p1 pages starting at page p2; panels always read one page.
        if (receiver)
            ReplyClassicPages(p2, p1);
        else
            ReplyClassicPages(p2, 1);
    } else if (command == 0x94) {
        rawFirstPage_ = p2;
        rawPageCount_ = receiver ? p1 : 1u;
        rawKind_ = receiver ? TRawKind::ReceiverStreamWrite : TRawKind::ClassicPageWrite;
        // Raw bytes expected: two sync bytes, 256 per page, then a 2-byte CRC; one page gives 260.
        rawExpected_ = 2 + static_cast<size_t>(rawPageCount_) * kPage + 2;
    } else if (command != 0xA0 && command != 0xAA) {
        BeginClassicFirmware(frame); // a firmware start frame carries the image's kind
    }
    // 0xA0 without the identify parameter releases the device; nothing is answered.
}

void TSimDevice::ReplyClassicIdentify()
{
    const TReplyFault fault = NextReplyFault();
    std::vector<uint8_t> reply{kSync, kSync, profile_.ClassicCode, profile_.ClassicVersion, 0, 0};
    AppendLe16(reply, TCrc16::Arc(reply.data(), reply.size()));
    EmitSingle(reply, fault);
}

void TSimDevice::ReplyClassicPages(uint32_t firstPage, uint32_t pageCount)
{
    // Requests with zero pages or beyond the memory go unanswered.
    if (pageCount == 0 || static_cast<uint64_t>(firstPage + pageCount) * kPage > memory_.size())
        return; // outside the memory: unanswered
    const TReplyFault fault = NextReplyFault();
    std::vector<uint8_t> framed{kReplySync, kReplySync};
    framed.insert(framed.end(), memory_.begin() + firstPage * kPage,
                  memory_.begin() + (firstPage + pageCount) * kPage);
    const uint16_t crc = TCrc16::Arc(framed.data(), framed.size());
    // The sync pair goes in its own packet, then 64-byte slices (each page gives four), then the
    // CRC; the CRC also covers the sync bytes.
    std::vector<std::vector<uint8_t>> packets{{kReplySync, kReplySync}};
    for (size_t at = 2; at < framed.size(); at += kUsbPacket)
        packets.emplace_back(framed.begin() + static_cast<std::ptrdiff_t>(at),
                             framed.begin() + static_cast<std::ptrdiff_t>(at + kUsbPacket));
    packets.push_back({static_cast<uint8_t>(crc & 0xFF), static_cast<uint8_t>(crc >> 8)});
    Emit(std::move(packets), fault);
}

void TSimDevice::ReplyClassicWrite(bool ok)
{
    const TReplyFault fault = NextReplyFault();
    std::vector<uint8_t> reply{kSync, kSync, 0x94, static_cast<uint8_t>(ok && !fault.Refuse ? 0 : kRefusedStatus),
                               0, 0};
    AppendLe16(reply, TCrc16::Arc(reply.data(), reply.size()));
    EmitSingle(reply, fault);
}

void TSimDevice::HandleRaw()
{
    std::vector<uint8_t> raw(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(rawExpected_));
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(rawExpected_));
    const TRawKind kind = rawKind_;
    rawKind_ = TRawKind::None;
    rawExpected_ = 0;
    if (kind == TRawKind::ShortPageWrite) {
        // A page plus one CRC-8 byte, seeded with the header's CRC, so the check covers header and
        // data together.
        const bool crcOk = TCrc8Maxim::Compute(raw.data(), kPage, rawCrcSeed_) == raw[kPage];
        // Here rawFirstPage_ is a page index relative to shortWriteStart_ and must be below the
        // armed page count.
        const uint64_t at = static_cast<uint64_t>(shortWriteStart_) + static_cast<uint64_t>(rawFirstPage_) * kPage;
        const bool ok = crcOk && shortWriteArmed_ && rawFirstPage_ < shortWritePages_ &&
                        at + kPage <= moduleMemory_.size();
        if (ok)
            std::copy_n(raw.begin(), kPage, moduleMemory_.begin() + static_cast<std::ptrdiff_t>(at));
        const TReplyFault fault = NextReplyFault();
        ReplyShort(0x12, 0x1A, ok ? 0 : kRefusedStatus, profile_.ReceiverModule.DeviceCode, fault);
        return;
    }
    const size_t dataLength = static_cast<size_t>(rawPageCount_) * kPage;
    // A classic write is AA AA, the pages, then a CRC-16/ARC over the sync bytes and the data.
    const bool framed = raw[0] == kReplySync && raw[1] == kReplySync &&
                        TCrc16::Arc(raw.data(), 2 + dataLength) == Le16(raw.data() + 2 + dataLength);
    const bool inRange = rawPageCount_ > 0 &&
                         static_cast<uint64_t>(rawFirstPage_ + rawPageCount_) * kPage <= memory_.size();
    const bool ok = framed && inRange;
    if (ok)
        std::copy_n(raw.begin() + 2, dataLength, memory_.begin() + rawFirstPage_ * kPage);
    ReplyClassicWrite(ok);
}

// ---------------------------------------------------------------------------
// Built-in modules behind the module bridge

void TSimDevice::ReplyShort(uint8_t group, uint8_t command, uint8_t value, uint8_t code, const TReplyFault& fault)
{
    // Refusal changes only a zero value to 1; nonzero values pass through unchanged.
    const uint8_t status = (fault.Refuse && value == 0) ? kRefusedStatus : value;
    // Short reply: sync, group, command, status, 0, device code, then a CRC-8 over those six
    // bytes.
    std::vector<uint8_t> reply{kReplySync, group, command, status, 0, code};
    reply.push_back(TCrc8Maxim::Compute(reply.data(), reply.size()));
    EmitSingle(reply, fault);
}

void TSimDevice::HandleShort(uint8_t group, uint8_t command, uint8_t parameter)
{
    // Any group other than 12 addresses the voice module.
    const TSimModuleProfile& module = group == 0x12 ? profile_.ReceiverModule : profile_.VoiceModule;
    if (!module.Present)
        return;
    if (group == 0x12 && command == 0x1A) { // page write header: the page data follows
        rawKind_ = TRawKind::ShortPageWrite;
        rawExpected_ = kPage + 1;
        rawFirstPage_ = parameter;
        const uint8_t header[4] = {kSync, 0x12, 0x1A, parameter};
        // The header CRC becomes the seed for checking the page data in HandleRaw.
        rawCrcSeed_ = TCrc8Maxim::Compute(header, 4);
        return;
    }
    // Command 0A ends a word bank only while one is open; otherwise it releases the bridge below.
    if (group == 0x1A && command == 0x0A && firmware_.Target == TFirmwareTarget::WordBank) {
        WordBankEnd(parameter);
        return;
    }
    const TReplyFault fault = NextReplyFault();
    switch (command) {
    case 0x39: // word-bank start (voice module)
        firmware_ = TFirmwareReceipt{};
        firmware_.Target = TFirmwareTarget::WordBank;
        // The receipt switches to a word bank for either group, but only the voice group gets
        // status 0.
        ReplyShort(group, command, group == 0x1A ? 0 : kRefusedStatus, module.DeviceCode, fault);
        break;
    case 0x09:
    case 0x19:
        ReplyShort(group, command, 0, module.DeviceCode, fault);
        break;
    case 0x23:
        ReplyShort(group, command, module.Major, module.DeviceCode, fault);
        break;
    case 0x24:
        ReplyShort(group, command, module.Minor, module.DeviceCode, fault);
        break;
    case 0x25:
        ReplyShort(group, command, module.Build, module.DeviceCode, fault);
        break;
    case 0x0A:
        ReplyShort(group, command, 0, module.DeviceCode, fault);
        bridge_ = false; // released: the panel speaks for itself again
        shortWriteArmed_ = false;
        break;
    default:
        ReplyShort(group, command, kRefusedStatus, module.DeviceCode, fault);
        break;
    }
}

void TSimDevice::HandleShortPageRead(uint32_t page)
{
    // The page must lie wholly inside the module memory, otherwise nothing is answered.
    if (!profile_.ReceiverModule.Present || static_cast<uint64_t>(page + 1) * kPage > moduleMemory_.size())
        return;
    const TReplyFault fault = NextReplyFault();
    std::vector<uint8_t> header{kReplySync, 0x93, 0x00, 0x00};
    std::vector<std::vector<uint8_t>> packets{header};
    const auto first = moduleMemory_.begin() + static_cast<std::ptrdiff_t>(page * kPage);
    std::vector<uint8_t> data(first, first + kPage);
    for (std::vector<uint8_t>& packet : SplitPackets(data))
        packets.push_back(std::move(packet));
    // CRC-8 is chained over the header and then the data, and is sent as its own final packet.
    uint8_t crc = TCrc8Maxim::Compute(header.data(), header.size());
    crc = TCrc8Maxim::Compute(data.data(), data.size(), crc);
    packets.push_back({crc});
    Emit(std::move(packets), fault);
}

void TSimDevice::HandleShortWriteStart(uint32_t start, uint32_t pages)
{
    if (!profile_.ReceiverModule.Present)
        return;
    const TReplyFault fault = NextReplyFault();
    // Start and page count are stored even when refused, but without arming, HandleRaw rejects
    // every page write.
    const bool ok = pages > 0 && static_cast<uint64_t>(start) + static_cast<uint64_t>(pages) * kPage <= moduleMemory_.size();
    shortWriteArmed_ = ok;
    shortWriteStart_ = start;
    shortWritePages_ = pages;
    ReplyShort(0x12, 0x94, ok ? 0 : kRefusedStatus, profile_.ReceiverModule.DeviceCode, fault);
}
