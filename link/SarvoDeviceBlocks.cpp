// Block transfers of TSarvoDevice: the extended window and packet path, classic pages,
// the receiver's 64-byte stream and short-frame pages.
#include "link/SarvoDevice.h"

#include "link/Crc16.h"
#include "link/Crc8Maxim.h"

#include <algorithm>

namespace {
// 0x55 leads every frame this file builds for the device; 0xAA is what the device's replies must
// start with, and it is also written twice ahead of classic and receiver-stream page data.
constexpr uint8_t kSync = 0x55;
constexpr uint8_t kReplySync = 0xAA;
// Page and packet bodies move as 64-byte port reads and writes, so a 256-byte page or an extended
// packet body is always four of them.
constexpr uint32_t kUsbPacket = 64;
constexpr uint32_t kPage = 256;
// Extended packets carry 252 data bytes: the four 64-byte transfers, minus two leading and two
// trailing bytes.
constexpr uint32_t kPacketData = 252;

// Rounds up, e.g. 600 bytes over 252 gives (600 + 251) / 252 = 3. The sum is 64-bit, so a 32-bit
// value near its maximum cannot wrap.
uint32_t CeilDiv(uint64_t value, uint32_t divisor)
{
    return static_cast<uint32_t>((value + divisor - 1) / divisor);
}

// Copies the part of the page buffer that lies inside the block.
void CopyPagesIntoBlock(const std::vector<uint8_t>& pages, uint32_t firstPage, TSarvoTable& block)
{
    // Byte offset of the block inside the page buffer, e.g. start 300 with first page 1 gives 300
    // - 256 = 44. The buffer must cover the whole block.
    const uint64_t offset = static_cast<uint64_t>(block.Start()) - static_cast<uint64_t>(firstPage) * kPage;
    std::copy_n(pages.begin() + static_cast<std::ptrdiff_t>(offset), block.Size(), block.Data());
}
} // namespace

// Picks the read path from connection state: extended devices use the window and packet path,
// short links and devices other than code 18 read page by page, and a code-18 device on classic
// frames streams its pages. A negative start is reported as kNoReply; a zero size succeeds without
// sending anything.
bool TSarvoDevice::ReadBlock(TSarvoTable& block)
{
    lastError_ = SarvoError::kNone;
    if (port_ == nullptr || block.Start() < 0) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (block.Size() == 0)
        return true;
    if (extended_)
        return ReadBlockExtended(block);
    // The short link takes the paged path even when the device code is 18.
    if (descriptor_.DeviceCode != 18 || linkType_ == SarvoLink::kShortDevice)
        return ReadBlockPaged(block);
    return ReadBlockReceiverStream(block);
}

// Mirrors the dispatch of ReadBlock in the same order. For example, an extended read of 600 bytes
// costs 210 + 20 * 3 = 270 ms. A short-link read at 250 of 10 bytes spans pages 0 and 1, so it
// costs 2 * 60 = 120 ms. The receiver stream costs 10 ms whatever its size.
uint32_t TSarvoDevice::BlockReadWaitMs(int32_t start, int32_t size) const
{
    if (size <= 0 || start < 0)
        return 0;
    // The waits of the paths below: a window set-up (two mode selects of 50 ms, the
    // window descriptor's 10 ms, the request's 100 ms) and 20 ms per packet; 10 ms
    // per classic page; 20 ms and four times 10 ms per short page; one 10 ms request
    // for the receiver's stream.
    constexpr uint32_t kWindowSetUpMs = 50 + 10 + 50 + 100;
    constexpr uint32_t kPacketMs = 20;
    constexpr uint32_t kClassicPageMs = 10;
    constexpr uint32_t kShortPageMs = 20 + 4 * 10;
    constexpr uint32_t kStreamMs = 10;
    if (extended_)
        return kWindowSetUpMs + kPacketMs * CeilDiv(static_cast<uint32_t>(size), kPacketData);
    const uint64_t end = static_cast<uint64_t>(start) + static_cast<uint64_t>(size);
    // Last page touched minus first page plus one. Start 250, size 10: end 260, (259 / 256) - (250
    // / 256) + 1 = 2 pages.
    const uint32_t pages = static_cast<uint32_t>((end - 1) / kPage) - static_cast<uint32_t>(start) / kPage + 1;
    if (linkType_ == SarvoLink::kShortDevice)
        return kShortPageMs * pages;
    if (descriptor_.DeviceCode != 18)
        return kClassicPageMs * pages;
    return kStreamMs;
}

