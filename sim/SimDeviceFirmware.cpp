// Firmware transfers of TSimDevice: what each device accepts of the firmware sequences
// and how it restarts into the new firmware.
#include "sim/SimDevice.h"

#include "link/Crc16.h"
#include "link/Crc8Maxim.h"
#include "link/FirmwareImage.h"
#include "sim/SimProfiles.h"

#include <algorithm>

namespace {
// Receives firmware images over three paths and restarts the simulated device into them. Extended
// panels take a write descriptor in firmware mode and then numbered 252-byte packets. Classic
// panels and receivers take a start frame followed by raw 64-byte chunks and two checksum bytes.
// Modules behind the bridge take a CRC-8 start record, 256-byte blocks and an end frame, or a word
// bank of pages. All paths keep their progress in firmware_, reset it when a transfer fails or
// ends, and on success update the profile and count firmwareWrites_.
constexpr uint8_t kSync = 0x55;
constexpr uint8_t kFirmwareMode = 4;
constexpr uint8_t kFirmwareCommand = 0x1A;
constexpr uint8_t kWordBankSizeCommand = 0x34;
constexpr uint8_t kReceiverGroup = 0x12;
constexpr uint8_t kVoiceGroup = 0x1A;
// Data bytes in one extended-panel packet, after its 2-byte packet number.
constexpr uint32_t kPacketData = 252;
constexpr uint32_t kChunk = 64;
constexpr uint32_t kPiece = 256;
constexpr size_t kStartFrame = 13; // 55 g 1A 01, the 8-byte start record, CRC-8
// Block frame of 261 bytes: four header bytes (sync, group, command, sequence), 256 data bytes and
// a CRC-8.
constexpr size_t kBlockFrame = 4 + kPiece + 1;
constexpr size_t kEndFrame = 7;
constexpr size_t kSizeFrame = 8;
// Frame length not known yet because too few bytes have been buffered; the caller waits for more.
constexpr size_t kUndecided = static_cast<size_t>(-1);
constexpr uint8_t kClassicPanelKindD = 241;
constexpr uint8_t kReceiverCode = 18;
constexpr uint8_t kVoiceCode = 26;

// Reads eight bytes: two sync bytes, then a CRC-16/ARC over the first six bytes that must equal
// the little-endian value in bytes 6-7.
bool IsClassicHead(const uint8_t* head)
{
    return head[0] == kSync && head[1] == kSync && TCrc16::Arc(head, 6) == Le16(head + 6);
}
} // namespace

// The makers' checksum closes every image: CRC-16/ARC over the whole image, its two
// checksum bytes included, leaves 0, and the zero padding of the last packet keeps it 0.
bool TSimDevice::ImageChecksumHolds(const std::vector<uint8_t>& image)
{
    // Ten bytes is the 8-byte head plus the two checksum bytes, so nothing shorter can hold a
    // checksum.
    return image.size() >= 10 && TCrc16::Arc(image.data(), image.size()) == 0;
}

// ---------------------------------------------------------------------------
// Extended panel: the write descriptor and packets in firmware mode

bool TSimDevice::BeginPanelFirmware(const std::vector<uint8_t>& payload)
{
    // Returning false outside firmware mode lets ReplyWriteDescriptor treat the descriptor as a
    // memory write; true means it was consumed, whether accepted or refused.
    if (mode_ != kFirmwareMode)
        return false;
    const TReplyFault fault = NextReplyFault();
    // An earlier receipt is dropped even when this descriptor is refused.
    firmware_ = TFirmwareReceipt{};
    // Packets-plus-one at offset 2 must exceed 1, and the id and start fields must be zero; for
    // example 5 there gives Expected = 4 packets.
    const bool valid = payload.size() == 12 && Le16(payload.data() + 2) > 1 && Le16(payload.data() + 4) == 0 &&
                       Le32(payload.data() + 6) == 0;
    if (valid && !fault.Refuse) {
        firmware_.Target = TFirmwareTarget::Panel;
        firmware_.Expected = Le16(payload.data() + 2) - 1u;
    }
    ReplyStatus4(0x54, valid, fault);
    return true;
}

