/*
 * Reads the first seven bytes of firmware files and judges them against a connected device.
 * ReadHead classifies a head by its leading marks as classic image, word bank or extended image.
 * Each query takes either a path, which costs a fresh read, or an already read head, so one read
 * can serve several checks. DescriptorFromHead puts a head into the nine-byte descriptor layout,
 * building one for classic images, and DescriptorOf decodes that layout. List gathers the regular
 * files of a folder whose names match a case-insensitive '*' and '?' pattern, in sorted order.
 */
#include "link/FirmwareFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/BoundedFileReader.h"

namespace {

bool IsPanelCode(uint16_t code)
{
    return code == 305 || code == 307;
}

uint16_t U16(const std::array<uint8_t, 7>& b, int at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool ClassicFits(const TFirmwareFile::TConnectedDevice& device, const std::array<uint8_t, 7>& f)
{
    // Classic images fit only devices that are not in the extended family.
    if (device.Extended)
        return false;
    const TDeviceDescriptor& d = device.Descriptor;
    if (d.DeviceCode == 18 || d.DeviceCode == 26)
        return f[2] == d.DeviceCode;
    if (d.DeviceCode != 305)
        return false;
    // Byte 3 holds major and minor as decimal digits, and its tens digit is the major, e.g. 52
    // gives 5, which fits a device of major 3 or 5 but not major 1.
    const int m = f[3] / 10;
    if (d.Major == 1)
        return m == 1;
    if (d.Major == 3 || d.Major == 5)
        return m == 3 || m == 5;
    return false;
}

bool ExtendedFits(const TFirmwareFile::TConnectedDevice& device, const std::array<uint8_t, 7>& f)
{
    // Extended images fit only extended devices; any extended 307 device accepts them once the
    // device codes agree.
    if (!device.Extended)
        return false;
    if (device.Descriptor.DeviceCode == 307)
        return true;
    const uint8_t fileMajor = f[4];
    // Device majors fall into two groups: 1 and 2 take file majors 1 or 2, while 3, 5 and 7 take
    // file majors 3, 5 or 7.
    switch (device.Descriptor.Major) {
    case 1:
    case 2: return fileMajor == 1 || fileMajor == 2;
    case 3:
    case 5:
    case 7: return fileMajor == 3 || fileMajor == 5 || fileMajor == 7;
    default: return false;
    }
}

} // namespace

TFirmwareFile::TKind TFirmwareFile::KindOf(const std::array<uint8_t, 7>& bytes, size_t got)
{
    // Only the marks are tested; any other content that is not empty is taken as extended, even a
    // single byte.
    if (got == 0)
        return TKind::Unreadable;
    if (got >= 2 && bytes[0] == 0x55 && bytes[1] == 0x55)
        return TKind::Classic;
    if (got >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == 'F')
        return TKind::WordBank;
    return TKind::Extended;
}

const char* TFirmwareFile::KindName(TKind kind)
{
    switch (kind) {
    case TKind::Classic: return "classic image";
    case TKind::Extended: return "extended image";
    case TKind::WordBank: return "word bank";
    case TKind::Unreadable: break;
    }
    return "unreadable file";
}

TFirmwareFile::THead TFirmwareFile::ReadHead(const std::filesystem::path& path)
{
    // The firmware folder is listed file by file: a FIFO or device node placed there
    // must neither block nor be read, and it shows as unreadable.
    THead head;
    const auto bytes = kelmo::BoundedFileReader::ReadHead(path, head.Bytes.size());
    if (!bytes)
        return head;
    std::copy(bytes->begin(), bytes->end(), head.Bytes.begin());
    // bytes holds at most seven bytes, which is the head's size, and fewer for a short file;
    // KindOf gets the real count.
    head.Kind = KindOf(head.Bytes, bytes->size());
    return head;
}

std::array<uint8_t, 9> TFirmwareFile::FileDescriptor(const std::filesystem::path& path)
{
    return DescriptorFromHead(ReadHead(path));
}

std::array<uint8_t, 9> TFirmwareFile::DescriptorFromHead(const THead& head)
{
    std::array<uint8_t, 9> d{};
    switch (head.Kind) {
    case TKind::Unreadable: break;
    case TKind::Extended:
    // Extended images and word banks carry their descriptor as the first seven bytes; bytes 7 and
    // 8 of the result stay zero.
    case TKind::WordBank: std::copy(head.Bytes.begin(), head.Bytes.end(), d.begin()); break;
    case TKind::Classic: {
        uint16_t code = 305;
        uint16_t variant = 0x6400;
        // File byte 2 of 18 makes a radio receiver with variant 0x6400; otherwise code 305, with
        // variant 0x6444 when the byte is 241 and 0x644D for any other value.
        if (head.Bytes[2] == 18)
            code = 18;
        else
            variant = head.Bytes[2] == 241 ? 0x6444 : 0x644D;
        d[0] = code & 0xFF;
        d[1] = code >> 8;
        d[2] = variant & 0xFF;
        d[3] = variant >> 8;
        // Byte 3 splits into decimal digits, e.g. 35 gives major 3 and minor 5; the build stays 0.
        d[4] = head.Bytes[3] / 10;
        d[5] = head.Bytes[3] % 10;
        break;
    }
    }
    return d;
}

TDeviceDescriptor TFirmwareFile::DescriptorOf(const std::array<uint8_t, 9>& b)
{
    TDeviceDescriptor d;
    // Code and variant are little-endian; bytes 7 and 8 are not read.
    d.DeviceCode = static_cast<uint16_t>(b[0] | (b[1] << 8));
    d.Variant = static_cast<uint16_t>(b[2] | (b[3] << 8));
    d.Major = b[4];
    d.Minor = b[5];
    d.Build = b[6];
    return d;
}

bool TFirmwareFile::IsCompatible(const TConnectedDevice& device, const std::filesystem::path& path)
{
    return IsCompatible(device, ReadHead(path));
}

bool TFirmwareFile::IsCompatible(const TConnectedDevice& device, const THead& head)
{
    switch (head.Kind) {
    case TKind::Unreadable: return false;
    case TKind::Classic: return ClassicFits(device, head.Bytes);
    // A word bank depends only on the device's link mode, not on its descriptor.
    case TKind::WordBank: return device.ModuleLink && device.SubMode == 1;
    case TKind::Extended:
        // When the codes differ, a 305 file still fits an extended 307 device and a 307 file fits
        // an extended 305 device.
        if (U16(head.Bytes, 0) == device.Descriptor.DeviceCode)
            return ExtendedFits(device, head.Bytes);
        return IsPanelCode(U16(head.Bytes, 0)) && IsPanelCode(device.Descriptor.DeviceCode) && device.Extended;
    }
    return false;
}

bool TFirmwareFile::IsOtherVersion(const TConnectedDevice& device, const std::filesystem::path& path)
{
    return IsOtherVersion(device, ReadHead(path));
}

bool TFirmwareFile::IsOtherVersion(const TConnectedDevice& device, const THead& head)
{
    // Same device code with a different major, taken from byte 4 of the head.
    return head.Kind != TKind::Unreadable && U16(head.Bytes, 0) == device.Descriptor.DeviceCode
           && head.Bytes[4] != device.Descriptor.Major;
}

std::string TFirmwareFile::VersionText(const std::filesystem::path& path)
{
    const THead head = ReadHead(path);
    char text[32] = "-";
    if (head.Kind == TKind::WordBank) {
        const std::string name = path.filename().string();
        const auto at = name.rfind(".bin");
        // The characters three and one places before ".bin" give the version, e.g. "bank_1x2.bin"
        // shows "1.2"; a name without ".bin" keeps "-".
        if (at != std::string::npos && at >= 3)
            std::snprintf(text, sizeof text, "%c.%c", name[at - 3], name[at - 1]);
    } else if (head.Kind == TKind::Classic) {
        std::snprintf(text, sizeof text, "dv%d.%d", head.Bytes[3] / 10, head.Bytes[3] % 10);
    } else if (head.Kind == TKind::Extended) {
        std::snprintf(text, sizeof text, "ev%d.%d.%d", head.Bytes[4], head.Bytes[5], head.Bytes[6]);
    }
    return text;
}

bool TFirmwareFile::NameMatches(const std::string& name, const std::string& pattern)
{
    // Iterative '*' matching with one backtrack point: linear in practice, no recursion.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest, so "fw*" matches "fw".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::filesystem::path> TFirmwareFile::List(const std::filesystem::path& folder, const std::string& pattern)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Any error stops the listing and keeps the files found so far; an error from is_regular_file
    // just skips that entry.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && NameMatches(it->path().filename().string(), pattern))
            files.push_back(it->path());
    // Sorting makes the order independent of the directory's own order.
    std::sort(files.begin(), files.end());
    return files;
}
