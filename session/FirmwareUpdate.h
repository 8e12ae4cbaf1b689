#pragma once
#include "link/FirmwareFile.h"
#include "link/FirmwareImage.h"
#include "session/DeviceConnection.h"
#include "session/SessionResult.h"

#include <filesystem>
#include <optional>
#include <string>

// Writing a firmware file to the connected device: what is checked before anything is
// sent (the file's headers and size, whether it fits the device, whether the link can
// carry it), the transfer, and the disconnect that ends every attempt, since the device
// restarts into whatever it received.
class TFirmwareUpdate {
public:
    // The connected device as the compatibility rules see it.
    static TFirmwareFile::TConnectedDevice ConnectedDevice(const TDeviceConnection& connection);
    // A firmware file, read whole and checked; null with the cause in `result`.
    static std::optional<TFirmwareImage> Load(const std::filesystem::path& path, TSessionResult& result);
    // Why the image must not be written over this connection; empty when it may.
    static std::string Refusal(const TDeviceConnection& connection, const TFirmwareImage& image);
    // Refused before sending as Refusal() says; otherwise writes and disconnects,
    // whatever the outcome.
    static TSessionResult Write(TDeviceConnection& connection, const TFirmwareImage& image);

    // "classic image dv3.5 for QVM-D-d" and the like.
    static std::string Describe(const TFirmwareImage& image);
    // The device type the file is meant for ("QVM-D-e-13", "voice module", "word bank").
    static std::string TargetName(const TFirmwareFile::THead& head);
};
