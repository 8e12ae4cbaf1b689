#pragma once
#include "link/ErrorReporter.h"
#include "link/InPacketBuffer.h"
#include "link/Port.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct libusb_context;
struct libusb_device_handle;
struct libusb_device;

// The USB transport of the family's devices, on libusb-1.0. The device is found by its
// USB vendor and product id (a setting; the defaults below). Its interface has one bulk
// OUT endpoint ("\PIPE00", host to device) and one bulk IN endpoint ("\PIPE01", device to
// host). Reads follow the device's packet model: IN packets are fetched whole; a read
// goes on across full-sized packets up to `count` bytes (an answer longer than one
// packet is one read) and leaves what it does not take for the next read.
class TAtmUsbPipe : public TPort {
public:
    // Default ids of the family's USB interface. Installations whose devices report other
    // ids pass them to the constructor (the GUI setting and the CLI option --usb-id).
    static constexpr uint16_t kDefaultVendorId = 0x03EB;
    static constexpr uint16_t kDefaultProductId = 0x2410;
    // Safety net: a device that stops answering ends the transfer after this long (the
    // protocol then reports "no valid reply").
    static constexpr unsigned kDefaultTimeoutMs = 2000;
    static constexpr const char* kWritePipeName = "\\PIPE00";
    static constexpr const char* kReadPipeName = "\\PIPE01";

    explicit TAtmUsbPipe(uint16_t vendorId = kDefaultVendorId, uint16_t productId = kDefaultProductId,
                         TErrorReporter reporter = {});
    ~TAtmUsbPipe() override;
    TAtmUsbPipe(const TAtmUsbPipe&) = delete;
    TAtmUsbPipe& operator=(const TAtmUsbPipe&) = delete;

    int Open() override;
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t* buffer, uint32_t count) override;
    bool Write(const uint8_t* buffer, uint32_t count) override;
    void Purge() override {}
    void Close() override;
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return lastRead_; }
    uint32_t BytesWritten() override { return lastWritten_; }
    int32_t GetUserValue() override { return userValue_; }
    void SetUserValue(int32_t value) override { userValue_ = value; }
    bool IsOpen() override { return handle_ != nullptr; }

    void SetErrorReporter(TErrorReporter reporter) { reporter_ = std::move(reporter); }
    void SetTimeoutMs(unsigned ms) { timeoutMs_ = ms; }
    // Lets libusb deliver hotplug events without blocking; call it from a timer. The
    // removal is raised from here or from a failed transfer, never from inside libusb.
    void PollEvents() override;
    // Hotplug: notes that `device` has left; acted upon by PollEvents.
    void NoteDeviceLeft(libusb_device* device);
    // Parses "VVVV:PPPP" (hexadecimal); false when malformed.
    static bool ParseUsbId(const std::string& text, uint16_t& vendorId, uint16_t& productId);

private:
    bool EnsureContext();
    bool FindEndpoints(libusb_device* device);
    void Report(const std::string& text) const;
    void ReportTransferError(int code);
    std::string OpenErrorText(int code) const;
    void NotifyRemovalIfPending();

    uint16_t vendorId_;
    uint16_t productId_;
    TErrorReporter reporter_;
    unsigned timeoutMs_ = kDefaultTimeoutMs;

    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    int hotplugHandle_ = 0;
    bool hotplugRegistered_ = false;
    bool removalPending_ = false;
    int interface_ = -1;
    uint8_t endpointOut_ = 0;
    uint8_t endpointIn_ = 0;
    uint16_t maxPacketIn_ = 64;
    TInPacketBuffer in_; // IN packets gathered into reads, and what a read left of one
    uint32_t lastRead_ = 0;
    uint32_t lastWritten_ = 0;
    int32_t userValue_ = 0;
};