void TSimDevice::ReplyPanelFirmwarePacket(const std::vector<uint8_t>& payload)
{
    const TReplyFault fault = NextReplyFault();
    // Packets must arrive in order from 1, so each packet number is Received + 1; a gap or a
    // repeat fails the transfer.
    bool ok = payload.size() == 2 + kPacketData && Le16(payload.data()) == firmware_.Received + 1 && !fault.Refuse;
    if (ok) {
        firmware_.Image.insert(firmware_.Image.end(), payload.begin() + 2, payload.end());
        ++firmware_.Received;
    }
    // Only after the last packet is the whole image checked: the checksum, and one of the two
    // accepted device codes in its first two bytes.
    const bool last = ok && firmware_.Received == firmware_.Expected;
    if (last) {
        const uint16_t code = Le16(firmware_.Image.data());
        ok = ImageChecksumHolds(firmware_.Image) && (code == 305 || code == 307);
    }
    std::vector<uint8_t> image;
    // On failure or completion the receipt is cleared, so a new descriptor is needed; the image is
    // moved out first so RestartPanel can still read it.
    if (!ok || last) {
        image = std::move(firmware_.Image);
        firmware_ = TFirmwareReceipt{};
    }
    ReplyStatus4(0x54, ok, fault);
    // The restart follows the status reply, so the host sees the acceptance before the device
    // changes identity.
    if (last && ok)
        RestartPanel(image);
}

void TSimDevice::RestartPanel(const std::vector<uint8_t>& image)
{
    TDeviceDescriptor& d = profile_.Descriptor;
    // The new identity comes from the image head: device code in bytes 0-1, variant in 2-3,
    // version in bytes 4-6.
    d.DeviceCode = Le16(image.data());
    d.Variant = Le16(image.data() + 2);
    d.Major = image[4];
    d.Minor = image[5];
    d.Build = image[6];
    profile_.MemorySize = TSimProfiles::ExtendedMemorySize(d);
    // Resizing keeps existing bytes; growth is zero-filled and shrinking truncates.
    memory_.resize(profile_.MemorySize, 0);
    // The new firmware keeps its radio network where its own definition places the
    // registration backup; what the host carries there is what the panel then holds.
    if (profile_.RadioBackupFor) {
        profile_.RadioBackup = profile_.RadioBackupFor(d);
        if (profile_.RadioBackup)
            RebuildRadioFromBackup();
    }
    // Mode, window and any pending read or write are cleared, as a fresh start needs.
    mode_ = 0;
    window_ = TWindow{};
    readArmed_ = false;
    readPacketsLeft_ = 0;
    writePackets_ = 0;
    ++firmwareWrites_;
}

// ---------------------------------------------------------------------------
// Classic panel and receiver: a classic start frame, raw chunks and the checksum

void TSimDevice::BeginClassicFirmware(const uint8_t* frame)
{
    // Bytes 4-5 of the start frame count the 64-byte chunks that follow.
    firmware_ = TFirmwareReceipt{};
    firmware_.Target = TFirmwareTarget::ClassicDevice;
    firmware_.Image.assign(frame, frame + 8);
    // Raw bytes still due: chunks times 64 plus two checksum bytes; 10 chunks give 642. The image
    // begins with the 8-byte start frame, so the checksum covers it too.
    firmware_.RawLeft = size_t{Le16(frame + 4)} * kChunk + 2;
}

void TSimDevice::TakeClassicFirmware()
{
    // Takes only what is buffered, so a transfer may need many calls before RawLeft reaches 0.
    const size_t take = std::min(firmware_.RawLeft, rx_.size());
    firmware_.Image.insert(firmware_.Image.end(), rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(take));
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(take));
    firmware_.RawLeft -= take;
    if (firmware_.RawLeft == 0)
        FinishClassicFirmware();
}

void TSimDevice::FinishClassicFirmware()
{
    const std::vector<uint8_t> image = std::move(firmware_.Image);
    firmware_ = TFirmwareReceipt{};
    // Byte 2 holds the image kind: a receiver accepts only the receiver code; a panel rejects both
    // the receiver and the voice codes.
    const uint8_t kind = image[2];
    const bool receiver = profile_.Family == TSimFamily::Receiver;
    const bool fits = receiver ? kind == kReceiverCode : (kind != kReceiverCode && kind != kVoiceCode);
    const TReplyFault fault = NextReplyFault();
    const bool ok = fits && ImageChecksumHolds(image) && !fault.Refuse;
    // The reply echoes the kind with status 0 or 1 and ends in a CRC-16/ARC over its six bytes.
    std::vector<uint8_t> reply{kSync, kSync, kind, static_cast<uint8_t>(ok ? 0 : 1), 0, 0};
    AppendLe16(reply, TCrc16::Arc(reply.data(), reply.size()));
    EmitSingle(reply, fault);
    if (!ok)
        return;
    profile_.ClassicVersion = image[3];
    if (!receiver)
        profile_.ClassicCode = kind == kClassicPanelKindD ? 31 : 11;
    ++firmwareWrites_;
}

// ---------------------------------------------------------------------------
// Modules behind the bridge: firmware blocks and the word bank

