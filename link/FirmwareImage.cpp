/*
 * Loads a firmware file into memory and checks its structure before anything uses it. Load reads
 * at most kMaxFileSize bytes and passes them to Parse. Parse records the first seven bytes and the
 * kind they imply. It then walks a word bank's RIFF chunks, or checks an image's length and
 * classic start frame. On failure there is no image and `error` says why; on success the image
 * holds the bytes, the head and the chunk list.
 */
#include "link/FirmwareImage.h"

#include "common/BoundedFileReader.h"
#include "link/Crc16.h"

#include <algorithm>

namespace {
constexpr uint64_t kRiffChunkHeader = 8;
} // namespace

TFirmwareFile::THead TFirmwareImage::HeadOf(const std::vector<uint8_t>& bytes)
{
    TFirmwareFile::THead head;
    // A file shorter than seven bytes copies only what it has; the rest of Bytes stays zero.
    const size_t got = std::min(bytes.size(), head.Bytes.size());
    std::copy_n(bytes.begin(), got, head.Bytes.begin());
    head.Kind = TFirmwareFile::KindOf(head.Bytes, got);
    return head;
}

std::optional<TFirmwareImage> TFirmwareImage::Load(const std::filesystem::path& path, std::string& error)
{
    std::string readError;
    auto bytes = kelmo::BoundedFileReader::Read(path, kMaxFileSize, &readError);
    if (!bytes) {
        error = readError;
        return std::nullopt;
    }
    auto image = Parse(std::move(*bytes), error);
    if (!image)
        error = path.filename().string() + ": " + error;
    return image;
}

std::optional<TFirmwareImage> TFirmwareImage::Parse(std::vector<uint8_t> bytes, std::string& error)
{
    // Parse checks the size again because it also takes bytes that did not come through the
    // bounded reader.
    if (bytes.size() > kMaxFileSize) {
        error = "too large (" + std::to_string(bytes.size()) + " bytes, at most " + std::to_string(kMaxFileSize) + ")";
        return std::nullopt;
    }
    TFirmwareImage image;
    image.head_ = HeadOf(bytes);
    image.kind_ = image.head_.Kind;
    image.bytes_ = std::move(bytes);
    if (image.kind_ == TFirmwareFile::TKind::WordBank) {
        if (!WalkRiff(image.bytes_, image.chunks_, error))
            return std::nullopt;
    } else if (!image.CheckImage(error)) {
        return std::nullopt;
    }
    return image;
}

bool TFirmwareImage::CheckImage(std::string& error) const
{
    // The minimum of ten bytes is an eight-byte start record plus the two-byte trailing checksum.
    // For a classic image, bytes 6 and 7 of the start record hold the little-endian CRC-16/ARC of
    // its first six bytes.
    if (bytes_.size() < kMinImageSize) {
        error = "too short for a firmware image (" + std::to_string(bytes_.size()) +
                " bytes; an 8-byte start record and a 2-byte checksum at least)";
        return false;
    }
    // A classic image opens with a classic frame; a damaged one would be sent to the
    // device as a command it cannot check.
    if (kind_ == TFirmwareFile::TKind::Classic && TCrc16::Arc(bytes_.data(), 6) != Le16(bytes_.data() + 6)) {
        error = "the classic start frame's checksum does not match (damaged or not a firmware image)";
        return false;
    }
    return true;
}

bool TFirmwareImage::WalkRiff(const std::vector<uint8_t>& bytes, std::vector<TRiffChunk>& chunks, std::string& error)
{
    chunks.clear();
    if (bytes.size() < kRiffHeaderSize) {
        error = "too short for a word bank (" + std::to_string(bytes.size()) + " bytes; a RIFF header has " +
                std::to_string(kRiffHeaderSize) + ")";
        return false;
    }
    // The RIFF size field at offset 4 counts the bytes after the first eight, so a field of 1000
    // puts the container end at 1008. Bytes past that end stay in the image but are not walked.
    const uint64_t end = uint64_t{8} + Le32(bytes.data() + 4);
    if (end > bytes.size()) {
        error = "truncated word bank: the RIFF container declares " + std::to_string(end) + " bytes, the file holds " +
                std::to_string(bytes.size());
        return false;
    }
    uint64_t at = kRiffHeaderSize;
    while (at < end) {
        if (end - at < kRiffChunkHeader) {
            error = "word bank chunk header at offset " + std::to_string(at) + " runs past the RIFF container";
            return false;
        }
        TRiffChunk chunk;
        chunk.Id.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        chunk.Size = Le32(bytes.data() + at + 4);
        chunk.Offset = at + kRiffChunkHeader;
        const uint64_t padded = chunk.Size + (chunk.Size & 1); // chunks keep even offsets
        // The test subtracts rather than adding Offset and Size, so a size near 4 GiB cannot wrap.
        // end - Offset cannot underflow, because the check above left at least eight bytes before
        // end.
        if (chunk.Size > end - chunk.Offset) {
            error = "word bank chunk at offset " + std::to_string(at) + " (" + std::to_string(chunk.Size) +
                    " bytes) runs past the RIFF container";
            return false;
        }
        chunks.push_back(chunk);
        // A chunk of Size 5 at offset 12 has its data at 20; padded to 6, the next header is at
        // 26. The min clamps to end when a last odd-sized chunk's pad byte lies outside the
        // container, which ends the loop.
        at = std::min(end, chunk.Offset + padded);
    }
    return true;
}

std::array<uint8_t, 9> TFirmwareImage::DescriptorBytes() const
{
    return TFirmwareFile::DescriptorFromHead(head_);
}

const TFirmwareImage::TRiffChunk* TFirmwareImage::FindChunk(const std::string& id) const
{
    // Returns the first chunk with that id, or null; the pointer points into this image's chunk
    // list.
    for (const TRiffChunk& chunk : chunks_)
        if (chunk.Id == id)
            return &chunk;
    return nullptr;
}
