#pragma once
#include "link/FirmwareFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A whole firmware file in memory, checked before anything is sent: its size is
// bounded before it is read, and its headers (the classic start frame, the chunks of a
// word bank's RIFF container) must lie inside the file. The trailing checksum of an
// image is the makers' and only the device verifies it.
class TFirmwareImage {
public:
    // The largest file any route can carry: 65535 word-bank pages or extended packets.
    static constexpr uint64_t kMaxFileSize = 16u * 1024u * 1024u;
    // A start record of 8 bytes and a checksum of 2.
    static constexpr uint64_t kMinImageSize = 10;
    static constexpr uint64_t kRiffHeaderSize = 12;

    struct TRiffChunk {
        std::string Id;
        uint64_t Offset = 0; // of the chunk's data
        uint64_t Size = 0;
    };

    // Null with `error` saying why when the file cannot be read or is malformed.
    static std::optional<TFirmwareImage> Load(const std::filesystem::path& path, std::string& error);
    static std::optional<TFirmwareImage> Parse(std::vector<uint8_t> bytes, std::string& error);

    TFirmwareFile::TKind Kind() const { return kind_; }
    const TFirmwareFile::THead& Head() const { return head_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint64_t Size() const { return bytes_.size(); }
    // The nine descriptor bytes the file stands for (as TFirmwareFile::FileDescriptor).
    std::array<uint8_t, 9> DescriptorBytes() const;
    TDeviceDescriptor Descriptor() const { return TFirmwareFile::DescriptorOf(DescriptorBytes()); }
    // A word bank's chunks, in file order (empty for images).
    const std::vector<TRiffChunk>& Chunks() const { return chunks_; }
    const TRiffChunk* FindChunk(const std::string& id) const;

    // The chunks of a RIFF container; false with `error` when a header runs past the
    // container or the container past the bytes.
    static bool WalkRiff(const std::vector<uint8_t>& bytes, std::vector<TRiffChunk>& chunks, std::string& error);
    static TFirmwareFile::THead HeadOf(const std::vector<uint8_t>& bytes);

private:
    TFirmwareImage() = default;
    bool CheckImage(std::string& error) const;

    TFirmwareFile::TKind kind_ = TFirmwareFile::TKind::Unreadable;
    TFirmwareFile::THead head_;
    std::vector<uint8_t> bytes_;
    std::vector<TRiffChunk> chunks_;
};
