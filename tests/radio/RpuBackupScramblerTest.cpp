// The scrambling of the receiver's registration records ("rpu_backup").
#include "radio/RpuBackupScrambler.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {
// CRC-8/MAXIM of one byte, bit by bit, independent of the table the product code uses.
uint8_t Crc8MaximOfByte(uint8_t byte)
{
    // Starting from the byte is the same as folding it into a zero CRC. Each of the 8 steps shifts
    // right and applies the reflected polynomial 0x8C when the low bit was set.
    uint8_t crc = byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0x8C) : static_cast<uint8_t>(crc >> 1);
    return crc;
}

TEST(RpuBackupScrambler, KnownVector)
{
    // Counter 0x06FF, 0x06FE, ...: the low bytes FF, FE, ... are what is hashed.
    const std::vector<uint8_t> plain{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> scrambled{0x34, 0x69, 0x8A, 0xD3, 0x51, 0x0C, 0xEF, 0xBE};
    EXPECT_EQ(ScrambledRpuBackup(plain), scrambled);
    EXPECT_EQ(kRpuBackupCounterStart, 0x06FF);
}

// Position p is keyed by the CRC of the low byte of 0x06FF - p. Position 256 gives 0x05FF with low
// byte FF, the same as position 0, and position 1791 counts the counter down to 0.
TEST(RpuBackupScrambler, KeyByteIsTheCrcOfTheCountersLowByteCountingDown)
{
    for (size_t position : {size_t{0}, size_t{1}, size_t{254}, size_t{255}, size_t{256}, size_t{1791}}) {
        const auto low = static_cast<uint8_t>((kRpuBackupCounterStart - position) & 0xFF);
        EXPECT_EQ(RpuBackupKeyByte(position), Crc8MaximOfByte(low)) << position;
    }
    EXPECT_EQ(RpuBackupKeyByte(0), RpuBackupKeyByte(256)) << "the low byte repeats every 256 positions";
}

// The 1792-byte block holds 0 to 255 repeated. Scrambling a second time must give it back, which
// is also how the later tests unscramble.
TEST(RpuBackupScrambler, ScramblingTwiceGivesTheDataBack)
{
    std::vector<uint8_t> block(1792);
    std::iota(block.begin(), block.end(), uint8_t{0});
    const std::vector<uint8_t> once = ScrambledRpuBackup(block);
    EXPECT_NE(once, block);
    EXPECT_EQ(ScrambledRpuBackup(once), block);
}

// Records of 8 bytes get distinct values, and everything from byte 384 on is 0x5A. Indexes 48 and
// 1000 fall past the records and must change nothing. After unscrambling, records 2 and 6 read as
// zeros and every other byte is unchanged.
TEST(RpuBackupScrambler, ClearingRecordsLeavesEveryOtherByteAsItWas)
{
    std::vector<uint8_t> plain(1792, 0);
    for (size_t record = 0; record < kRpuBackupRecords; ++record)
        for (size_t b = 0; b < kRpuBackupRecordSize; ++b)
            plain[record * 8 + b] = static_cast<uint8_t>(record * 8 + b + 1);
    std::fill(plain.begin() + 48 * 8, plain.end(), 0x5A);
    std::vector<uint8_t> scrambled = ScrambledRpuBackup(plain);
    // Rows 3 and 7 of the list are records 2 and 6.
    ClearRpuBackupRecords(scrambled, {2, 6, 48, 1000});
    const std::vector<uint8_t> back = ScrambledRpuBackup(scrambled);
    for (size_t i = 0; i < plain.size(); ++i) {
        const size_t record = i / 8;
        const bool cleared = i < 48 * 8 && (record == 2 || record == 6);
        EXPECT_EQ(back[i], cleared ? 0 : plain[i]) << i;
    }
}

TEST(RpuBackupScrambler, RecordTypeIsTheHighNibbleOfByteTwo)
{
    std::vector<uint8_t> plain(48 * 8, 0);
    // Record 5's byte 2 sits at offset 42; the high nibble of 0xB3 gives type 11.
    plain[5 * 8 + 2] = 0xB3;
    EXPECT_EQ(RpuBackupRecordType(plain, 5), 11);
    EXPECT_EQ(RpuBackupRecordType(plain, 4), 0);
    EXPECT_EQ(RpuBackupRecordType(plain, 48), 0);
    // Record 1 would need bytes 8 to 10, so a 10-byte buffer reads it as type 0.
    EXPECT_EQ(RpuBackupRecordType(std::vector<uint8_t>(10, 0xFF), 1), 0) << "record past the data";
}
} // namespace
