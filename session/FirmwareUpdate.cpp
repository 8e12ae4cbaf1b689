/*
 * Checks a firmware image against the connected device, describes both sides in words for
 * refusals, and performs the write. Load reads the file. Refusal runs the checks in a fixed order:
 * the connection, then compatibility, then the device's firmware plan for the image size. Write
 * calls Refusal before sending anything and disconnects after the transfer, because the device
 * restarts into what it received. Describe and TargetName build the image's side of a refusal
 * text, and ConnectedName builds the device's side.
 */
#include "session/FirmwareUpdate.h"

#include "link/DeviceIdentity.h"
#include "link/LinkType.h"

namespace {
constexpr int kWrittenMessage = 167;
constexpr int kFailedMessage = 168;
constexpr int kNotCompatibleMessage = 268;
constexpr uint8_t kVoiceModuleKind = 26;

// Classic images hold the version in one byte, e.g. 35 gives "dv3.5"; extended images hold three
// bytes, e.g. 2, 1, 7 gives "ev2.1.7"; any other kind yields empty, so Describe leaves the version
// out.
std::string VersionText(const TFirmwareImage& image)
{
    const TFirmwareFile::THead& head = image.Head();
    if (image.Kind() == TFirmwareFile::TKind::Classic)
        return "dv" + std::to_string(head.Bytes[3] / 10) + "." + std::to_string(head.Bytes[3] % 10);
    if (image.Kind() == TFirmwareFile::TKind::Extended)
        return "ev" + std::to_string(head.Bytes[4]) + "." + std::to_string(head.Bytes[5]) + "." +
               std::to_string(head.Bytes[6]);
    return {};
}

std::string ConnectedName(const TDeviceConnection& connection)
{
    const TSarvoDevice& device = connection.Device();
    // On the module link the sub-mode picks the name: 0 is the receiver, 1 the word bank, and any
    // other value the voice module.
    if (device.LinkType() == SarvoLink::kModule) {
        switch (device.ModuleSubMode()) {
        case 0: return "the receiver module";
        case 1: return "the voice module's word bank";
        default: return "the voice module";
        }
    }
    const std::string type = connection.DeviceType();
    // Falls back to the numeric device code when the identity has no type name, then appends the
    // running firmware version.
    return (type.empty() ? "device " + std::to_string(device.Descriptor().DeviceCode) : type) + " " +
           connection.FirmwareVersionText();
}
} // namespace

TFirmwareFile::TConnectedDevice TFirmwareUpdate::ConnectedDevice(const TDeviceConnection& connection)
{
    const TSarvoDevice& device = connection.Device();
    TFirmwareFile::TConnectedDevice connected;
    connected.Descriptor = device.Descriptor();
    connected.Extended = device.IsExtended();
    // Short-device links count as module links for the compatibility rules as well.
    connected.ModuleLink = device.LinkType() == SarvoLink::kModule || device.LinkType() == SarvoLink::kShortDevice;
    connected.SubMode = device.ModuleSubMode();
    return connected;
}

std::optional<TFirmwareImage> TFirmwareUpdate::Load(const std::filesystem::path& path, TSessionResult& result)
{
    std::string error;
    auto image = TFirmwareImage::Load(path, error);
    result = image ? TSessionResult::Success() : TSessionResult::Failure(error);
    return image;
}

std::string TFirmwareUpdate::TargetName(const TFirmwareFile::THead& head)
{
    if (head.Kind == TFirmwareFile::TKind::WordBank)
        return "word bank";
    // A classic head whose byte 2 equals kVoiceModuleKind names the voice module before any
    // descriptor lookup.
    if (head.Kind == TFirmwareFile::TKind::Classic && head.Bytes[2] == kVoiceModuleKind)
        return "voice module";
    const TDeviceDescriptor d = TFirmwareFile::DescriptorOf(TFirmwareFile::DescriptorFromHead(head));
    const std::string type = TDeviceIdentity::DeviceType(d);
    return type.empty() ? "device " + std::to_string(d.DeviceCode) : type;
}

std::string TFirmwareUpdate::Describe(const TFirmwareImage& image)
{
    std::string text = TFirmwareFile::KindName(image.Kind());
    if (const std::string version = VersionText(image); !version.empty())
        text += " " + version;
    const std::string target = TargetName(image.Head());
    // When the target name equals the whole description, " for <target>" is dropped so the name is
    // not repeated.
    return target == text ? text : text + " for " + target;
}

std::string TFirmwareUpdate::Refusal(const TDeviceConnection& connection, const TFirmwareImage& image)
{
    if (!connection.IsConnected())
        return "no device is connected";
    if (!TFirmwareFile::IsCompatible(ConnectedDevice(connection), image.Head()))
        return "the " + Describe(image) + " does not fit " + ConnectedName(connection);
    // Checked last, so an incompatible file is reported as incompatible even if its size would
    // also be rejected.
    const TFirmwarePlan plan = connection.Device().FirmwarePlanFor(image.Size());
    if (!plan.Ok())
        return plan.Refusal;
    return {};
}

TSessionResult TFirmwareUpdate::Write(TDeviceConnection& connection, const TFirmwareImage& image)
{
    // The not-compatible message is attached only while a device is connected; without one the
    // message number is 0. A refused write returns here without disconnecting.
    if (const std::string refusal = Refusal(connection, image); !refusal.empty())
        return TSessionResult::Refusal("firmware write refused before sending: " + refusal,
                                       connection.IsConnected() ? kNotCompatibleMessage : 0);
    TSessionResult result = TSessionResult::Success(kWrittenMessage);
    {
        // The exchange lives in this block so that it ends before Disconnect runs.
        TDeviceConnection::TExchange exchange(connection);
        if (!connection.Device().WriteFirmware(image.Bytes()))
            result = connection.DeviceFailure("firmware write failed", kFailedMessage);
    }
    // Runs after a successful transfer and after a failed one alike.
    connection.Disconnect();
    return result;
}
