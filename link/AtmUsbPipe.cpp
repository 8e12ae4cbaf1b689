/*
 * Drives one USB device through libusb: a context created on first use, one open device handle
 * with a claimed interface, and a bulk OUT and a bulk IN endpoint found in the active
 * configuration. Open creates the context, registers a departure callback when libusb supports
 * hotplug, and opens a device only when exactly one device carries the vendor and product ids.
 * Reads go through the packet buffer, which calls a fetch lambda for each bulk IN transfer. Writes
 * are a single bulk OUT transfer. A departure is only flagged by the hotplug callback or by a
 * transfer that finds the device gone, and is raised later through NotifyRemovalIfPending.
 */
#include "link/AtmUsbPipe.h"

#include <libusb.h>

#include <algorithm>
#include <cstdio>

namespace {
// libusb calls this during its event handling, with the pipe passed as user data at registration;
// returning 0 keeps the callback registered.
int HotplugCallback(libusb_context*, libusb_device* device, libusb_hotplug_event, void* self)
{
    static_cast<TAtmUsbPipe*>(self)->NoteDeviceLeft(device);
    return 0;
}
} // namespace

TAtmUsbPipe::TAtmUsbPipe(uint16_t vendorId, uint16_t productId, TErrorReporter reporter)
    : vendorId_(vendorId), productId_(productId), reporter_(std::move(reporter))
{
}

TAtmUsbPipe::~TAtmUsbPipe()
{
    // Close runs first so the interface and handle are released before libusb_exit tears the
    // context down.
    Close();
    if (context_ != nullptr) {
        if (hotplugRegistered_)
            libusb_hotplug_deregister_callback(context_, hotplugHandle_);
        libusb_exit(context_);
    }
}

bool TAtmUsbPipe::ParseUsbId(const std::string& text, uint16_t& vendorId, uint16_t& productId)
{
    unsigned vendor = 0, product = 0;
    char tail = 0;
    // The length and the colon at index 4 fix the layout; the trailing %c makes any early stop
    // fail, e.g. "03eb:24g0" reads product 0x24 and then 'g', giving 3 conversions instead of 2.
    if (text.size() != 9 || text[4] != ':' ||
        std::sscanf(text.c_str(), "%4x:%4x%c", &vendor, &product, &tail) != 2)
        return false;
    vendorId = static_cast<uint16_t>(vendor);
    productId = static_cast<uint16_t>(product);
    return true;
}

void TAtmUsbPipe::Report(const std::string& text) const
{
    if (reporter_)
        reporter_("Error", text);
}

bool TAtmUsbPipe::EnsureContext()
{
    if (context_ != nullptr)
        return true;
    const int result = libusb_init(&context_);
    if (result != 0) {
        // Leaving the context null lets the next Open try libusb_init again.
        context_ = nullptr;
        Report(std::string("USB access is not available: ") + libusb_strerror(result));
        return false;
    }
    // Without hotplug support no departure callback arrives, and a departure is noticed only as
    // LIBUSB_ERROR_NO_DEVICE on a transfer; a failed registration leaves hotplugRegistered_ false,
    // so the destructor skips deregistering.
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
        hotplugRegistered_ =
            libusb_hotplug_register_callback(context_, LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, LIBUSB_HOTPLUG_NO_FLAGS,
                                             vendorId_, productId_, LIBUSB_HOTPLUG_MATCH_ANY,
                                             &HotplugCallback, this, &hotplugHandle_) == 0;
    }
    return true;
}

// Only the device behind the open handle counts, so another device with the same ids leaving does
// not touch this pipe.
void TAtmUsbPipe::NoteDeviceLeft(libusb_device* device)
{
    // Only note the removal here: user code may close the pipe, which libusb does not
    // allow from inside its own event handling.
    if (handle_ != nullptr && libusb_get_device(handle_) == device)
        removalPending_ = true;
}

void TAtmUsbPipe::PollEvents()
{
    if (context_ == nullptr)
        return;
    // A zero timeout makes libusb handle only events already pending and return at once; a
    // departure it delivers sets removalPending_ through the callback, which is checked right
    // after.
    timeval zero{0, 0};
    libusb_handle_events_timeout_completed(context_, &zero, nullptr);
    NotifyRemovalIfPending();
}

void TAtmUsbPipe::NotifyRemovalIfPending()
{
    if (!removalPending_)
        return;
    // The flag is cleared before RaiseRemoval, so one flagged departure is raised once even if the
    // handler polls again.
    removalPending_ = false;
    RaiseRemoval();
}

std::string TAtmUsbPipe::OpenErrorText(int code) const
{
    // Both ids print as at most four hex digits, so "vvvv:pppp" and its terminator fit in 16
    // bytes.
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x:%04x", vendorId_, productId_);
    switch (code) {
    case LIBUSB_ERROR_ACCESS:
        return std::string("Permission denied opening the USB device ") + ids +
               ". Install the udev rule 60-kelmo-r.rules and add your user to the plugdev group.";
    case LIBUSB_ERROR_BUSY:
        return std::string("The USB device ") + ids + " is in use by another program.";
    case LIBUSB_ERROR_NO_DEVICE:
        return std::string("The USB device ") + ids + " was disconnected.";
    case LIBUSB_ERROR_NOT_FOUND:
        return std::string("The USB device ") + ids + " has no interface with a bulk OUT and a bulk IN endpoint.";
    default:
        return std::string("The USB device ") + ids + " cannot be opened: " + libusb_strerror(code);
    }
}