// Unlike ReadBlock, dispatches on link type first. A negative start is kNoReply, and an empty
// block succeeds with nothing sent. Unknown link types, and classic devices on the firmware link,
// return false without setting LastError.
bool TSarvoDevice::WriteBlock(const TSarvoTable& block)
{
    lastError_ = SarvoError::kNone;
    if (port_ == nullptr || block.Start() < 0) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (block.Size() == 0)
        return true;
    // Checked for every link while extended. The +1 matches the count WriteBlockExtended puts in
    // its descriptor, so at most 65534 packets, or 65534 * 252 bytes, fit.
    if (extended_ && CeilDiv(static_cast<uint32_t>(block.Size()), kPacketData) + 1 > 0xFFFF) {
        lastError_ = SarvoError::kRefused; // the packet count of an extended write travels in 16 bits
        return false;
    }
    switch (linkType_) {
    case SarvoLink::kShortDevice:
        return WriteBlockShortPages(block);
    case SarvoLink::kPanelConfig:
        if (extended_)
            return SelectMode(5) && SendWindowDescriptor(block) && WriteBlockExtended(block);
        if (descriptor_.DeviceCode == 18)
            return WriteBlockReceiverStream(block);
        return WriteBlockClassicPages(block);
    case SarvoLink::kPanelFirmware:
        if (!extended_)
            return false; // a firmware image of a classic device goes through the firmware writer
        // Only the firmware path sets the gauge maximum here; the configuration path advances
        // whatever maximum the caller set.
        gauge_.Maximum(static_cast<int>(CeilDiv(static_cast<uint32_t>(block.Size()), kPacketData)));
        return WriteBlockExtended(block);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Extended path

bool TSarvoDevice::SendWindowDescriptor(const TSarvoTable& block)
{
    // The 22-byte payload of command 0x54 carries the block's table id, start and size, after
    // fixed leading fields. It tells the device which window the following read or write uses.
    std::vector<uint8_t> payload;
    AppendLe16(payload, 0);
    AppendLe16(payload, 1);
    AppendLe16(payload, 18);
    AppendLe32(payload, 0);
    AppendLe16(payload, 0);
    AppendLe16(payload, static_cast<uint16_t>(block.TableId()));
    AppendLe32(payload, static_cast<uint32_t>(block.Start()));
    AppendLe32(payload, static_cast<uint32_t>(block.Size()));
    if (!SendExtended(0x0000, 0x54, payload.data(), static_cast<uint8_t>(payload.size()), CrcInit())) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(10);
    uint8_t reply[4] = {};
    // The 4-byte reply must start with 0xAA; AcceptStatus then checks its status byte at index 3.
    if (!AcceptStatus(ReadEachByte(reply, 4) && reply[0] == kReplySync, reply))
        return false;
    // Drops any input left after the 4-byte reply, so later reads start on a fresh reply.
    port_->Purge();
    return true;
}

// Order of the exchange: mode 5, the window descriptor, mode 2, then request 0x82 with the table
// id and start. An 8-byte header follows; its first six bytes are covered by a CRC-16 seeded with
// CrcInit(), stored little-endian in bytes 6 and 7.
bool TSarvoDevice::ReadBlockExtended(TSarvoTable& block)
{
    if (!SelectMode(5) || !SendWindowDescriptor(block) || !SelectMode(2))
        return false;
    std::vector<uint8_t> request;
    AppendLe16(request, static_cast<uint16_t>(block.TableId()));
    AppendLe32(request, static_cast<uint32_t>(block.Start()));
    if (!SendExtended(0x0000, 0x82, request.data(), 6, CrcInit())) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(100);
    uint8_t reply[8] = {};
    if (!ReadEachByte(reply, 8)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    uint8_t status = 0;
    if (reply[0] != kReplySync)
        status = 3;
    else if (TCrc16(CrcInit()).Compute(reply, 6) != Le16(reply + 6))
        status = 4;
    // The acknowledgement goes out whatever the outcome: status 3 for a missing sync byte, 4 for a
    // CRC mismatch. The failure is reported only after the device has been told.
    if (!SendAck(0x0000, status))
        return false;
    if (status != 0) {
        lastError_ = status == 3 ? SarvoError::kNoReply : SarvoError::kChecksum;
        return false;
    }
    // The device sends whole packets; the padding of the last one is not part of the block.
    const uint32_t packets = CeilDiv(static_cast<uint32_t>(block.Size()), kPacketData);
    std::vector<uint8_t> data(static_cast<size_t>(packets) * kPacketData, 0);
    for (uint32_t k = 0; k < packets; ++k) {
        if (!ReadPacket(data, k))
            return false;
        Wait(20);
        // Each packet is acknowledged before the stop check. A stop request therefore ends the
        // transfer only between completed packet exchanges.
        if (!SendAck(0x0000, 0))
            return false;
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    std::copy_n(data.begin(), block.Size(), block.Data());
    return true;
}

// Reads one 0xAA byte and one further byte that is dropped. It then reads four 64-byte chunks and
// keeps bytes 2 to 253 of them at this packet's slot in data.
bool TSarvoDevice::ReadPacket(std::vector<uint8_t>& data, uint32_t packetIndex)
{
    uint8_t sync = 0;
    uint8_t second = 0;
    if (!port_->Read(&sync, 1) || sync != kReplySync || !port_->Read(&second, 1)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    // Four USB packets: two header bytes, 252 data bytes, two trailing bytes.
    uint8_t packet[4 * kUsbPacket] = {};
    for (uint32_t i = 0; i < 4; ++i) {
        if (!port_->Read(packet + i * kUsbPacket, kUsbPacket)) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
    }
    std::copy_n(packet + 2, kPacketData, data.begin() + static_cast<std::ptrdiff_t>(packetIndex) * kPacketData);
    return true;
}

// Selects writeMode_ (3 unless changed), then sends a 12-byte 0x54 descriptor with packets + 1,
// the table id and the start. Each data packet is a 261-byte frame: five header bytes, a 16-bit
// packet number, 252 data bytes zero-padded at the end, and CRC-16/ARC over the preceding 259
// bytes.
bool TSarvoDevice::WriteBlockExtended(const TSarvoTable& block)
{
    if (!SelectMode(writeMode_))
        return false;
    const uint32_t packets = CeilDiv(static_cast<uint32_t>(block.Size()), kPacketData);
    std::vector<uint8_t> data(static_cast<size_t>(packets) * kPacketData, 0);
    std::copy_n(block.Data(), block.Size(), data.begin());

    std::vector<uint8_t> descriptor;
    AppendLe16(descriptor, 0);
    AppendLe16(descriptor, static_cast<uint16_t>(packets + 1));
    AppendLe16(descriptor, static_cast<uint16_t>(block.TableId()));
    AppendLe32(descriptor, static_cast<uint32_t>(block.Start()));
    AppendLe16(descriptor, 0);
    if (!SendExtended(0x0000, 0x54, descriptor.data(), static_cast<uint8_t>(descriptor.size()), CrcInit())) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    // Shared by the descriptor reply and every per-packet reply: 4 bytes, sync 0xAA, status byte 3
    // zero.
    auto readStatus = [this]() {
        uint8_t reply[4] = {};
        return AcceptStatus(ReadEachByte(reply, 4) && reply[0] == kReplySync, reply);
    };
    Wait(5);
    if (!readStatus())
        return false;
    port_->Purge();
    // Packet numbers run from 1 to packets.
    for (uint32_t k = 1; k <= packets; ++k) {
        // Clears input left from the previous status reply before the next frame goes out.
        port_->Purge();
        std::vector<uint8_t> frame{kSync, 0xFF, 0xFF, 0x54, 0xFE};
        AppendLe16(frame, static_cast<uint16_t>(k));
        frame.insert(frame.end(), data.begin() + static_cast<std::ptrdiff_t>(k - 1) * kPacketData,
                     data.begin() + static_cast<std::ptrdiff_t>(k) * kPacketData);
        AppendLe16(frame, TCrc16::Arc(frame.data(), frame.size()));
        // The five header bytes go out one at a time. The remaining 256 bytes (number, data, CRC)
        // follow as four 64-byte writes.
        if (!WriteEachByte(frame.data(), 5)) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
        port_->Purge();
        for (uint32_t i = 0; i < 4; ++i) {
            if (!port_->Write(frame.data() + 5 + i * kUsbPacket, kUsbPacket)) {
                lastError_ = SarvoError::kNoReply;
                return false;
            }
        }
        Wait(5);
        if (!readStatus())
            return false;
        Wait(2);
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pages (classic and short)

bool TSarvoDevice::ReadBlockPaged(TSarvoTable& block)
{
    const uint64_t end = static_cast<uint64_t>(block.Start()) + static_cast<uint64_t>(block.Size());
    const uint32_t firstPage = static_cast<uint32_t>(block.Start()) / kPage;
    const uint32_t pageCount = static_cast<uint32_t>((end - 1) / kPage) - firstPage + 1;
    const bool isShort = linkType_ == SarvoLink::kShortDevice;
    // Classic frames address pages with one byte, short frames with two.
    if (static_cast<uint64_t>(firstPage) + pageCount > (isShort ? 0x10000u : 0x100u)) {
        lastError_ = SarvoError::kRefused;
        return false;
    }
    gauge_.Maximum(static_cast<int>(pageCount));
    std::vector<uint8_t> pages(static_cast<size_t>(pageCount) * kPage, 0);
    for (uint32_t i = 0; i < pageCount; ++i) {
        uint8_t* out = pages.data() + static_cast<size_t>(i) * kPage;
        if (!(isShort ? ReadShortPage(firstPage + i, out) : ReadClassicPage(firstPage + i, out)))
            return false;
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    CopyPagesIntoBlock(pages, firstPage, block);
    return true;
}

// Classic command 0x93 carries the page number in its second parameter. The reply is two 0xAA
// bytes, 256 data bytes in four reads and two CRC bytes read singly. CRC-16/ARC covers both sync
// bytes and the data, 258 bytes in all.
bool TSarvoDevice::ReadClassicPage(uint32_t page, uint8_t* out)
{
    if (!SendClassic(0x93, 0x00, static_cast<uint8_t>(page), 0x00)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(10);
    uint8_t frame[kPage + 2] = {};
    if (!port_->Read(frame, 1) || !port_->Read(frame + 1, 1) || frame[0] != kReplySync || frame[1] != kReplySync) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    uint8_t crc[2] = {};
    for (uint32_t i = 0; i < 4; ++i) {
        if (!port_->Read(frame + 2 + i * kUsbPacket, kUsbPacket)) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
    }
    if (!ReadEachByte(crc, 2)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (TCrc16::Arc(frame, sizeof frame) != Le16(crc)) {
        lastError_ = SarvoError::kChecksum;
        return false;
    }
    std::copy_n(frame + 2, kPage, out);
    return true;
}

// The 7-byte request holds the page number little-endian in bytes 2 and 3 and ends with a
// CRC-8/Maxim over the first six. The reply is a 4-byte header starting 0xAA, then 256 data bytes
// with 10 ms after each 64-byte read. One CRC-8 byte covers all 260 bytes of header and data.
bool TSarvoDevice::ReadShortPage(uint32_t page, uint8_t* out)
{
    uint8_t request[7] = {kSync, 0x93, static_cast<uint8_t>(page & 0xFF), static_cast<uint8_t>(page >> 8), 0x01, 0x00, 0};
    request[6] = TCrc8Maxim::Compute(request, 6);
    if (!WriteEachByte(request, 7)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(20);
    uint8_t frame[4 + kPage] = {};
    if (!ReadEachByte(frame, 4) || frame[0] != kReplySync) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    for (uint32_t i = 0; i < 4; ++i) {
        if (!port_->Read(frame + 4 + i * kUsbPacket, kUsbPacket)) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
        Wait(10);
    }
    uint8_t crc = 0;
    if (!port_->Read(&crc, 1)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (TCrc8Maxim::Compute(frame, sizeof frame) != crc) {
        lastError_ = SarvoError::kChecksum;
        return false;
    }
    std::copy_n(frame + 4, kPage, out);
    return true;
}

// Lays the block over the whole pages that cover it. A block that starts or ends inside
// a page first reads those pages, so the bytes around the block keep their values.
bool TSarvoDevice::CoveringPages(const TSarvoTable& block, std::vector<uint8_t>& pages, uint32_t& firstPage,
                                 uint32_t& pageCount, bool readExisting)
{
    const uint64_t start = static_cast<uint64_t>(block.Start());
    const uint64_t end = start + static_cast<uint64_t>(block.Size());
    firstPage = static_cast<uint32_t>(start / kPage);
    pageCount = static_cast<uint32_t>((end - 1) / kPage) - firstPage + 1;
    pages.assign(static_cast<size_t>(pageCount) * kPage, 0);
    const bool partial = (start % kPage) != 0 || (end % kPage) != 0;
    if (partial && readExisting) {
        TSarvoTable existing(block.TableId(), static_cast<int32_t>(firstPage * kPage),
                             static_cast<int32_t>(pageCount * kPage));
        // The caller's gauge is set aside during the pre-read, so that read neither resets its
        // maximum nor advances it. It is restored whether or not the read succeeds.
        TProgressGauge gauge = std::move(gauge_);
        gauge_ = TProgressGauge{};
        // Goes through ReadBlock, so the pre-read uses the same path a plain read would on this
        // connection.
        const bool read = ReadBlock(existing);
        gauge_ = std::move(gauge);
        if (!read)
            return false;
        pages = existing.Bytes();
    }
    std::copy_n(block.Data(), block.Size(), pages.begin() + static_cast<std::ptrdiff_t>(start - firstPage * uint64_t{kPage}));
    return true;
}

bool TSarvoDevice::WriteBlockClassicPages(const TSarvoTable& block)
{
    std::vector<uint8_t> pages;
    uint32_t firstPage = 0, pageCount = 0;
    if (!CoveringPages(block, pages, firstPage, pageCount, true))
        return false;
    // Classic frames carry the page number in one byte, so the last page written must be 255 at
    // most.
    if (firstPage + pageCount > 256) {
        lastError_ = SarvoError::kRefused;
        return false;
    }
    gauge_.Maximum(static_cast<int>(pageCount));
    for (uint32_t i = 0; i < pageCount; ++i) {
        if (!WriteClassicPage(firstPage + i, pages.data() + static_cast<size_t>(i) * kPage))
            return false;
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    return true;
}

// Command 0x94 names the page. Two 0xAA bytes go out one at a time, then the page as four 64-byte
// writes with 20 ms after each. The first failed write stops the loop, and FinishClassicWrite then
// sends no CRC and reports kNoReply.
bool TSarvoDevice::WriteClassicPage(uint32_t page, const uint8_t* data)
{
    if (!SendClassic(0x94, 0x00, static_cast<uint8_t>(page), 0x00)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(10);
    const uint8_t sync[2] = {kReplySync, kReplySync};
    bool ok = WriteEachByte(sync, 2);
    for (uint32_t i = 0; ok && i < 4; ++i) {
        ok = port_->Write(data + i * kUsbPacket, kUsbPacket);
        Wait(20);
    }
    return FinishClassicWrite(ok, data, kPage);
}

// ---------------------------------------------------------------------------
// Receiver stream (classic frames, device code 18)

bool TSarvoDevice::ReadPagesReceiverStream(uint32_t firstPage, uint32_t pageCount, std::vector<uint8_t>& pages)
{
    if (firstPage > 255 || pageCount > 255) {
        lastError_ = SarvoError::kRefused;
        return false;
    }
    gauge_.Maximum(static_cast<int>(pageCount * (kPage / kUsbPacket)));
    if (!SendClassic(0x93, static_cast<uint8_t>(pageCount), static_cast<uint8_t>(firstPage), 0x00)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(10);
    std::vector<uint8_t> framed(2 + static_cast<size_t>(pageCount) * kPage, 0);
    if (!ReadEachByte(framed.data(), 2) || framed[0] != kReplySync || framed[1] != kReplySync) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    for (size_t offset = 2; offset < framed.size(); offset += kUsbPacket) {
        if (!port_->Read(framed.data() + offset, kUsbPacket)) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    uint8_t crc[2] = {};
    if (!ReadEachByte(crc, 2)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (TCrc16::Arc(framed.data(), framed.size()) != Le16(crc)) {
        lastError_ = SarvoError::kChecksum;
        return false;
    }
    pages.assign(framed.begin() + 2, framed.end());
    return true;
}

bool TSarvoDevice::ReadBlockReceiverStream(TSarvoTable& block)
{
    const uint64_t end = static_cast<uint64_t>(block.Start()) + static_cast<uint64_t>(block.Size());
    const uint32_t firstPage = static_cast<uint32_t>(block.Start()) / kPage;
    const uint32_t pageCount = static_cast<uint32_t>((end - 1) / kPage) - firstPage + 1;
    std::vector<uint8_t> pages;
    if (!ReadPagesReceiverStream(firstPage, pageCount, pages))
        return false;
    CopyPagesIntoBlock(pages, firstPage, block);
    return true;
}

// The pre-read in CoveringPages runs before the 255 limits are checked. The stream then mirrors
// the read: one 0x94 request, two 0xAA bytes written singly with 10 ms after each, every page in
// 64-byte writes 10 ms apart, then FinishClassicWrite over all pages. A stop request between
// chunks returns without the CRC.
bool TSarvoDevice::WriteBlockReceiverStream(const TSarvoTable& block)
{
    std::vector<uint8_t> pages;
    uint32_t firstPage = 0, pageCount = 0;
    if (!CoveringPages(block, pages, firstPage, pageCount, true))
        return false;
    if (firstPage > 255 || pageCount > 255) {
        lastError_ = SarvoError::kRefused;
        return false;
    }
    gauge_.Maximum(static_cast<int>(pageCount * (kPage / kUsbPacket)));
    if (!SendClassic(0x94, static_cast<uint8_t>(pageCount), static_cast<uint8_t>(firstPage), 0x00)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    const uint8_t sync = kReplySync;
    bool ok = port_->Write(&sync, 1);
    Wait(10);
    ok = ok && port_->Write(&sync, 1);
    Wait(10);
    for (size_t offset = 0; ok && offset < pages.size(); offset += kUsbPacket) {
        ok = port_->Write(pages.data() + offset, kUsbPacket);
        Wait(10);
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    return FinishClassicWrite(ok, pages.data(), pages.size());
}

// ---------------------------------------------------------------------------
// Short-frame pages (link type 3)

bool TSarvoDevice::WriteBlockShortPages(const TSarvoTable& block)
{
    std::vector<uint8_t> pages;
    uint32_t firstPage = 0, pageCount = 0;
    if (!CoveringPages(block, pages, firstPage, pageCount, true))
        return false;
    const uint32_t start = firstPage * kPage;
    // start = firstPage * 256 fits 16 bits only for pages 0 to 255. The count is capped at 256
    // because WriteShortPage sends the index k in one byte.
    if (start > 0xFFFF || pageCount > 256) { // 16-bit start, one-byte page index
        lastError_ = SarvoError::kRefused;
        return false;
    }
    gauge_.Maximum(static_cast<int>(pageCount));
    uint8_t request[7] = {kSync, 0x94, static_cast<uint8_t>(start & 0xFF), static_cast<uint8_t>(start >> 8),
                          static_cast<uint8_t>(pageCount & 0xFF), static_cast<uint8_t>(pageCount >> 8), 0};
    request[6] = TCrc8Maxim::Compute(request, 6);
    if (!WriteEachByte(request, 7)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(20);
    uint8_t reply[7] = {};
    if (!AcceptStatus(ReadShortReply(reply) && reply[0] == kReplySync, reply))
        return false;
    for (uint32_t k = 0; k < pageCount; ++k) {
        // Page indexes count from 0 relative to the announced start, not from the absolute page
        // number.
        if (!WriteShortPage(k, pages.data() + static_cast<size_t>(k) * kPage))
            return false;
        gauge_.Advance();
        if (!GoOnBetweenPackets())
            return false;
    }
    return true;
}

// Each page goes out behind a 5-byte header (sync, two command bytes, the relative index, CRC-8 of
// those four), as four 64-byte writes 5 ms apart. One CRC-8 byte over the data follows. A 7-byte
// reply with sync and a zero status byte must follow.
bool TSarvoDevice::WriteShortPage(uint32_t index, const uint8_t* data)
{
    uint8_t header[5] = {kSync, 0x12, 0x1A, static_cast<uint8_t>(index), 0};
    header[4] = TCrc8Maxim::Compute(header, 4);
    bool ok = WriteEachByte(header, 5);
    for (uint32_t i = 0; ok && i < 4; ++i) {
        ok = port_->Write(data + i * kUsbPacket, kUsbPacket);
        Wait(5);
    }
    const uint8_t crc = TCrc8Maxim::Compute(data, kPage, header[4]);
    ok = ok && port_->Write(&crc, 1);
    uint8_t reply[7] = {};
    return AcceptStatus(ok && ReadShortReply(reply) && reply[0] == kReplySync, reply);
}

// ---------------------------------------------------------------------------
// Shared by the write paths

bool TSarvoDevice::AcceptStatus(bool received, const uint8_t* reply)
{
    // Callers fold both a failed read and a wrong sync byte into received, so both are reported as
    // kNoReply.
    if (!received) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    // Reads index 3, so every reply buffer passed here must hold at least four bytes; the callers
    // pass 4, 7 or 8.
    if (reply[3] != 0) { // the device's status byte
        lastError_ = SarvoError::kRefused;
        return false;
    }
    return true;
}

// The CRC covers the sync bytes as well as the data, as on the read side. One classic page gives
// 258 bytes.
bool TSarvoDevice::FinishClassicWrite(bool sent, const uint8_t* data, size_t size)
{
    // CRC-16/ARC over the two sync bytes and the data, sent a byte at a time, then the
    // device's 8-byte reply.
    std::vector<uint8_t> framed{kReplySync, kReplySync};
    framed.insert(framed.end(), data, data + size);
    const uint16_t crc = TCrc16::Arc(framed.data(), framed.size());
    const uint8_t crcBytes[2] = {static_cast<uint8_t>(crc & 0xFF), static_cast<uint8_t>(crc >> 8)};
    // Each CRC byte is followed by 10 ms. If the data did not go out completely, no CRC is sent
    // and the result is kNoReply.
    for (uint32_t i = 0; sent && i < 2; ++i) {
        sent = port_->Write(crcBytes + i, 1);
        Wait(10);
    }
    uint8_t reply[8] = {};
    return AcceptStatus(sent && ReadEachByte(reply, 8), reply);
}
