#pragma once
#include "link/Port.h"
#include "sim/SimDevice.h"

#include <memory>

// A TPort that carries the USB packets to a simulated device in the same process.
class TSimPort : public TPort {
public:
    explicit TSimPort(std::shared_ptr<TSimDevice> device);
    ~TSimPort() override;

    int Open() override;
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    bool Read(uint8_t* buffer, uint32_t count) override;
    bool Write(const uint8_t* buffer, uint32_t count) override;
    void Purge() override {}
    void Close() override { open_ = false; }
    bool IsReady() override { return true; }
    int Reserved3() override { return 0; }
    uint32_t BytesRead() override { return lastRead_; }
    uint32_t BytesWritten() override { return lastWritten_; }
    int32_t GetUserValue() override { return userValue_; }
    void SetUserValue(int32_t value) override { userValue_ = value; }
    bool IsOpen() override { return open_; }

    // The simulated device, for tests that unplug it or inject faults. Its unplug while
    // the port is open is this port's removal.
    TSimDevice& Device() { return *device_; }

private:
    std::shared_ptr<TSimDevice> device_;
    bool open_ = false;
    uint32_t lastRead_ = 0;
    uint32_t lastWritten_ = 0;
    int32_t userValue_ = 0;
};
