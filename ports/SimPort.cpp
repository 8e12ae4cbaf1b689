#include "ports/SimPort.h"

TSimPort::TSimPort(std::shared_ptr<TSimDevice> device) : device_(std::move(device))
{
    device_->SetUnplugHandler([this]() {
        if (open_)
            RaiseRemoval();
    });
}

TSimPort::~TSimPort()
{
    device_->SetUnplugHandler(nullptr);
}

int TSimPort::Open()
{
    if (!device_->IsPlugged())
        return 0;
    // A new connection to the device, as a plug-in or a socket client is: nothing the
    // previous one left half done is carried over.
    device_->ResetProtocol();
    open_ = true;
    ArmRemoval();
    return 1;
}

bool TSimPort::Read(uint8_t* buffer, uint32_t count)
{
    lastRead_ = 0;
    if (!open_)
        return false;
    uint32_t delivered = 0;
    if (!device_->HostRead(buffer, count, delivered))
        return false;
    lastRead_ = delivered;
    return delivered == count;
}

bool TSimPort::Write(const uint8_t* buffer, uint32_t count)
{
    lastWritten_ = 0;
    if (!open_ || !device_->HostWrite(buffer, count))
        return false;
    lastWritten_ = count;
    return true;
}
