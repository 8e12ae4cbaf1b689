/*
 * Wraps one port and one TSarvoDevice. OpenPort resets the port and counts the devices present;
 * Connect and ConnectModule then identify the device, and ReadMemory and WriteMemory check a block
 * before each transfer. An exchange depth, raised by TExchange around connects and transfers,
 * holds back port removals: PortRemoved only marks one pending while the depth is above zero, and
 * the outermost TExchange destructor delivers it. Delivery forces the device's release and calls
 * the removal handler, but only when a device was connected.
 */
#include "session/DeviceConnection.h"

#include "link/DeviceIdentity.h"
#include "link/LinkType.h"
#include "link/SarvoTable.h"
#include "link/SystemClock.h"
#include "session/BlockTransferCheck.h"

#include <stdexcept>

namespace {
// Connect, identify and release messages of the catalogue.
constexpr int kNoDeviceMessage = 13;
constexpr int kNotOpenedMessage = 14;
constexpr int kSeveralDevicesMessage = 15;
constexpr int kConnectedMessage = 24;
constexpr int kNoAnswerMessage = 26;
// The module bridge needs this long before the module answers short frames.
constexpr uint32_t kBridgeSettleMs = 200;
} // namespace

TDeviceConnection::TDeviceConnection(std::unique_ptr<TPort> port, TClock* clock)
    : port_(std::move(port)), device_(clock != nullptr ? *clock : TSystemClock::Instance())
{
    if (!port_)
        throw std::invalid_argument("a device connection needs a port");
    // The handler captures this; the destructor clears it before closing the port, so the port
    // cannot call into a destroyed connection.
    port_->SetRemovalHandler([this]() { PortRemoved(); });
}

TDeviceConnection::~TDeviceConnection()
{
    if (device_.IsConnected())
        device_.Disconnect(false);
    port_->SetRemovalHandler(nullptr);
    port_->Close();
}

TDeviceConnection::TExchange::TExchange(TDeviceConnection& connection) : connection_(connection)
{
    ++connection_.exchangeDepth_;
}

TDeviceConnection::TExchange::~TExchange()
{
    // Only the outermost exchange delivers a held removal, once the failing transfer has unwound.
    if (--connection_.exchangeDepth_ == 0 && connection_.removalPending_)
        connection_.DeliverRemoval();
}

std::string TDeviceConnection::LastErrorText(uint8_t lastError)
{
    switch (lastError) {
    // A failure that left no error code gets a general sentence.
    case SarvoError::kNone: return "the exchange with the device failed";
    case SarvoError::kRefused: return "the device refused the request (error 2)";
    case SarvoError::kChecksum: return "checksum mismatch in the device's reply (error 3)";
    case SarvoError::kNoReply: return "no valid reply from the device (error 4)";
    case SarvoError::kStopped: return "the transfer was stopped";
    default: return "device error " + std::to_string(lastError);
    }
}

TSessionResult TDeviceConnection::DeviceFailure(const std::string& what, int message) const
{
    return TSessionResult::Failure(what + ": " + LastErrorText(device_.LastError()), message);
}

TSessionResult TDeviceConnection::OpenPort()
{
    if (device_.IsConnected())
        device_.Disconnect(false);
    port_->Close();
    // A fresh open clears the removal state of any earlier connection.
    removed_ = false;
    removalPending_ = false;
    // Open reports how many devices it found; zero and several are refused before IsOpen is asked.
    const int devices = port_->Open();
    if (devices == 0)
        return TSessionResult::Failure("no device found", kNoDeviceMessage);
    if (devices > 1)
        return TSessionResult::Failure(std::to_string(devices) + " devices found; attach exactly one",
                                       kSeveralDevicesMessage);
    if (!port_->IsOpen())
        return TSessionResult::Failure("the device was found but cannot be opened", kNotOpenedMessage);
    return TSessionResult::Success();
}

TSessionResult TDeviceConnection::Identified(bool connected, const std::string& who)
{
    if (!connected)
        return DeviceFailure(who + " does not answer", kNoAnswerMessage);
    // Counted only on success, so a holder keyed to the number sees a new value after each
    // reconnect.
    ++connectionNumber_;
    return TSessionResult::Success(kConnectedMessage);
}

