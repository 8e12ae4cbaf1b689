// Firmware files before anything is sent: how each kind travels per link, and what a
// malformed or truncated file is told.
#include "link/Crc16.h"
#include "link/FirmwareImage.h"
#include "link/FirmwarePlan.h"
#include "link/LinkType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
using TRoute = TFirmwarePlan::TRoute;

// Builds the 8-byte classic head: 0x55 0x55, kind, version and two zeros, followed by their
// CRC-16/ARC with the low byte first. The 8 in the sizes below is this head.
std::vector<uint8_t> ClassicHead(uint8_t kind, uint8_t version)
{
    std::vector<uint8_t> head{0x55, 0x55, kind, version, 0, 0};
    AppendLe16(head, TCrc16::Arc(head.data(), head.size()));
    return head;
}

// Builds a RIFF container: the tag, the declared length little-endian, the form tag KWBK, then the
// body. Callers declare 4 plus the body length, so the form tag is counted.
std::vector<uint8_t> Riff(uint32_t declared, std::vector<uint8_t> body)
{
    std::vector<uint8_t> bytes{'R', 'I', 'F', 'F'};
    AppendLe32(bytes, declared);
    bytes.insert(bytes.end(), {'K', 'W', 'B', 'K'});
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
} // namespace

TEST(FirmwarePlan, PacketsAndPaddingPerKindAndLink)
{
    struct Case {
        const char* name;
        uint64_t size;
        int32_t link;
        uint8_t subMode;
        bool extended;
        TRoute route;
        uint32_t packets;
        uint32_t padding;
        bool ok;
    };
    // Extended packets carry 252 bytes, so 1000 bytes need 4 packets (1008 bytes) and 8 bytes of
    // padding, and at most 65534 packets are accepted. A classic file is an 8-byte head, 64-byte
    // chunks and a 2-byte tail, and any remainder is refused. Module blocks and word-bank pages
    // are 256 bytes each, so 1000 bytes are padded by 24 to reach 1024. The configuration and
    // radio links have no route at all.
    const Case cases[] = {
        {"extended 1000 bytes", 1000, SarvoLink::kPanelFirmware, 0, true, TRoute::ExtendedPackets, 4, 8, true},
        {"extended whole packets", 504, SarvoLink::kPanelFirmware, 0, true, TRoute::ExtendedPackets, 2, 0, true},
        {"extended 1 byte", 1, SarvoLink::kPanelFirmware, 0, true, TRoute::ExtendedPackets, 1, 251, true},
        {"extended, 65534 packets", 65534ull * 252, SarvoLink::kPanelFirmware, 0, true, TRoute::ExtendedPackets,
         65534, 0, true},
        {"extended, one packet too many", 65534ull * 252 + 1, SarvoLink::kPanelFirmware, 0, true,
         TRoute::ExtendedPackets, 0, 0, false},
        {"classic 8 + 64 x 5 + 2", 8 + 64 * 5 + 2, SarvoLink::kPanelFirmware, 0, false, TRoute::ClassicChunks, 5, 0,
         true},
        {"classic, no chunks", 10, SarvoLink::kPanelFirmware, 0, false, TRoute::ClassicChunks, 0, 0, true},
        {"classic, partial chunk", 8 + 64 * 5 + 2 + 7, SarvoLink::kPanelFirmware, 0, false, TRoute::ClassicChunks, 0,
         0, false},
        {"classic, shorter than its framing", 9, SarvoLink::kPanelFirmware, 0, false, TRoute::ClassicChunks, 0, 0,
         false},
        {"receiver module 2 blocks", 8 + 512 + 2, SarvoLink::kModule, 0, false, TRoute::ModuleBlocks, 2, 0, true},
        {"voice module 3 blocks", 8 + 768 + 2, SarvoLink::kModule, 2, false, TRoute::ModuleBlocks, 3, 0, true},
        {"module, partial block", 8 + 64 * 5 + 2, SarvoLink::kModule, 0, false, TRoute::ModuleBlocks, 0, 0, false},
        {"word bank, partial last page", 1000, SarvoLink::kModule, 1, false, TRoute::WordBankPages, 4, 24, true},
        {"word bank, whole pages", 512, SarvoLink::kModule, 1, false, TRoute::WordBankPages, 2, 0, true},
        {"word bank, 65536 pages", 65536ull * 256, SarvoLink::kModule, 1, false, TRoute::WordBankPages, 0, 0, false},
        {"configuration link", 1000, SarvoLink::kPanelConfig, 0, true, TRoute::None, 0, 0, false},
        {"radio link", 1000, SarvoLink::kRadioNetwork, 0, true, TRoute::None, 0, 0, false},
    };
    for (const Case& c : cases) {
        const TFirmwarePlan plan = TFirmwarePlan::For(c.size, c.link, c.subMode, c.extended);
        EXPECT_EQ(plan.Ok(), c.ok) << c.name << ": " << plan.Refusal;
        EXPECT_EQ(plan.Route, c.route) << c.name;
        // Counts are compared only for accepted plans; a refused plan must carry a refusal text
        // instead.
        if (c.ok) {
            EXPECT_EQ(plan.Packets, c.packets) << c.name;
            EXPECT_EQ(plan.Padding, c.padding) << c.name;
        } else {
            EXPECT_FALSE(plan.Refusal.empty()) << c.name;
        }
    }
}

