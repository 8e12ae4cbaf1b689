#pragma once
#include <cstdint>

// How the program talks to the device; chosen by the caller of TSarvoDevice::Connect.
namespace SarvoLink {
constexpr int32_t kPanelFirmware = 0;
constexpr int32_t kModule = 1;       // built-in modules behind the panel (short frames)
constexpr int32_t kPanelConfig = 2;
constexpr int32_t kShortDevice = 3;  // short-frame device (receiver module) for backups
constexpr int32_t kRadioNetwork = 4;
} // namespace SarvoLink

// TSarvoDevice::LastError values.
namespace SarvoError {
constexpr uint8_t kNone = 0;
constexpr uint8_t kRefused = 2;
constexpr uint8_t kChecksum = 3;
constexpr uint8_t kNoReply = 4;
// The host stopped the exchange between packets (TSarvoDevice::SetStopRequest).
constexpr uint8_t kStopped = 5;
} // namespace SarvoError
