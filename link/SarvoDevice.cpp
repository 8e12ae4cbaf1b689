/*
 * Drives the device protocol over a TPort with three frame shapes, each with its own checksum:
 * extended, classic and short. Extended frames use CRC-16 with the ARC start value, or the Modbus
 * one on the radio network; classic frames use CRC-16/ARC; short frames use CRC-8. Connect picks
 * the shape from the link type and identifies the device into descriptor_. On panel links it falls
 * back from extended to classic. On the radio network, SelectMode fills the table list that
 * ReadAllTables then reads chunk by chunk, and every exchange leaves its outcome in lastError_.
 */
#include "link/SarvoDevice.h"

#include "link/Crc16.h"
#include "link/Crc8Maxim.h"
#include "link/SystemClock.h"

#include <algorithm>

namespace {
constexpr uint8_t kSync = 0x55;
constexpr uint8_t kReplySync = 0xAA;
constexpr uint32_t kUsbPacket = 64;
// Table sizes come from the device; anything larger than this is a corrupt reply,
// not a table to allocate.
constexpr uint32_t kMaxTableSize = 1u << 20;

// Validates a variable-length extended reply of n bytes (n already bounded by the
// buffer): sync byte, room for a checksum, checksum. Returns the last-error value.
uint8_t CheckExtendedReply(const uint8_t* reply, uint32_t n, uint16_t crcInit)
{
    // No bytes, or a wrong first byte, counts as no answer at all. A reply that has the sync but
    // fewer than three bytes cannot hold a checksum, so it counts as a checksum error.
    if (n < 1 || reply[0] != kReplySync)
        return SarvoError::kNoReply;
    if (n < 3)
        return SarvoError::kChecksum;
    // The last two bytes are the little-endian CRC-16 of everything before them, sync included.
    if (TCrc16(crcInit).Compute(reply, n - 2) != Le16(reply + n - 2))
        return SarvoError::kChecksum;
    return SarvoError::kNone;
}
} // namespace

TSarvoDevice::TSarvoDevice(TClock& clock) : clock_(&clock) {}

TSarvoDevice::TSarvoDevice() : clock_(&TSystemClock::Instance()) {}

// ---------------------------------------------------------------------------
// Frames

uint16_t TSarvoDevice::CrcInit() const
{
    // Only the radio network uses the Modbus start value and every other link uses ARC's, so
    // changing linkType_ also changes how frames are checked.
    return linkType_ == SarvoLink::kRadioNetwork ? TCrc16::kModbusInit : TCrc16::kArcInit;
}

void TSarvoDevice::Wait(uint32_t ms)
{
    clock_->Sleep(ms);
}

void TSarvoDevice::PumpMessages()
{
    if (messagePump_)
        messagePump_();
}

bool TSarvoDevice::GoOnBetweenPackets()
{
    // Messages are pumped before the stop callback is asked, so a stop requested during the last
    // packet is seen now. With no callback the transfer always goes on.
    PumpMessages();
    if (!stopRequested_ || !stopRequested_())
        return true;
    lastError_ = SarvoError::kStopped;
    return false;
}

bool TSarvoDevice::WriteEachByte(const uint8_t* data, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!port_->Write(data + i, 1))
            return false;
    return true;
}

bool TSarvoDevice::ReadEachByte(uint8_t* buffer, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!port_->Read(buffer + i, 1))
            return false;
    return true;
}

bool TSarvoDevice::WriteBytes(const uint8_t* data, uint32_t count, bool whole)
{
    if (port_ == nullptr)
        return false;
    // The radio network writes a frame in one transfer; other links send it one byte per write.
    return whole ? port_->Write(data, count) : WriteEachByte(data, count);
}

bool TSarvoDevice::SendExtended(uint16_t address, uint8_t command, const uint8_t* payload, uint8_t length,
                                uint16_t crcInit)
{
    if (port_ == nullptr)
        return false;
    std::vector<uint8_t> frame{kSync};
    AppendLe16(frame, address);
    frame.push_back(command);
    frame.push_back(length);
    frame.insert(frame.end(), payload, payload + length);
    AppendLe16(frame, TCrc16(crcInit).Compute(frame));
    port_->Purge();
    const bool ok = WriteBytes(frame.data(), static_cast<uint32_t>(frame.size()),
                               linkType_ == SarvoLink::kRadioNetwork);
    port_->Purge();
    return ok;
}

