#pragma once
#include "link/InPacketBuffer.h"
#include "sim/SimDeviceProfile.h"
#include "sim/SimEventLog.h"
#include "sim/SimFaultPlan.h"
#include "sim/SimRadioNetwork.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A simulated device of the family at the level of USB packets. The host side writes
// OUT transfers (parsed as one byte stream into frames) and reads IN transfers from a
// queue of reply packets, gathered as a USB bulk transfer gathers them (TInPacketBuffer):
// a read goes on across full 64-byte packets up to `count` bytes and ends with a short
// packet; what it leaves of a packet stays for the next read. With nothing queued it
// delivers 0 bytes (a real device would let the transfer time out).
class TSimDevice {
public:
    // `memory` is the configuration memory image; an empty image becomes a zero-filled
    // one of the profile's memory size.
    TSimDevice(TSimDeviceProfile profile, std::vector<uint8_t> memory);

    // One OUT transfer. False when the device is unplugged.
    bool HostWrite(const uint8_t* data, uint32_t count);
    // One IN transfer of up to `count` bytes. False when the device is unplugged.
    bool HostRead(uint8_t* buffer, uint32_t count, uint32_t& delivered);

    bool IsPlugged() const { return plugged_; }
    void Unplug();
    // A new host connection: whatever the last one left half done (a transfer, the
    // module bridge, a firmware receipt, input not yet framed, replies not yet read) is
    // dropped. Memory, the radio network, the event log and the fault plan stay: they
    // are what the device holds, not what a host was saying to it.
    void ResetProtocol();
    void SetUnplugHandler(std::function<void()> handler) { unplugHandler_ = std::move(handler); }

    void SetFaultPlan(const TSimFaultPlan& plan);
    const TSimFaultPlan& FaultPlan() const { return faultPlan_; }

    const TSimDeviceProfile& Profile() const { return profile_; }
    std::vector<uint8_t>& Memory() { return memory_; }
    std::vector<uint8_t>& ReceiverModuleMemory() { return moduleMemory_; }
    TSimRadioNetwork& Radio() { return radio_; }
    TSimEventLog& EventLog() { return *eventLog_; }

    // The last `limit` frames (and acknowledgements) the device has parsed, for tests and
    // tracing; none are kept unless asked for, so a long-running simulator stays small.
    void KeepFrameHistory(size_t limit);
    const std::deque<std::vector<uint8_t>>& ReceivedFrames() const { return frames_; }
    // Every frame parsed since the start, whether kept or not.
    uint64_t FramesReceived() const { return framesReceived_; }
    uint64_t BytesReceived() const { return bytesReceived_; }
    size_t QueuedPackets() const { return tx_.size() + (in_.HasPending() ? 1 : 0); }
    bool InModuleBridge() const { return bridge_; }
    // Firmware transfers that ended with the device restarting into the new firmware.
    uint32_t FirmwareWrites() const { return firmwareWrites_; }
    const std::vector<uint8_t>& WordBank() const { return wordBank_; }

private:
    struct TReplyFault {
        bool Drop = false;
        bool Corrupt = false;
        bool Truncate = false;
        bool Refuse = false;
    };
    struct TWindow {
        bool Valid = false;
        uint16_t Id = 0;
        uint32_t Start = 0;
        uint32_t Size = 0;
    };
    enum class TRawKind { None, ClassicPageWrite, ReceiverStreamWrite, ShortPageWrite };
    // One firmware transfer in progress.
    enum class TFirmwareTarget { None, Panel, ClassicDevice, ReceiverModule, VoiceModule, WordBank };
    struct TFirmwareReceipt {
        TFirmwareTarget Target = TFirmwareTarget::None;
        std::vector<uint8_t> Image;
        uint32_t Expected = 0; // packets, blocks or pages announced
        uint32_t Received = 0;
        uint8_t NextSequence = 0;
        size_t RawLeft = 0; // classic chunks and checksum still to come
    };
    enum class TParse { NeedMore, Consumed, DropByte };

    void CountPacket();
    void RecordFrame(const std::vector<uint8_t>& frame);
    void Process();
    TParse ParseFrame();
    TParse ParseExtendedOrClassic();
    TParse ParseModuleFrame();
    void HandleRaw();

    TReplyFault NextReplyFault();
    void Emit(std::vector<std::vector<uint8_t>> packets, const TReplyFault& fault);
    void EmitSingle(std::vector<uint8_t> reply, const TReplyFault& fault);
    static std::vector<std::vector<uint8_t>> SplitPackets(const std::vector<uint8_t>& bytes);

