#pragma once
#include "cli/CommandRegistry.h"
#include "cli/InterruptGuard.h"
#include "cli/TerminalProgress.h"
#include "session/DeviceConnection.h"

#include <memory>
#include <string>

struct TSessionResult;

// The device connection of one CLI command: the port chosen by --port (else KELMO_PORT,
// else usb), connected with --link (names or numbers 0-4), released when the command ends.
class TDeviceSession {
public:
    explicit TDeviceSession(TCliContext& context);
    ~TDeviceSession();

    // Opens the port and connects; returns a CliExit code (kOk when connected). Errors
    // are written to the context's error stream.
    // `defaultSubMode` is the module sub-mode when --sub-mode is not given.
    int Connect(int32_t defaultLinkType, uint8_t defaultSubMode = 0);
    // Only opens the port, for exchanges of their own (the event-log reading state).
    int OpenPort();
    // Only makes the connection object, for sessions that connect by themselves.
    int Attach() { return MakeConnection(); }
    TPort* Port() { return connection_ ? &connection_->Port() : nullptr; }
    // Writes a failed result's cause; returns the exit code for it (kOk on success).
    // After SIGINT or SIGTERM it is kInterrupted, whatever the result, so the command
    // ends there and touches no output file.
    int Report(const TSessionResult& result);
    // kInterrupted (said as Report says it) once SIGINT or SIGTERM came, else kOk: for
    // commands whose exchanges do not end in a session result.
    int StopIfInterrupted();

    TDeviceConnection& Connection() { return *connection_; }
    TSarvoDevice& Device() { return connection_->Device(); }
    TTerminalProgress& Progress() { return progress_; }
    // Parses a --link value: 0-4 or firmware, module, config, short, radio.
    static bool ParseLinkType(const std::string& text, int32_t& linkType);

private:
    int MakeConnection();
    int Usage(const std::string& text);

    TCliContext& context_;
    // Outlives the connection, so a signal during its release is still only a request.
    TInterruptGuard interruptGuard_;
    std::unique_ptr<TDeviceConnection> connection_;
    TTerminalProgress progress_;
};
