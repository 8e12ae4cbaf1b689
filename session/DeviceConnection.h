#pragma once
#include "link/Clock.h"
#include "link/DeviceDescriptor.h"
#include "link/Port.h"
#include "link/SarvoDevice.h"
#include "session/SessionResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One device behind one port: opening the port, identifying the device on a link, the
// built-in-module path, releasing it, and the device's removal. Code above it never asks
// which kind of port it holds.
//
// The removal event fires once per removal of a connected device. A removal noticed
// inside an exchange (the transfer that failed because of it) is held until the
// exchange has ended, so the handler never runs in the middle of a transfer; by then the
// device object is released without anything being sent to it.
class TDeviceConnection {
public:
    explicit TDeviceConnection(std::unique_ptr<TPort> port, TClock* clock = nullptr);
    ~TDeviceConnection();
    TDeviceConnection(const TDeviceConnection&) = delete;
    TDeviceConnection& operator=(const TDeviceConnection&) = delete;

    // Opens the port (closing it first; exactly one device must be present) and
    // identifies the device on `linkType` (SarvoLink). The built-in module link takes
    // sub-mode 0; the short-device link is reached through the module bridge, as the
    // backup wizard does.
    TSessionResult Connect(int32_t linkType);
    // The built-in-module path: the bridge exchange, then the short-frame connect with
    // `subMode` (0 receiver module, 1 word bank, 2 voice module). The connect runs
    // whatever the bridge exchange returned: some modules answer it with nothing.
    TSessionResult ConnectModule(uint8_t subMode);
    // Releases the device (not forced) and closes the port.
    void Disconnect();
    // Only opens the port (closing it first; exactly one device must be present), for
    // exchanges of their own such as the panel's event-log reading state.
    TSessionResult OpenPort();

    bool IsConnected() const { return device_.IsConnected(); }
    // Counts successful connects, so a holder can tell a later connection from this one.
    unsigned ConnectionNumber() const { return connectionNumber_; }
    const TDeviceDescriptor& Descriptor() const { return device_.Descriptor(); }
    // "QVM-D-e-13", "QVM-RPU", ...: the identifier the settings menus are chosen by.
    std::string DeviceType() const;
    std::string FirmwareVersionText() const;
    int DeviceNameMessage() const;
    // Whether configuration reads and writes act on this device (receivers and panels
    // of systems 1, 3 and 5).
    bool SettingsSupported() const;

    TSarvoDevice& Device() { return device_; }
    const TSarvoDevice& Device() const { return device_; }
    TPort& Port() { return *port_; }

    void SetRemovalHandler(std::function<void()> handler) { removalHandler_ = std::move(handler); }
    // Lets the port report a removal that happened between exchanges; call from a timer.
    void PollEvents();
    // The connected device went away since the last connect.
    bool Removed() const { return removed_; }

    // Marks an exchange with the device: a removal noticed meanwhile is delivered when
    // the outermost exchange ends.
    class TExchange {
    public:
        explicit TExchange(TDeviceConnection& connection);
        ~TExchange();
        TExchange(const TExchange&) = delete;
        TExchange& operator=(const TExchange&) = delete;

    private:
        TDeviceConnection& connection_;
    };

    // Block transfers of device memory (block id 15 for reads, 16 for writes). What the
    // host cannot send is refused before anything is sent.
    TSessionResult ReadMemory(TSarvoTable& block);
    TSessionResult WriteMemory(const TSarvoTable& block);

    // A sentence for the device's last error ("no valid reply from the device (error 4)").
    static std::string LastErrorText(uint8_t lastError);
    // `what` failed, with the device's last error as the reason.
    TSessionResult DeviceFailure(const std::string& what, int message = 0) const;

private:
    void PortRemoved();
    void DeliverRemoval();
    TSessionResult Identified(bool connected, const std::string& who);

    std::unique_ptr<TPort> port_;
    TSarvoDevice device_;
    std::function<void()> removalHandler_;
    unsigned connectionNumber_ = 0;
    int exchangeDepth_ = 0;
    bool removalPending_ = false;
    bool removed_ = false;
};
