#pragma once
#include "link/Clock.h"
#include "link/DeviceDescriptor.h"
#include "link/FirmwarePlan.h"
#include "link/LinkType.h"
#include "link/Port.h"
#include "link/ProgressGauge.h"
#include "link/SarvoTable.h"

#include <cstdint>
#include <functional>
#include <vector>

// Speaks the family's device protocol (extended, classic and short frames) over a TPort:
// identification, block transfers of configuration memory, memory tables and the
// radio-network commands. Every operation is synchronous; a failure leaves its reason in
// LastError() (see SarvoError).
class TSarvoDevice {
public:
    explicit TSarvoDevice(TClock& clock);
    TSarvoDevice();

    // --- connection -------------------------------------------------------------
    // Binds the port and identifies the device. linkType 0, 2, 3 or 4 (SarvoLink).
    bool Connect(TPort* port, int32_t linkType);
    // Short-frame connect of a built-in module; subMode 0 receiver module, 1 word bank,
    // 2 voice module. Link type becomes 1 unless it is 3.
    bool ConnectShort(TPort* port, uint8_t subMode);
    // Releases the device; with force nothing is sent (the device is gone). Always ends
    // not connected.
    bool Disconnect(bool force);
    // Radio-link exchange before a module connect (variant 0) or a backup-wizard connect
    // (variant 1). Needs a bound port.
    bool OpenModuleBridge(uint8_t variant);
    // Sets a port without identifying (for OpenModuleBridge before ConnectShort/Connect).
    void BindPort(TPort* port) { port_ = port; }

    // --- modes and tables -------------------------------------------------------
    // Mode select (0x81). On the radio-network link the reply lists the memory tables
    // (Tables() is replaced) and the out values are the id, start and size of the last
    // entry; on the other links they are reply bytes 2, 3 and 4.
    bool SelectMode(uint8_t mode, int32_t& value1, int32_t& value2, int32_t& value3);
    bool SelectMode(uint8_t mode);
    bool ReadAllTables();
    bool ReadTable(TSarvoTable& table);
    TSarvoTable* FindTable(int32_t tableId);
    const std::vector<TSarvoTable>& Tables() const { return tables_; }

    // --- block transfers --------------------------------------------------------
    // Fills block's buffer from device memory at block.Start(); the table id is the
    // block id of the request (15 for configuration reads). The block keeps its size.
    bool ReadBlock(TSarvoTable& block);
    // Writes block's buffer to device memory at block.Start() (block id 16 for
    // configuration writes). Bytes outside the block are left as the device has them.
    bool WriteBlock(const TSarvoTable& block);
    // The waits the protocol mandates for ReadBlock of `size` bytes at `start` on the
    // current link and device: what a read costs at the least, whatever the transport.
    uint32_t BlockReadWaitMs(int32_t start, int32_t size) const;

    // --- firmware ---------------------------------------------------------------
    // Writes a firmware file on the link the device was connected on: extended packets
    // or classic chunks on the panel firmware link, blocks on the receiver and voice
    // module links, pages on the word-bank link. What the plan for the file's size
    // refuses is refused before anything is sent (LastError 2). The device restarts into
    // the new firmware; the caller disconnects after every attempt.
    bool WriteFirmware(const std::vector<uint8_t>& file);
    TFirmwarePlan FirmwarePlanFor(uint64_t fileSize) const;

    // --- radio network: start commands (true when a valid reply was acknowledged;
    //     a valid reply with status 0 leaves LastError 2) ------------------------------
    bool RegisterReceiver(uint16_t param);
    bool DeleteReceiver(uint16_t number);
    bool DeleteAllReceivers();
    bool RegisterTransmitter(uint8_t receiver, uint8_t number, uint8_t channel, uint8_t repeaterChannel);
    bool DeleteTransmitter(uint8_t receiver, uint8_t kind, uint8_t number);
    bool DeleteAllTransmitters(uint8_t receiver);
    bool TestTransmitter(uint16_t receiver, uint8_t number);
    bool SetRepeaterMode(uint16_t receiver, uint16_t number, uint8_t value);
    bool RegisterKeyFob();
    bool ReceiverParameter(uint16_t receiver, uint8_t value);
    bool ReceiverLetter(uint16_t receiver, uint8_t value);

    // --- radio network: polls (true when a valid reply was acknowledged) -----------
    bool ReceiverRegistrationStatus(uint16_t& param, uint8_t& status);
    bool ReceiverDeletionStatus(uint16_t number, uint8_t& status);
    bool TransmitterRegistrationStatus(uint8_t& status);
    bool TransmitterDeletionStatus(uint8_t& status);
    bool TestStatus(uint8_t& status);
    bool RepeaterModeStatus(uint8_t& status);
    bool KeyFobStatus(uint8_t& status, uint8_t& secondByte);
    bool ReceiverParameterResult(uint16_t receiver, uint16_t& result);
    bool ReceiverLetterResult(uint16_t receiver, uint16_t& result);

    // --- state ------------------------------------------------------------------
    uint8_t LastError() const { return lastError_; }
    bool IsConnected() const { return connected_; }
    bool IsExtended() const { return extended_; }
    int32_t LinkType() const { return linkType_; }
    uint8_t ModuleSubMode() const { return moduleSubMode_; }
    uint8_t WriteMode() const { return writeMode_; }
    const TDeviceDescriptor& Descriptor() const { return descriptor_; }
    TPort* Port() const { return port_; }
    // The "device link open" test of the memory image.
    bool IsPortOpen() const { return port_ != nullptr && port_->IsOpen(); }