TSimModuleProfile& TSimDevice::FirmwareModule()
{
    // Any target other than the receiver module maps to the voice module.
    return firmware_.Target == TFirmwareTarget::ReceiverModule ? profile_.ReceiverModule : profile_.VoiceModule;
}

size_t TSimDevice::ModuleFirmwareFrameLength() const
{
    // Byte 1 is the group; 0 means the bytes are not a module firmware frame and should be handled
    // elsewhere.
    const uint8_t group = rx_.size() > 1 ? rx_[1] : 0;
    if (group != kReceiverGroup && group != kVoiceGroup)
        return 0;
    if (rx_.size() < 5)
        return kUndecided; // every frame of these groups has at least five bytes
    const uint8_t command = rx_[2];
    if (group == kVoiceGroup && command == kWordBankSizeCommand)
        return kSizeFrame;
    if (command != kFirmwareCommand)
        return 0;
    const bool moduleTransfer = (firmware_.Target == TFirmwareTarget::ReceiverModule && group == kReceiverGroup) ||
                                (firmware_.Target == TFirmwareTarget::VoiceModule && group == kVoiceGroup);
    if (moduleTransfer)
        return firmware_.Received < firmware_.Expected ? kBlockFrame : kEndFrame;
    // Word-bank pages are framed only once a size frame has set Expected.
    if (firmware_.Target == TFirmwareTarget::WordBank && group == kVoiceGroup && firmware_.Expected > 0)
        return kBlockFrame;
    // A start record opens with the classic sync where a page write has its header CRC.
    if (rx_[3] == 0x01 && rx_[4] == kSync)
        return kStartFrame;
    return 0;
}

void TSimDevice::HandleModuleFirmwareFrame(const std::vector<uint8_t>& frame)
{
    // Dispatch goes by the length chosen in ModuleFirmwareFrameLength: 8 for size, 13 for start,
    // word-bank pages, 261 for blocks, otherwise the end frame.
    if (frame.size() == kSizeFrame) {
        WordBankSize(frame);
    } else if (frame.size() == kStartFrame) {
        ModuleFirmwareStart(frame);
    } else if (firmware_.Target == TFirmwareTarget::WordBank) {
        WordBankPage(frame);
    } else if (frame.size() == kBlockFrame) {
        ModuleFirmwareBlock(frame);
    } else {
        ModuleFirmwareEnd(frame);
    }
}

bool TSimDevice::ReplyFirmware(uint8_t command, bool ok, uint8_t code)
{
    const TReplyFault fault = NextReplyFault();
    // A refusing fault turns success into status 1; the return value tells the caller whether to
    // commit the result.
    ReplyShort(kFirmwareCommand, command, (ok && !fault.Refuse) ? 0 : 1, code, fault);
    return ok && !fault.Refuse;
}

void TSimDevice::ModuleFirmwareStart(const std::vector<uint8_t>& frame)
{
    // The CRC-8 covers the first twelve bytes.
    if (TCrc8Maxim::Compute(frame.data(), kStartFrame - 1) != frame.back())
        return; // a damaged frame goes unanswered
    const bool receiver = frame[1] == kReceiverGroup;
    TSimModuleProfile& module = receiver ? profile_.ReceiverModule : profile_.VoiceModule;
    if (!module.Present)
        return;
    // The 8-byte classic start record sits after the four frame header bytes.
    const uint8_t* head = frame.data() + 4;
    const uint32_t chunks = Le16(head + 4);
    // Chunks must be a positive multiple of four, because one 256-byte block holds four 64-byte
    // chunks; 12 chunks give Expected = 3 blocks.
    const bool ok = IsClassicHead(head) && head[2] == module.DeviceCode && chunks > 0 && chunks % (kPiece / kChunk) == 0;
    firmware_ = TFirmwareReceipt{};
    if (ok) {
        firmware_.Target = receiver ? TFirmwareTarget::ReceiverModule : TFirmwareTarget::VoiceModule;
        firmware_.Image.assign(head, head + 8);
        firmware_.Expected = chunks / (kPiece / kChunk);
        // The start frame carries sequence 1, so blocks are numbered from 2.
        firmware_.NextSequence = 2;
    }
    ReplyFirmware(0x01, ok, module.DeviceCode);
}

void TSimDevice::ModuleFirmwareBlock(const std::vector<uint8_t>& frame)
{
    const uint8_t code = FirmwareModule().DeviceCode;
    // A wrong sequence or a bad CRC abandons the transfer, and the host must send a new start
    // record.
    const bool ok = frame[3] == firmware_.NextSequence && TCrc8Maxim::Compute(frame.data(), kBlockFrame - 1) == frame.back();
    if (ok) {
        firmware_.Image.insert(firmware_.Image.end(), frame.begin() + 4, frame.begin() + 4 + kPiece);
        ++firmware_.Received;
        ++firmware_.NextSequence;
    } else {
        firmware_ = TFirmwareReceipt{};
    }
    ReplyFirmware(frame[3], ok, code);
}

