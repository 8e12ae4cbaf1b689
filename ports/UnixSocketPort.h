#pragma once
#include "link/ErrorReporter.h"
#include "link/Port.h"

#include <string>

// A TPort that carries the USB packets over an AF_UNIX SOCK_SEQPACKET socket to a
// kelmo-sim process. A read is one IN transfer, gathered by the simulated device. The
// server hanging up on an open port is the device's removal. A simulator busy with
// another client is a device that is there but cannot be opened, said at once.
class TUnixSocketPort : public TPort {
public:
    // Safety net against a server that stops answering.
    static constexpr int kDefaultTimeoutMs = 5000;

    explicit TUnixSocketPort(std::string socketPath, TErrorReporter reporter = {});
    ~TUnixSocketPort() override;
    TUnixSocketPort(const TUnixSocketPort&) = delete;
    TUnixSocketPort& operator=(const TUnixSocketPort&) = delete;

    // The number of simulators at the path (0 or 1); a busy one counts but stays closed,
    // and the reporter hears why.
    int Open() override;
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t* buffer, uint32_t count) override;
    bool Write(const uint8_t* buffer, uint32_t count) override;
    // Drops answers that came in but were never read (one that arrived after its
    // exchange gave up), without waiting for more.
    void Purge() override;
    void Close() override;
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return lastRead_; }
    uint32_t BytesWritten() override { return lastWritten_; }
    int32_t GetUserValue() override { return userValue_; }
    void SetUserValue(int32_t value) override { userValue_ = value; }
    bool IsOpen() override { return open_; }
    // Notices a simulator that hung up (its device unplugged) while no exchange ran.
    void PollEvents() override;

private:
    bool Connect();
    bool Exchange(const uint8_t* request, size_t length, uint8_t* answer, size_t capacity, size_t& received);
    // The open request; the length of its answer, 0 when none came.
    size_t AskToOpen(uint8_t* answer, size_t capacity);
    void Report(const std::string& text) const;
    void Lost();

    std::string path_;
    TErrorReporter reporter_;
    int fd_ = -1;
    bool open_ = false;
    uint32_t lastRead_ = 0;
    uint32_t lastWritten_ = 0;
    int32_t userValue_ = 0;
};