bool TAtmUsbPipe::FindEndpoints(libusb_device* device)
{
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0)
        return false;
    bool found = false;
    // The first interface whose first alternate setting has both a bulk IN and a bulk OUT endpoint
    // wins, and the loop stops there.
    for (int i = 0; i < config->bNumInterfaces && !found; ++i) {
        if (config->interface[i].num_altsetting < 1)
            continue;
        const libusb_interface_descriptor& setting = config->interface[i].altsetting[0];
        uint8_t out = 0, in = 0;
        uint16_t inPacket = 64;
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            const bool isIn = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            // Only the first bulk endpoint of each direction is taken.
            if (isIn && in == 0) {
                in = endpoint.bEndpointAddress;
                // The low 11 bits of wMaxPacketSize hold the packet size, e.g. 0x0200 gives 512;
                // the floor of 1 keeps a zero size from giving empty fetch buffers.
                inPacket = std::max<uint16_t>(1, endpoint.wMaxPacketSize & 0x7FF);
            } else if (!isIn && out == 0) {
                out = endpoint.bEndpointAddress;
            }
        }
        if (in != 0 && out != 0) {
            interface_ = setting.bInterfaceNumber;
            endpointOut_ = out; // "\PIPE00"
            endpointIn_ = in;   // "\PIPE01"
            maxPacketIn_ = inPacket;
            found = true;
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

int TAtmUsbPipe::Open()
{
    if (!EnsureContext())
        return 0;
    libusb_device** list = nullptr;
    const ssize_t total = libusb_get_device_list(context_, &list);
    if (total < 0)
        return 0;
    int count = 0;
    libusb_device* match = nullptr;
    for (ssize_t i = 0; i < total; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == vendorId_ &&
            descriptor.idProduct == productId_) {
            ++count;
            match = list[i];
        }
    }
    // Open returns the count either way: 0 for none, above 1 for several (nothing opened), and 1
    // even when opening the single match failed, with IsOpen then false.
    if (count == 1) {
        libusb_device_handle* handle = nullptr;
        // FindEndpoints fills interface_ and the endpoint fields that the claim below needs; a
        // device without such an interface gets the not-found text.
        int result = FindEndpoints(match) ? libusb_open(match, &handle) : LIBUSB_ERROR_NOT_FOUND;
        if (result == 0) {
            libusb_set_auto_detach_kernel_driver(handle, 1);
            result = libusb_claim_interface(handle, interface_);
            if (result != 0)
                libusb_close(handle);
        }
        if (result == 0) {
            handle_ = handle;
            in_.Clear();
            in_.SetPacketSize(maxPacketIn_);
            // A departure flagged for an earlier handle is dropped before ArmRemoval.
            removalPending_ = false;
            ArmRemoval();
        } else {
            Report(OpenErrorText(result));
        }
    }
    libusb_free_device_list(list, 1);
    return count;
}

void TAtmUsbPipe::Close()
{
    if (handle_ == nullptr)
        return;
    libusb_release_interface(handle_, interface_);
    libusb_close(handle_);
    handle_ = nullptr;
    // Clearing the buffer keeps bytes left from this session out of the next one.
    in_.Clear();
}

void TAtmUsbPipe::ReportTransferError(int code)
{
    if (code == LIBUSB_ERROR_TIMEOUT)
        return; // a silent device: the protocol reports it as a missing reply
    if (code == LIBUSB_ERROR_NO_DEVICE) {
        removalPending_ = true;
        Report(OpenErrorText(code));
        // This goes through the same single-shot path that PollEvents uses.
        NotifyRemovalIfPending();
        return;
    }
    Report(std::string("USB transfer failed: ") + libusb_strerror(code));
}

bool TAtmUsbPipe::Read(uint8_t* buffer, uint32_t count)
{
    // Zeroing first makes BytesRead 0 when the pipe is closed.
    lastRead_ = 0;
    if (handle_ == nullptr)
        return false;
    // The packet buffer calls this for each IN packet it needs. A timeout that delivered some
    // bytes counts as data, a timeout with none gives an empty packet and true, and other errors
    // are reported and return false.
    auto fetch = [this](std::vector<uint8_t>& packet) {
        packet.assign(maxPacketIn_, 0);
        int received = 0;
        const int result = libusb_bulk_transfer(handle_, endpointIn_, packet.data(), maxPacketIn_, &received,
                                                timeoutMs_);
        packet.resize(static_cast<size_t>(std::clamp(received, 0, int{maxPacketIn_})));
        if (result == 0 || (result == LIBUSB_ERROR_TIMEOUT && received > 0))
            return true;
        ReportTransferError(result);
        return result == LIBUSB_ERROR_TIMEOUT; // nothing arrived: an empty packet, not a failure
    };
    uint32_t delivered = 0;
    const bool ok = in_.Read(buffer, count, delivered, fetch);
    lastRead_ = delivered;
    // A read shorter than count returns false, but lastRead_ still records the bytes that arrived.
    return ok && delivered == count;
}

bool TAtmUsbPipe::Write(const uint8_t* buffer, uint32_t count)
{
    lastWritten_ = 0;
    if (handle_ == nullptr)
        return false;
    int sent = 0;
    // libusb takes a non-const pointer, but an OUT transfer only reads from it.
    const int result = libusb_bulk_transfer(handle_, endpointOut_, const_cast<uint8_t*>(buffer),
                                            static_cast<int>(count), &sent, timeoutMs_);
    // A transfer can send part of the data and then fail, so the count is recorded before the
    // result is checked.
    lastWritten_ = static_cast<uint32_t>(std::max(sent, 0));
    if (result != 0) {
        ReportTransferError(result);
        return false;
    }
    // A transfer that succeeded but sent fewer bytes than asked still returns false.
    return lastWritten_ == count;
}