TEST(FirmwareImage, MalformedFilesAreRefusedWithTheirCause)
{
    // Index 7 is the high byte of the head's CRC. Flipping it leaves a file of valid length, 8 +
    // 64 + 2, that fails only on its checksum.
    std::vector<uint8_t> damagedHead = ClassicHead(241, 35);
    damagedHead[7] ^= 0xFF;
    damagedHead.resize(8 + 64 + 2);
    // A 'data' chunk declares 100 bytes but has only 10 behind it, while the container's declared
    // length covers exactly what is there.
    std::vector<uint8_t> chunk{'d', 'a', 't', 'a'};
    AppendLe32(chunk, 100); // runs past the container
    chunk.resize(chunk.size() + 10);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* cause;
    };
    // A 9-byte extended file and a RIFF head cut after six bytes are both too short, and declaring
    // 4000 bytes with nothing behind is truncated. A 5-byte body cannot hold a chunk's 8-byte id
    // and length, so it runs past just like the oversized chunk does.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"extended, 9 bytes", {0x31, 0x01, 'e', 'D', 3, 13, 3, 0, 1}, "too short"},
        {"classic start frame damaged", damagedHead, "checksum"},
        {"RIFF header cut", {'R', 'I', 'F', 'F', 4, 0}, "too short"},
        {"RIFF declares more than the file", Riff(4000, {}), "truncated"},
        {"chunk past the container", Riff(4 + static_cast<uint32_t>(chunk.size()), chunk), "runs past"},
        {"chunk header cut", Riff(4 + 5, {'v', 'e', 'r', 's', 1}), "runs past"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TFirmwareImage::Parse(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.name << ": " << error;
    }
}

TEST(FirmwareImage, WellFormedFilesKeepTheirBytesAndDescriptor)
{
    // A classic file of the head, one 64-byte chunk and a 2-byte tail. Kind 241 with version 35
    // reads as code 305, version 3.5.
    std::vector<uint8_t> classic = ClassicHead(241, 35);
    classic.resize(8 + 64 + 2, 0xA5);
    // A 'vers' chunk of three bytes, 1 2 3, plus one pad byte. FindChunk must report size 3 and an
    // offset pointing at the byte 1.
    std::vector<uint8_t> vers{'v', 'e', 'r', 's', 3, 0, 0, 0, 1, 2, 3, 0};
    const std::vector<uint8_t> bank = Riff(4 + static_cast<uint32_t>(vers.size()), vers);
    std::string error;
    const auto image = TFirmwareImage::Parse(classic, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Kind(), TFirmwareFile::TKind::Classic);
    EXPECT_EQ(image->Bytes(), classic);
    EXPECT_EQ(image->Descriptor(), (TDeviceDescriptor{305, 0x6444, 3, 5, 0}));
    const auto words = TFirmwareImage::Parse(bank, error);
    ASSERT_TRUE(words) << error;
    ASSERT_NE(words->FindChunk("vers"), nullptr);
    EXPECT_EQ(words->FindChunk("vers")->Size, 3u);
    EXPECT_EQ(words->Bytes()[words->FindChunk("vers")->Offset], 1);
}

TEST(FirmwareImage, FilesAreSizeCheckedBeforeTheyAreRead)
{
    // The process id keeps this folder apart from other runs.
    const auto folder = std::filesystem::temp_directory_path() / ("kelmo-fw-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto big = folder / "305_big.tsk";
    std::ofstream(big, std::ios::binary).put('x');
    // Load is expected to refuse this file on its size alone, with an error containing "too
    // large".
    std::filesystem::resize_file(big, TFirmwareImage::kMaxFileSize + 1); // sparse: nothing is read
    std::string error;
    EXPECT_FALSE(TFirmwareImage::Load(big, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    // The error for a missing file must name that file.
    EXPECT_FALSE(TFirmwareImage::Load(folder / "absent.tsk", error));
    EXPECT_NE(error.find("absent.tsk"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}