    // extended panel
    void HandleAck(uint16_t address, uint8_t status);
    void HandleExtended(uint16_t address, uint8_t command, const std::vector<uint8_t>& payload, uint16_t crcInit);
    void ReplyIdentify(uint16_t crcInit);
    void ReplyModeSelect(const std::vector<uint8_t>& payload, uint16_t crcInit);
    void ReplyWindowDescriptor(const std::vector<uint8_t>& payload);
    void ReplyWriteDescriptor(const std::vector<uint8_t>& payload);
    void ReplyWritePacket(const std::vector<uint8_t>& payload);
    void ReplyReadWindow(const std::vector<uint8_t>& payload, uint16_t crcInit);
    void QueueNextDataPacket();
    void ReplyTableChunk(const std::vector<uint8_t>& payload);
    void HandleBridge(const std::vector<uint8_t>& payload);
    void ReplyRadio(uint8_t command, const std::vector<uint8_t>& payload);
    // The network and the registration-backup regions: taken from the regions when they
    // hold a network, else the network is copied into them.
    void AdoptRadioBackup();
    void MirrorRadioBackup();
    void RebuildRadioFromBackup();
    void ReplyStatus4(uint8_t command, bool accepted, const TReplyFault& fault);

    // event-log reading state (requests 55 FF FF)
    bool HandleEventLog(uint8_t command, const std::vector<uint8_t>& payload);

    // classic panel and receiver
    void HandleClassic(const uint8_t* frame);
    void ReplyClassicIdentify();
    void ReplyClassicPages(uint32_t firstPage, uint32_t pageCount);
    void ReplyClassicWrite(bool ok);

    // modules behind the bridge
    void HandleShort(uint8_t group, uint8_t command, uint8_t parameter);
    void ReplyShort(uint8_t group, uint8_t command, uint8_t value, uint8_t code, const TReplyFault& fault);
    void HandleShortPageRead(uint32_t page);
    void HandleShortWriteStart(uint32_t start, uint32_t pages);

    // firmware
    static bool ImageChecksumHolds(const std::vector<uint8_t>& image);
    bool BeginPanelFirmware(const std::vector<uint8_t>& payload);
    void ReplyPanelFirmwarePacket(const std::vector<uint8_t>& payload);
    void RestartPanel(const std::vector<uint8_t>& image);
    void BeginClassicFirmware(const uint8_t* frame);
    void TakeClassicFirmware();
    void FinishClassicFirmware();
    size_t ModuleFirmwareFrameLength() const;
    void HandleModuleFirmwareFrame(const std::vector<uint8_t>& frame);
    void ModuleFirmwareStart(const std::vector<uint8_t>& frame);
    void ModuleFirmwareBlock(const std::vector<uint8_t>& frame);
    void ModuleFirmwareEnd(const std::vector<uint8_t>& frame);
    void WordBankSize(const std::vector<uint8_t>& frame);
    void WordBankPage(const std::vector<uint8_t>& frame);
    void WordBankEnd(uint8_t parameter);
    // Answers a firmware frame; true when the answer accepted it.
    bool ReplyFirmware(uint8_t command, bool ok, uint8_t code);
    TSimModuleProfile& FirmwareModule();

    TSimDeviceProfile profile_;
    std::vector<uint8_t> memory_;
    std::vector<uint8_t> moduleMemory_;
    TSimRadioNetwork radio_;
    uint32_t radioMirrored_ = 0; // the network's revision last copied into the regions
    std::optional<TSimEventLog> eventLog_; // set up once the memory is in place

    std::vector<uint8_t> rx_;
    std::deque<std::vector<uint8_t>> tx_;
    TInPacketBuffer in_;
    std::deque<std::vector<uint8_t>> frames_;
    size_t frameHistoryLimit_ = 0;
    uint64_t framesReceived_ = 0;
    uint64_t bytesReceived_ = 0;

    bool plugged_ = true;
    std::function<void()> unplugHandler_;
    TSimFaultPlan faultPlan_;
    uint32_t repliesSincePlan_ = 0;
    uint32_t packetsSincePlan_ = 0;

    uint8_t mode_ = 0;
    TWindow window_;
    bool readArmed_ = false;
    uint32_t readPacketsLeft_ = 0;
    uint32_t readNextPacket_ = 0;
    uint32_t writePackets_ = 0;

    TRawKind rawKind_ = TRawKind::None;
    size_t rawExpected_ = 0;
    uint32_t rawFirstPage_ = 0;
    uint32_t rawPageCount_ = 0;
    uint8_t rawCrcSeed_ = 0;

    bool bridge_ = false;
    bool bridgeFirstFrame_ = false;
    uint8_t bridgeGroup_ = 0;
    bool shortWriteArmed_ = false;
    uint32_t shortWriteStart_ = 0;
    uint32_t shortWritePages_ = 0;

    TFirmwareReceipt firmware_;
    uint32_t firmwareWrites_ = 0;
    std::vector<uint8_t> wordBank_;
};