bool TSarvoDevice::SendAck(uint16_t address, uint8_t status)
{
    const uint8_t ack[4] = {kSync, static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8), status};
    const bool ok = WriteBytes(ack, 4, linkType_ == SarvoLink::kRadioNetwork);
    if (port_ != nullptr)
        port_->Purge();
    if (!ok)
        lastError_ = SarvoError::kNoReply;
    return ok;
}

bool TSarvoDevice::SendClassic(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3)
{
    // A classic frame is eight bytes: two syncs, the command, three parameters and the CRC-16/ARC
    // of those six, always written byte by byte.
    std::vector<uint8_t> frame{kSync, kSync, command, p1, p2, p3};
    AppendLe16(frame, TCrc16::Arc(frame.data(), frame.size()));
    return WriteBytes(frame.data(), static_cast<uint32_t>(frame.size()), false);
}

bool TSarvoDevice::SendShort(uint8_t group, uint8_t command, uint8_t parameter)
{
    uint8_t frame[5] = {kSync, group, command, parameter, 0};
    // The CRC-8 covers sync, group, command and parameter. The skip below drops only the sync from
    // the wire, not from the checksum.
    frame[4] = TCrc8Maxim::Compute(frame, 4);
    // After an interrupted module bridge the first request goes without its sync byte.
    const uint32_t skip = skipFirstSync_ ? 1 : 0;
    skipFirstSync_ = false;
    return WriteBytes(frame + skip, 5 - skip, false);
}

bool TSarvoDevice::ReadShortReply(uint8_t* reply)
{
    return ReadEachByte(reply, 7);
}

// ---------------------------------------------------------------------------
// Connection

bool TSarvoDevice::Connect(TPort* port, int32_t linkType)
{
    port_ = port;
    linkType_ = linkType;
    lastError_ = SarvoError::kNone;
    // The module link is refused here; it is entered only through ConnectShort, which sets
    // linkType_ itself.
    if (port_ == nullptr || linkType < 0 || linkType > SarvoLink::kRadioNetwork || linkType == SarvoLink::kModule) {
        lastError_ = SarvoError::kNoReply;
        connected_ = false;
        return false;
    }
    if (linkType == SarvoLink::kShortDevice) {
        extended_ = false;
        connected_ = ConnectShort(port, 0);
        return connected_;
    }
    extended_ = true;
    // The write mode is 4 on the panel firmware link, 2 on the radio network and 3 on the config
    // link. The classic identify code is 0xA0 on the firmware link and 0xAA otherwise.
    writeMode_ = 3;
    uint8_t classicCode = 0xAA;
    if (linkType == SarvoLink::kPanelFirmware) {
        writeMode_ = 4;
        classicCode = 0xA0;
    } else if (linkType == SarvoLink::kRadioNetwork) {
        writeMode_ = 2;
    }
    connected_ = ExtendedIdentify();
    // On the radio network the result is that of selecting mode 2, which also loads the table
    // list, and no classic fallback is tried.
    if (linkType == SarvoLink::kRadioNetwork)
        connected_ = SelectMode(2);
    if (!connected_ && linkType != SarvoLink::kRadioNetwork) {
        // extended_ stays false after a classic answer, and Disconnect uses it to pick the classic
        // closing frame.
        extended_ = false;
        connected_ = ClassicIdentify(classicCode);
    }
    return connected_;
}