    // --- host hooks -------------------------------------------------------------
    // Lets the user interface process pending events between packets of long exchanges.
    void SetMessagePump(std::function<void()> pump) { messagePump_ = std::move(pump); }
    // Asked between packets of memory transfers, after the message pump: true ends the
    // transfer there with LastError kStopped, so an interrupted host never leaves a
    // packet half sent. Firmware writes are not stopped half-way: the device would be
    // left without a firmware to start.
    void SetStopRequest(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
    void SetProgressGauge(TProgressGauge gauge) { gauge_ = std::move(gauge); }
    void ClearProgressGauge() { gauge_ = TProgressGauge{}; }
    const TProgressGauge& ProgressGauge() const { return gauge_; }
    void SetClock(TClock& clock) { clock_ = &clock; }
    TClock& Clock() const { return *clock_; }

private:
    // frames
    bool SendExtended(uint16_t address, uint8_t command, const uint8_t* payload, uint8_t length, uint16_t crcInit);
    bool SendAck(uint16_t address, uint8_t status);
    bool WriteBytes(const uint8_t* data, uint32_t count, bool whole);
    bool WriteEachByte(const uint8_t* data, uint32_t count);
    bool ReadEachByte(uint8_t* buffer, uint32_t count);
    bool SendClassic(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3);
    bool SendShort(uint8_t group, uint8_t command, uint8_t parameter);
    bool ReadShortReply(uint8_t* reply);
    uint16_t CrcInit() const;
    void Wait(uint32_t ms);
    void PumpMessages();
    // Pumps messages; false (LastError kStopped) when the host asked to stop.
    bool GoOnBetweenPackets();

    // identification
    bool ExtendedIdentify();
    bool ClassicIdentify(uint8_t code);
    bool ConnectShortSubMode0();
    bool ConnectShortSubMode1();
    bool ConnectShortSubMode2();

    // block paths
    bool SendWindowDescriptor(const TSarvoTable& block);
    bool ReadBlockExtended(TSarvoTable& block);
    bool ReadPacket(std::vector<uint8_t>& data, uint32_t packetIndex);
    bool ReadBlockPaged(TSarvoTable& block);
    bool ReadBlockReceiverStream(TSarvoTable& block);
    bool ReadPagesReceiverStream(uint32_t firstPage, uint32_t pageCount, std::vector<uint8_t>& pages);
    bool ReadClassicPage(uint32_t page, uint8_t* out);
    bool ReadShortPage(uint32_t page, uint8_t* out);
    bool WriteBlockExtended(const TSarvoTable& block);
    bool WriteBlockClassicPages(const TSarvoTable& block);
    bool WriteBlockReceiverStream(const TSarvoTable& block);
    bool WriteBlockShortPages(const TSarvoTable& block);
    bool WriteClassicPage(uint32_t page, const uint8_t* data);
    // Sets LastError from a reply: none received (4) or a refusing status byte.
    bool AcceptStatus(bool received, const uint8_t* reply);
    // CRC and status reply that end a classic page or receiver-stream write.
    bool FinishClassicWrite(bool sent, const uint8_t* data, size_t size);
    bool WriteShortPage(uint32_t index, const uint8_t* data);
    bool CoveringPages(const TSarvoTable& block, std::vector<uint8_t>& pages, uint32_t& firstPage,
                       uint32_t& pageCount, bool readExisting);

    // firmware
    bool WriteFirmwareExtended(const std::vector<uint8_t>& file, const TFirmwarePlan& plan);
    bool WriteFirmwareClassic(const std::vector<uint8_t>& file, const TFirmwarePlan& plan);
    bool WriteFirmwareModule(const std::vector<uint8_t>& file, const TFirmwarePlan& plan);
    bool WriteWordBank(const std::vector<uint8_t>& file, const TFirmwarePlan& plan);
    bool SendModuleBlock(uint8_t group, uint8_t sequence, const uint8_t* data);
    // Reads a 7-byte module reply; with `commandByte` its byte 1 must be 0x1A as well.
    bool AcceptModuleReply(bool commandByte);
    bool PollModuleReply(int attempts, uint32_t waitMs, bool commandByte);
    bool Fail(uint8_t lastError);

    // radio network
    bool RadioExchange(uint8_t code, const std::vector<uint8_t>& payload, bool isStart,
                       std::vector<uint8_t>* reply);
    bool RadioStart(uint8_t code, const std::vector<uint8_t>& payload);
    bool RadioPoll(uint8_t code, const std::vector<uint8_t>& payload, std::vector<uint8_t>& reply);

    TClock* clock_;
    TPort* port_ = nullptr;
    bool extended_ = false;
    bool connected_ = false;
    bool skipFirstSync_ = false;
    uint8_t writeMode_ = 3;
    int32_t linkType_ = SarvoLink::kPanelConfig;
    uint8_t moduleSubMode_ = 0;
    uint8_t lastError_ = SarvoError::kNone;
    TDeviceDescriptor descriptor_;
    std::vector<TSarvoTable> tables_;
    std::function<void()> messagePump_;
    std::function<bool()> stopRequested_;
    TProgressGauge gauge_;
};
