#pragma once
#include "cli/CommandRegistry.h"
#include "cli/TerminalProgress.h"
#include "link/Port.h"
#include "link/SarvoDevice.h"

#include <memory>
#include <string>

// The port and device object of one CLI command: chosen by --port (default usb) and
// connected with --link (names or numbers 0-4), released when the session ends.
class TDeviceSession {
public:
    explicit TDeviceSession(TCliContext& context);
    ~TDeviceSession();

    // Opens the port and connects; returns a CliExit code (kOk when connected). Errors
    // are written to the context's error stream.
    int Connect(int32_t defaultLinkType);

    TSarvoDevice& Device() { return device_; }
    TTerminalProgress& Progress() { return progress_; }
    // A sentence for the device's last error ("no valid reply from the device").
    static std::string LastErrorText(uint8_t lastError);
    // Parses a --link value: 0-4 or firmware, module, config, short, radio.
    static bool ParseLinkType(const std::string& text, int32_t& linkType);

private:
    int ConnectModule(uint8_t subMode);
    int Fail(const std::string& what);

    TCliContext& context_;
    std::unique_ptr<TPort> port_;
    TSarvoDevice device_;
    TTerminalProgress progress_;
};