TSessionResult TDeviceConnection::Connect(int32_t linkType)
{
    if (linkType == SarvoLink::kModule)
        return ConnectModule(0);
    // The exchange also covers OpenPort, so a removal during the connect is held until this
    // function returns.
    TExchange exchange(*this);
    if (TSessionResult opened = OpenPort(); !opened)
        return opened;
    // The short-device link goes through the module bridge, opened with 1 where ConnectModule
    // passes 0, and waits the settle time before identifying.
    if (linkType == SarvoLink::kShortDevice) {
        device_.BindPort(port_.get());
        device_.OpenModuleBridge(1);
        device_.Clock().Sleep(kBridgeSettleMs);
    }
    return Identified(device_.Connect(port_.get(), linkType), "the device");
}

TSessionResult TDeviceConnection::ConnectModule(uint8_t subMode)
{
    TExchange exchange(*this);
    if (TSessionResult opened = OpenPort(); !opened)
        return opened;
    device_.BindPort(port_.get());
    device_.OpenModuleBridge(0);
    device_.Clock().Sleep(kBridgeSettleMs);
    return Identified(device_.ConnectShort(port_.get(), subMode), "the module");
}

void TDeviceConnection::Disconnect()
{
    device_.Disconnect(false);
    port_->Close();
}

std::string TDeviceConnection::DeviceType() const
{
    return TDeviceIdentity::DeviceType(device_.Descriptor());
}

std::string TDeviceConnection::FirmwareVersionText() const
{
    return TDeviceIdentity::FirmwareVersionText(device_.Descriptor());
}

int TDeviceConnection::DeviceNameMessage() const
{
    return TDeviceIdentity::DeviceNameMessage(device_.Descriptor());
}

bool TDeviceConnection::SettingsSupported() const
{
    const TDeviceDescriptor& d = device_.Descriptor();
    // Code 18, or code 305 with major 1, 3 or 5; every other descriptor is refused.
    return d.DeviceCode == 18 || (d.DeviceCode == 305 && (d.Major == 1 || d.Major == 3 || d.Major == 5));
}

void TDeviceConnection::PollEvents()
{
    // Polled only between exchanges; during a transfer the removal is held through PortRemoved
    // instead.
    if (exchangeDepth_ == 0)
        port_->PollEvents();
}

void TDeviceConnection::PortRemoved()
{
    if (exchangeDepth_ > 0) {
        removalPending_ = true; // the failing transfer unwinds first
        return;
    }
    DeliverRemoval();
}

void TDeviceConnection::DeliverRemoval()
{
    removalPending_ = false;
    // The pending flag is cleared even when the removal is dropped.
    if (!device_.IsConnected())
        return; // nothing was in use: nothing to report
    device_.Disconnect(true); // the device is gone: nothing may be sent to it
    // Stays set until the next OpenPort clears it.
    removed_ = true;
    if (removalHandler_)
        removalHandler_();
}

TSessionResult TDeviceConnection::ReadMemory(TSarvoTable& block)
{
    // Refusals return before any TExchange, so nothing is sent and no removal can be held by them.
    if (!IsConnected())
        return TSessionResult::Refusal("memory read refused: no device is connected");
    if (std::string refusal = TBlockTransferCheck::ReadRefusal(device_, block); !refusal.empty())
        return TSessionResult::Refusal("memory read refused before sending: " + refusal);
    TExchange exchange(*this);
    // A failure's text carries the device's last error through DeviceFailure.
    if (!device_.ReadBlock(block))
        return DeviceFailure("memory read failed");
    return TSessionResult::Success();
}

TSessionResult TDeviceConnection::WriteMemory(const TSarvoTable& block)
{
    if (!IsConnected())
        return TSessionResult::Refusal("memory write refused: no device is connected");
    if (std::string refusal = TBlockTransferCheck::WriteRefusal(device_, block); !refusal.empty())
        return TSessionResult::Refusal("memory write refused before sending: " + refusal);
    TExchange exchange(*this);
    if (!device_.WriteBlock(block))
        return DeviceFailure("memory write failed");
    return TSessionResult::Success();
}