bool TSarvoDevice::ExtendedIdentify()
{
    const uint16_t init = CrcInit();
    if (!SendExtended(0x0000, 0x80, nullptr, 0, init)) {
        Wait(500);
        if (port_ != nullptr)
            port_->Purge();
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(20);
    uint8_t reply[11] = {};
    // The reply is 11 bytes. Bytes 2 and 4 hold the device code and variant as little-endian
    // words, bytes 6 to 8 hold major, minor and build, and bytes 9 and 10 hold the CRC-16 of the
    // first nine.
    const bool read = linkType_ == SarvoLink::kRadioNetwork ? port_->Read(reply, 11) : ReadEachByte(reply, 11);
    if (!read) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (reply[0] != kReplySync) {
        Wait(10);
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (TCrc16(init).Compute(reply, 9) != Le16(reply + 9)) {
        lastError_ = SarvoError::kChecksum;
        return false;
    }
    descriptor_.DeviceCode = Le16(reply + 2);
    descriptor_.Variant = Le16(reply + 4);
    descriptor_.Major = reply[6];
    descriptor_.Minor = reply[7];
    descriptor_.Build = reply[8];
    if (!SendAck(0x0000, 0))
        return false;
    lastError_ = SarvoError::kNone;
    return true;
}

bool TSarvoDevice::ClassicIdentify(uint8_t code)
{
    if (!SendClassic(code, 0xAA, 0x00, 0x00)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    port_->Purge();
    uint8_t reply[8] = {};
    if (!ReadEachByte(reply, 8) || reply[0] != kSync || reply[1] != kSync) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    if (TCrc16::Arc(reply, 6) != Le16(reply + 6)) {
        lastError_ = SarvoError::kChecksum;
        return false;
    }
    // The third byte picks the device code and variant. Any other value is treated as no reply
    // rather than as a checksum error.
    switch (reply[2]) {
    case 18:
        descriptor_.DeviceCode = 18;
        descriptor_.Variant = 0x6400;
        break;
    case 31:
        descriptor_.DeviceCode = 305;
        descriptor_.Variant = 0x6444;
        break;
    case 11:
        descriptor_.DeviceCode = 305;
        descriptor_.Variant = 0x644D;
        break;
    default:
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    // The fourth byte carries the version as two decimal digits: 23 becomes major 2, minor 3,
    // build 0.
    descriptor_.Major = static_cast<uint8_t>(reply[3] / 10);
    descriptor_.Minor = static_cast<uint8_t>(reply[3] % 10);
    descriptor_.Build = 0;
    lastError_ = SarvoError::kNone;
    return true;
}

bool TSarvoDevice::ConnectShort(TPort* port, uint8_t subMode)
{
    port_ = port;
    // A backup on the short-device link keeps that link type; any other caller is switched to the
    // module link, which Disconnect uses to pick its closing frame.
    if (linkType_ != SarvoLink::kShortDevice)
        linkType_ = SarvoLink::kModule;
    moduleSubMode_ = subMode;
    extended_ = false;
    connected_ = false;
    lastError_ = SarvoError::kNone;
    if (port_ == nullptr) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    port_->Purge();
    switch (subMode) {
    case 0: connected_ = ConnectShortSubMode0(); break;
    case 1: connected_ = ConnectShortSubMode1(); break;
    case 2: connected_ = ConnectShortSubMode2(); break;
    default: connected_ = false; break;
    }
    if (!connected_ && lastError_ == SarvoError::kNone)
        lastError_ = SarvoError::kNoReply;
    return connected_;
}

bool TSarvoDevice::ConnectShortSubMode0()
{
    // The short-device link identifies with 0x19 and the module link with 0x09. Success needs the
    // reply's sync and a zero in byte 3, and byte 5 gives the device code.
    const uint8_t command = linkType_ == SarvoLink::kShortDevice ? 0x19 : 0x09;
    uint8_t reply[7] = {};
    if (!SendShort(0x12, command, 0) || !ReadShortReply(reply))
        return false;
    descriptor_.DeviceCode = reply[5];
    return reply[0] == kReplySync && reply[3] == 0;
}

bool TSarvoDevice::ConnectShortSubMode1()
{
    uint8_t replies[3][7] = {};
    const uint8_t commands[3] = {0x23, 0x24, 0x25};
    for (int i = 0; i < 3; ++i) {
        if (!SendShort(0x1A, commands[i], 0))
            return false;
        Wait(100);
        if (!ReadShortReply(replies[i]))
            return false;
        Wait(100);
    }
    // Sub-mode 1 queries three times, 100 ms apart. The version comes from byte 3 of each reply
    // and the device code from byte 5 of the last.
    descriptor_.Major = replies[0][3];
    descriptor_.Minor = replies[1][3];
    descriptor_.Build = replies[2][3];
    descriptor_.DeviceCode = replies[2][5];
    return true;
}

bool TSarvoDevice::ConnectShortSubMode2()
{
    uint8_t reply[7] = {};
    if (!SendShort(0x1A, 0x23, 0))
        return false;
    // The first reply is read after a full second and then overwritten by the second query's
    // reply, which decides success as in sub-mode 0.
    Wait(1000);
    if (!ReadShortReply(reply) || !SendShort(0x1A, 0x09, 0) || !ReadShortReply(reply))
        return false;
    descriptor_.DeviceCode = reply[5];
    return reply[0] == kReplySync && reply[3] == 0;
}

bool TSarvoDevice::Disconnect(bool force)
{
    if (force || !connected_) {
        connected_ = false;
        return true;
    }
    connected_ = false;
    if (port_ == nullptr)
        return true;
    uint8_t reply[7] = {};
    if (!extended_ && (linkType_ == SarvoLink::kPanelFirmware || linkType_ == SarvoLink::kPanelConfig))
        return SendClassic(0xA0, 0x00, 0x00, 0x00);
    if (linkType_ == SarvoLink::kModule) {
        // The module link reports success whatever the closing write or its answer did.
        if (SendShort(moduleSubMode_ == 0 ? 0x12 : 0x1A, 0x0A, 0)) {
            Wait(100);
            ReadShortReply(reply);
        }
        return true;
    }
    if (linkType_ == SarvoLink::kShortDevice) {
        if (!SendShort(0x12, 0x0A, 0) || !ReadShortReply(reply))
            return false;
        return reply[0] == kReplySync && reply[3] == 0;
    }
    return true;
}

bool TSarvoDevice::OpenModuleBridge(uint8_t variant)
{
    lastError_ = SarvoError::kNone;
    if (port_ == nullptr) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    // From here on, frames use whole-transfer writes and CrcInit returns the Modbus value.
    linkType_ = SarvoLink::kRadioNetwork;
    // If opening fails before the select frame, the flag stays set, so the next short request
    // leaves out its sync byte.
    skipFirstSync_ = true;
    const uint8_t open = 0x0B;
    if (!SendExtended(0xFFFF, 0xC0, &open, 1, TCrc16::kModbusInit)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(20);
    uint8_t reply[kUsbPacket] = {};
    port_->Read(reply, kUsbPacket);
    const uint32_t n = std::min<uint32_t>(port_->BytesRead(), kUsbPacket);
    lastError_ = CheckExtendedReply(reply, n, TCrc16::kModbusInit);
    if (lastError_ != SarvoError::kNone || !SendAck(0x0000, 0))
        return false;
    const uint8_t select[2] = {0x0C, variant};
    const bool ok = SendExtended(0xFFFF, 0xC0, select, 2, TCrc16::kModbusInit);
    skipFirstSync_ = false;
    if (!ok)
        lastError_ = SarvoError::kNoReply;
    return ok;
}

// ---------------------------------------------------------------------------
// Modes and tables

bool TSarvoDevice::SelectMode(uint8_t mode)
{
    int32_t a = 0, b = 0, c = 0;
    return SelectMode(mode, a, b, c);
}

bool TSarvoDevice::SelectMode(uint8_t mode, int32_t& value1, int32_t& value2, int32_t& value3)
{
    lastError_ = SarvoError::kNone;
    const uint16_t init = CrcInit();
    if (!SendExtended(0x0000, 0x81, &mode, 1, init)) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    Wait(50);
    PumpMessages();
    if (linkType_ == SarvoLink::kRadioNetwork) {
        tables_.clear();
        uint8_t reply[kUsbPacket] = {};
        port_->Read(reply, kUsbPacket);
        const uint32_t n = std::min<uint32_t>(port_->BytesRead(), kUsbPacket);
        lastError_ = CheckExtendedReply(reply, n, init);
        if (lastError_ != SarvoError::kNone)
            return false;
        // Each table entry is ten bytes after the two-byte header: the id as a 16-bit word, then
        // start and size as 32-bit words. A 24-byte reply (two header bytes, two checksum bytes)
        // holds (24 - 4) / 10 = 2 entries.
        const uint32_t entries = n >= 4 ? (n - 4) / 10 : 0;
        for (uint32_t e = 0; e < entries; ++e) {
            const uint8_t* entry = reply + 2 + 10 * e;
            const uint32_t size = Le32(entry + 6);
            // A size above one megabyte empties the whole list, so no partial list survives a
            // corrupt reply.
            if (size > kMaxTableSize) {
                tables_.clear();
                lastError_ = SarvoError::kNoReply;
                return false;
            }
            tables_.emplace_back(Le16(entry), static_cast<int32_t>(Le32(entry + 2)), static_cast<int32_t>(size));
            // The three out-values end up describing the last entry; with no entries they keep
            // what the caller passed.
            value1 = Le16(entry);
            value2 = static_cast<int32_t>(Le32(entry + 2));
            value3 = static_cast<int32_t>(size);
        }
    } else {
        // Other links answer with fourteen bytes, with the CRC-16 of the first twelve in bytes 12
        // and 13. The out-values are bytes 2 to 4.
        uint8_t reply[14] = {};
        if (!ReadEachByte(reply, 14) || reply[0] != kReplySync) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
        if (TCrc16(init).Compute(reply, 12) != Le16(reply + 12)) {
            lastError_ = SarvoError::kChecksum;
            return false;
        }
        value1 = reply[2];
        value2 = reply[3];
        value3 = reply[4];
    }
    port_->Purge();
    return SendAck(0xFFFF, 0);
}

bool TSarvoDevice::ReadTable(TSarvoTable& table)
{
    lastError_ = SarvoError::kNone;
    if (port_ == nullptr || !port_->IsOpen()) {
        lastError_ = SarvoError::kNoReply;
        return false;
    }
    // Offsets on the wire are device addresses; the buffer is indexed from the table start.
    uint32_t position = 0;
    // Each request asks for data at the table's start plus what has arrived so far. The device
    // decides the chunk length, which it gives in reply byte 1.
    const uint32_t size = static_cast<uint32_t>(table.Size());
    while (position < size) {
        std::vector<uint8_t> request;
        AppendLe16(request, static_cast<uint16_t>(table.TableId()));
        AppendLe32(request, static_cast<uint32_t>(table.Start()) + position);
        if (!SendExtended(0xFFFF, 0x82, request.data(), 6, TCrc16::kModbusInit)) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
        Wait(50);
        PumpMessages();
        port_->Purge();
        uint8_t reply[260] = {}; // room for a 255-byte chunk, its header and checksum
        // A reply of up to 259 bytes (sync, length, at most 255 data bytes, checksum) arrives as
        // up to four 64-byte reads, 50 ms apart. n counts the first read, which must hold the sync
        // and the length byte.
        port_->Read(reply, kUsbPacket);
        const uint32_t n = std::min<uint32_t>(port_->BytesRead(), kUsbPacket);
        for (uint32_t i = 1; i < 4; ++i) {
            Wait(50);
            port_->Read(reply + kUsbPacket * i, kUsbPacket);
        }
        const uint32_t length = reply[1];
        if (n < 1 || reply[0] != kReplySync || length == 0) {
            lastError_ = SarvoError::kNoReply;
            return false;
        }
        // The CRC-16/Modbus covers sync, length byte and data and is stored after the data. A
        // 100-byte chunk is checked over 102 bytes against bytes 102 and 103.
        if (TCrc16::Modbus(reply, length + 2) != Le16(reply + length + 2)) {
            lastError_ = SarvoError::kChecksum;
            return false;
        }
        // The last chunk may run past the table's end, so only the bytes that fit are copied. Once
        // position passes size, the loop ends.
        const uint32_t take = std::min(length, size - position);
        std::copy_n(reply + 2, take, table.Data() + position);
        position += length;
        if (!SendAck(0xFFFF, 0))
            return false;
    }
    return true;
}

bool TSarvoDevice::ReadAllTables()
{
    Wait(500);
    for (TSarvoTable& table : tables_) {
        // A stop request is honoured before each table, not inside one.
        if (!GoOnBetweenPackets())
            return false;
        if (!ReadTable(table))
            return false;
    }
    return true;
}

TSarvoTable* TSarvoDevice::FindTable(int32_t tableId)
{
    for (TSarvoTable& table : tables_)
        if (table.TableId() == tableId)
            return &table;
    return nullptr;
}
