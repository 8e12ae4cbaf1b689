#pragma once
#include <cstdint>
#include <functional>

// The byte transport under the device protocol. The operations keep the fixed slot
// order of the family's port interface so every port kind is interchangeable.
class TPort {
public:
    virtual ~TPort() = default;

    // Finds the device and opens it; returns the number of matching devices present.
    // Only exactly one device is opened.
    virtual int Open() = 0;
    virtual int Reserved1() = 0;
    virtual int Reserved2() = 0;
    // One read of up to `count` bytes. True only when exactly `count` bytes arrived;
    // on a short read the delivered bytes are in `buffer` and BytesRead() tells how many.
    // Never delivers more than `count` bytes.
    virtual bool Read(uint8_t* buffer, uint32_t count) = 0;
    // One write of `count` bytes. True only when all of them were transferred.
    virtual bool Write(const uint8_t* buffer, uint32_t count) = 0;
    virtual void Purge() = 0;
    // Idempotent.
    virtual void Close() = 0;
    virtual bool IsReady() = 0;
    virtual int Reserved3() = 0;
    virtual uint32_t BytesRead() = 0;
    virtual uint32_t BytesWritten() = 0;
    virtual int32_t GetUserValue() = 0;
    virtual void SetUserValue(int32_t value) = 0;
    virtual bool IsOpen() = 0;

    // Lets a port notice, between exchanges, a device that left while nothing was being
    // transferred (USB hotplug events, a simulator process that hung up). Call it from a
    // timer; ports that learn of a removal only inside a transfer do nothing here.
    virtual void PollEvents() {}

    // The open device has gone (unplugged, its simulator stopped). Every port kind raises
    // it through here, at most once per opening, so code above the port never asks which
    // kind it holds. It may run inside a transfer that is failing because of it: the
    // handler must not close the port or start an exchange there and then.
    void SetRemovalHandler(std::function<void()> handler) { removalHandler_ = std::move(handler); }

protected:
    void RaiseRemoval()
    {
        if (removalRaised_)
            return;
        removalRaised_ = true;
        if (removalHandler_)
            removalHandler_();
    }
    // A fresh opening may be removed again.
    void ArmRemoval() { removalRaised_ = false; }

private:
    std::function<void()> removalHandler_;
    bool removalRaised_ = false;
};
