/*
 * Assembles firmware images byte by byte. Extended and Classic images end with Seal; WordBank
 * builds a RIFF file without a seal.
 */
#include "sim/SimFirmwareBuilder.h"

#include "link/Crc16.h"

void TSimFirmwareBuilder::Seal(std::vector<uint8_t>& image)
{
    AppendLe16(image, TCrc16::Arc(image.data(), image.size()));
}

void TSimFirmwareBuilder::AppendPattern(std::vector<uint8_t>& bytes, uint32_t count, uint8_t seed)
{
    // Pattern byte i is (i * 13 + seed + i / 97) & 0xFF, so images built with different seeds
    // differ.
    for (uint32_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>((i * 13 + seed + i / 97) & 0xFF));
}

std::vector<uint8_t> TSimFirmwareBuilder::Extended(const TDeviceDescriptor& d, uint32_t payloadSize)
{
    std::vector<uint8_t> image;
    // An eight-byte start record: device code and variant as little-endian words, then major,
    // minor, build and a zero. A 3000-byte payload gives 3010 bytes after the seal.
    AppendLe16(image, d.DeviceCode);
    AppendLe16(image, d.Variant);
    image.push_back(d.Major);
    image.push_back(d.Minor);
    image.push_back(d.Build);
    image.push_back(0);
    AppendPattern(image, payloadSize, d.Minor);
    Seal(image);
    return image;
}

std::vector<uint8_t> TSimFirmwareBuilder::Classic(uint8_t kind, uint8_t version, uint16_t chunks)
{
    std::vector<uint8_t> image{0x55, 0x55, kind, version};
    AppendLe16(image, chunks);
    // The six-byte start frame gets its own checksum before the payload. 16 chunks give 6 + 2 +
    // 1024 + 2 = 1034 bytes.
    AppendLe16(image, TCrc16::Arc(image.data(), image.size()));
    AppendPattern(image, uint32_t{chunks} * 64, version);
    Seal(image);
    return image;
}

std::vector<uint8_t> TSimFirmwareBuilder::WordBank(uint8_t major, uint8_t minor, uint8_t build, uint32_t soundBytes)
{
    std::vector<uint8_t> bank{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'K', 'W', 'B', 'K', 'v', 'e', 'r', 's'};
    // The "vers" chunk is four bytes long: major, minor, build and a zero.
    AppendLe32(bank, 4);
    bank.insert(bank.end(), {major, minor, build, 0});
    bank.insert(bank.end(), {'d', 'a', 't', 'a'});
    AppendLe32(bank, soundBytes);
    AppendPattern(bank, soundBytes, build);
    // A RIFF chunk of odd size is followed by a pad byte.
    if (soundBytes % 2 != 0)
        bank.push_back(0);
    // The RIFF size leaves out the eight bytes of "RIFF" and the size field itself. 3000 sound
    // bytes give 3032 bytes in all and a size of 3024, written low byte first into bytes 4-7.
    const uint32_t riffSize = static_cast<uint32_t>(bank.size() - 8);
    for (int i = 0; i < 4; ++i)
        bank[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return bank;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> TSimFirmwareBuilder::Samples()
{
    // Packs two characters into a little-endian word for the variant field.
    const uint16_t m = 'e' | ('M' << 8);
    const uint16_t d = 'e' | ('D' << 8);
    return {
        {"305_e_1_9_5.tsk", Extended({305, m, 1, 9, 5}, 3000)},
        {"305_e_3_13_4.tsk", Extended({305, d, 3, 13, 4}, 3000)},
        {"305_e_5_6_1.tsk", Extended({305, d, 5, 6, 1}, 3000)},
        {"305_m_1_7.tsk", Classic(11, 17, 16)},
        {"305_d_5_2.tsk", Classic(241, 52, 16)},
        {"qvm-rpu_10_5.tsk", Classic(18, 105, 16)},
        {"370_2_4.tsk", Classic(26, 24, 16)},
        {"370_3_1.bin", WordBank(3, 1, 0, 3000)},
    };
}