void TSimDevice::ModuleFirmwareEnd(const std::vector<uint8_t>& frame)
{
    TSimModuleProfile& module = FirmwareModule();
    std::vector<uint8_t> image = std::move(firmware_.Image);
    // The end frame must carry the next sequence; its bytes 4-5 are the image checksum, appended
    // before the whole image is checked.
    const bool framed = frame[3] == firmware_.NextSequence && TCrc8Maxim::Compute(frame.data(), kEndFrame - 1) == frame.back();
    firmware_ = TFirmwareReceipt{};
    image.push_back(frame[4]);
    image.push_back(frame[5]);
    if (ReplyFirmware(frame[3], framed && ImageChecksumHolds(image), module.DeviceCode)) {
        // Byte 3 of the image head is the version the module reports afterwards.
        module.FirmwareVersion = image[3];
        ++firmwareWrites_;
    }
}

void TSimDevice::WordBankSize(const std::vector<uint8_t>& frame)
{
    if (TCrc8Maxim::Compute(frame.data(), kSizeFrame - 1) != frame.back())
        return;
    // Page count is little-endian at bytes 5-6; the 64-bit product keeps 65535 pages × 256 from
    // wrapping before it is compared with the capacity.
    const uint32_t pages = Le16(frame.data() + 5);
    // Accepted only after a word-bank start has set the target.
    const bool ok = firmware_.Target == TFirmwareTarget::WordBank && pages > 0 &&
                    uint64_t{pages} * kPiece <= profile_.WordBankCapacity;
    if (ok) {
        firmware_.Expected = pages;
        firmware_.NextSequence = 1;
        firmware_.Image.clear();
    } else {
        firmware_ = TFirmwareReceipt{};
    }
    const TReplyFault fault = NextReplyFault();
    ReplyShort(kVoiceGroup, kWordBankSizeCommand, (ok && !fault.Refuse) ? 0 : 1, profile_.VoiceModule.DeviceCode,
               fault);
}

void TSimDevice::WordBankPage(const std::vector<uint8_t>& frame)
{
    // Pages are numbered from 1, and once Expected pages have arrived, any further page is
    // refused.
    const bool ok = firmware_.Received < firmware_.Expected && frame[3] == firmware_.NextSequence &&
                    TCrc8Maxim::Compute(frame.data(), kBlockFrame - 1) == frame.back();
    if (ok) {
        firmware_.Image.insert(firmware_.Image.end(), frame.begin() + 4, frame.begin() + 4 + kPiece);
        ++firmware_.Received;
        ++firmware_.NextSequence;
    } else {
        firmware_ = TFirmwareReceipt{};
    }
    ReplyFirmware(frame[3], ok, profile_.VoiceModule.DeviceCode);
}

// The voice module keeps the word bank's version in a "vers" chunk: major, minor, build.
void TSimDevice::WordBankEnd(uint8_t parameter)
{
    std::vector<uint8_t> bank = std::move(firmware_.Image);
    // The end parameter must be the sequence after the last page, so 3 pages need 4; the value is
    // compared as a byte.
    const bool complete = firmware_.Expected > 0 && firmware_.Received == firmware_.Expected &&
                          parameter == static_cast<uint8_t>(firmware_.Expected + 1);
    firmware_ = TFirmwareReceipt{};
    std::vector<TFirmwareImage::TRiffChunk> chunks;
    std::string error;
    // The bank must be recognized as a word-bank file and must parse as RIFF chunks.
    const bool ok = complete && TFirmwareImage::HeadOf(bank).Kind == TFirmwareFile::TKind::WordBank &&
                    TFirmwareImage::WalkRiff(bank, chunks, error);
    const TReplyFault fault = NextReplyFault();
    ReplyShort(kVoiceGroup, 0x0A, (ok && !fault.Refuse) ? 0 : 1, profile_.VoiceModule.DeviceCode, fault);
    if (!ok || fault.Refuse)
        return;
    // Each "vers" chunk of at least three bytes sets the version, so a later chunk overrides an
    // earlier one.
    for (const TFirmwareImage::TRiffChunk& chunk : chunks) {
        if (chunk.Id == "vers" && chunk.Size >= 3) {
            profile_.VoiceModule.Major = bank[chunk.Offset];
            profile_.VoiceModule.Minor = bank[chunk.Offset + 1];
            profile_.VoiceModule.Build = bank[chunk.Offset + 2];
        }
    }
    wordBank_ = std::move(bank);
    ++firmwareWrites_;
}
