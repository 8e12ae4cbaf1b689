#pragma once

#include "link/DeviceDescriptor.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What a firmware file is and which connected device it fits. Classic images start
// with 0x55 0x55, word banks are RIFF containers, anything else is an extended image
// whose first seven bytes are the device descriptor it was built for.
class TFirmwareFile {
public:
    enum class TKind { Unreadable, Classic, Extended, WordBank };

    struct THead {
        TKind Kind = TKind::Unreadable;
        std::array<uint8_t, 7> Bytes{}; // the first seven bytes (fewer in a short file: zeros)
    };

    // The device as the connect step left it.
    struct TConnectedDevice {
        TDeviceDescriptor Descriptor;
        bool Extended = false;
        bool ModuleLink = false; // built-in-module link (short frames)
        uint8_t SubMode = 0;     // of the module link: 1 = word bank
    };

    // Reads only the first seven bytes.
    static THead ReadHead(const std::filesystem::path& path);
    // "classic image", "extended image", "word bank", "unreadable file".
    static const char* KindName(TKind kind);
    // The kind of a file whose first `got` bytes are `bytes` (got >= 1).
    static TKind KindOf(const std::array<uint8_t, 7>& bytes, size_t got);
    static std::array<uint8_t, 9> DescriptorFromHead(const THead& head);
    // The nine descriptor bytes a file stands for; nine zeros when it cannot be opened.
    static std::array<uint8_t, 9> FileDescriptor(const std::filesystem::path& path);
    static TDeviceDescriptor DescriptorOf(const std::array<uint8_t, 9>& bytes);

    static bool IsCompatible(const TConnectedDevice& device, const std::filesystem::path& path);
    static bool IsCompatible(const TConnectedDevice& device, const THead& head);
    // The file is for the device's code but for another major version.
    static bool IsOtherVersion(const TConnectedDevice& device, const std::filesystem::path& path);
    static bool IsOtherVersion(const TConnectedDevice& device, const THead& head);

    // "ev%d.%d.%d", "dv%d.%d", or for a word bank two characters of the name ("1.2").
    static std::string VersionText(const std::filesystem::path& path);

    // Regular files of `folder` whose names match `pattern` ("305*.tsk"; '*' and '?',
    // case-insensitive as on the device makers' systems), sorted by name.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& folder, const std::string& pattern);
    static bool NameMatches(const std::string& name, const std::string& pattern);
};
