/*
 * Generates a simulated panel's event records and lays them into its 999-slot ring. Records walks
 * the family's code table in turn and asks Record for the 16 bytes of each index, whose fields
 * follow fixed modular patterns of that index, while a TStamp moves forward between records.
 * RingBytes then places the records as the panel stores them, rotated by the write pointer when
 * the ring is full. The same family and count always give the same bytes.
 */
#include "sim/SimEventRing.h"

#include <algorithm>

namespace {

const std::vector<uint16_t> kCodesFamily13 = {
    0x1110, 0x1118, 0x1121, 0x1130, 0x1137, 0x1143, 0x1144, 0x1145, 0x1147, 0x1148, 0x1154, 0x1300, 0x1301,
    0x1302, 0x1311, 0x1313, 0x1337, 0x1339, 0x1341, 0x1343, 0x1344, 0x1345, 0x1353, 0x1354, 0x1355, 0x1356,
    0x1357, 0x1358, 0x1370, 0x1380, 0x1381, 0x1382, 0x1383, 0x1384, 0x1385, 0x1386, 0x1402, 0x1404, 0x1405,
    0x1421, 0x1431, 0x1531, 0x1532, 0x1604, 0x1623, 0x1624, 0x1625, 0x1627, 0x1628, 0x3143, 0x3300, 0x3301,
    0x3302, 0x3308, 0x3311, 0x3337, 0x3339, 0x3341, 0x3343, 0x3344, 0x3345, 0x3353, 0x3354, 0x3355, 0x3370,
    0x3380, 0x3381, 0x3382, 0x3383, 0x3384, 0x3386, 0x3400, 0x3402, 0x3403, 0x3404, 0x3405, 0x3431, 0x3456,
};

const std::vector<uint16_t> kCodesFamily5 = {
    0x1110, 0x1130, 0x1137, 0x1143, 0x1144, 0x1145, 0x1147, 0x1300, 0x1301, 0x1302, 0x1311, 0x1337, 0x1341,
    0x1344, 0x1350, 0x1370, 0x1381, 0x1383, 0x1384, 0x1402, 0x1406, 0x1570, 0x3300, 0x3301, 0x3302, 0x3308,
    0x3311, 0x3337, 0x3341, 0x3344, 0x3350, 0x3370, 0x3381, 0x3383, 0x3384, 0x3402, 0x3403, 0x3570,
};

const std::vector<uint16_t> kCodesFamily2 = {
    0x1110, 0x1118, 0x1130, 0x1300, 0x1301, 0x1302, 0x1306, 0x1309, 0x1311, 0x1313, 0x1324, 0x1337, 0x1338,
    0x1341, 0x1342, 0x1344, 0x1353, 0x1354, 0x1370, 0x1380, 0x1381, 0x1382, 0x1383, 0x1384, 0x1402, 0x1421,
    0x1431, 0x1463, 0x1531, 0x1532, 0x1604, 0x1625, 0x1627, 0x1628, 0x3300, 0x3301, 0x3302, 0x3308, 0x3309,
    0x3311, 0x3324, 0x3337, 0x3338, 0x3341, 0x3342, 0x3343, 0x3344, 0x3353, 0x3370, 0x3380, 0x3381, 0x3382,
    0x3383, 0x3384, 0x3402, 0x3403, 0x3431, 0x3456,
};

// Registered radio devices of the sample network, and the detail values the decodings
// tell apart (no SIM, no PIN, no radio channel, battery-powered device type, ...).
constexpr uint8_t kDevices[] = {5, 6, 12, 7};
constexpr uint8_t kDetails[] = {0, 1, 2, 3, 5, 7, 226, 9};

// Packs two decimal digits into one byte, e.g. 45 becomes 0x45; values from 0 to 99 are expected.
uint8_t Bcd(int value)
{
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

// A clock that only moves forward, minute by minute, across months of a leap year.
struct TStamp {
    int Year = 24, Month = 3, Day = 1, Hour = 6, Minute = 0, Second = 0;

    void AddMinutes(int minutes)
    {
        // February has 29 days, so every year is treated as a leap year.
        static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Carries minutes into hours and hours into days, then the loop carries whole months; 55
        // minutes plus 10 gives minute 5 of the next hour. Minutes must not be negative.
        Minute += minutes;
        Hour += Minute / 60;
        Minute %= 60;
        Day += Hour / 24;
        Hour %= 24;
        while (Day > kDays[Month - 1]) {
            Day -= kDays[Month - 1];
            if (++Month > 12) {
                Month = 1;
                ++Year;
            }
        }
    }
};

TSimEventRing::TRecord Record(uint16_t code, int i, const TStamp& when)
{
    // Byte layout: 0-1 hold the code, low byte first; 7-8 hold partition 1 to 4; 10-15 hold
    // second, minute, hour, day, month and year in BCD; byte 6 stays zero.
    TSimEventRing::TRecord r{};
    r[0] = static_cast<uint8_t>(code);
    r[1] = static_cast<uint8_t>(code >> 8);
    const uint8_t device = kDevices[i % 4];
    const bool mainsGroup = code == 0x1342 || code == 0x1344 || code == 0x3342 || code == 0x3343 || code == 0x3344;
    // Every fifth record (i = 4, 9, ...) carries 6 here instead of the device.
    r[2] = (i % 5 == 4) ? 6 : device;                                                // device, code or user
    // The listed codes get 0xFF on even records; otherwise every third record gets 0.
    r[3] = mainsGroup && i % 2 == 0 ? 0xFF : (i % 3 == 0 ? 0 : static_cast<uint8_t>(device)); // transmitter
    // For i = 3: 0x20 because i is odd, plus 1 + 3 % 4 = 4, with no 0x80, giving 0x24. For i = 0
    // only 0x80 is set.
    r[4] = static_cast<uint8_t>((i % 2 ? 0x20 : 0x00) | (i % 7 == 0 ? 0 : 1 + i % 4) | (i % 11 == 0 ? 0x80 : 0));
    r[5] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 1 + i % 40); // w5: range number of the family-5 panel
    r[6] = 0;
    const uint16_t partition = static_cast<uint16_t>(1 + i % 4);
    r[7] = static_cast<uint8_t>(partition);
    r[8] = static_cast<uint8_t>(partition >> 8);
    // Changes every second record and cycles through the eight detail values every 16 records.
    r[9] = kDetails[(i / 2) % 8];
    r[10] = Bcd(when.Second);
    r[11] = Bcd(when.Minute);
    r[12] = Bcd(when.Hour);
    r[13] = Bcd(when.Day);
    r[14] = Bcd(when.Month);
    r[15] = Bcd(when.Year % 100);
    return r;
}

} // namespace

const std::vector<uint16_t>& TSimEventRing::Codes(int family)
{
    // Families 5 and 2 have their own tables; any other family, not only 1 and 3, gets the shared
    // one.
    if (family == 5)
        return kCodesFamily5;
    if (family == 2)
        return kCodesFamily2;
    return kCodesFamily13;
}

std::vector<TSimEventRing::TRecord> TSimEventRing::Records(int family, int count)
{
    const std::vector<uint16_t>& codes = Codes(family);
    std::vector<TRecord> records;
    TStamp when;
    for (int i = 0; i < count; ++i) {
        // Steps of 7 to 59 minutes make every record later than the one before. The second is set
        // separately and never carries.
        when.AddMinutes(7 + (i * 13) % 53);
        when.Second = (i * 17) % 60;
        // Taking the index modulo the table size repeats the codes in order, so a full ring shows
        // each code many times.
        records.push_back(Record(codes[static_cast<size_t>(i) % codes.size()], i, when));
    }
    return records;
}

std::vector<uint8_t> TSimEventRing::RingBytes(const std::vector<TRecord>& records, uint16_t pointer)
{
    // Unused slots stay zero. Records past 999 are left out, keeping the first, oldest ones.
    std::vector<uint8_t> ring(static_cast<size_t>(kSlots) * kRecordSize, 0);
    const size_t count = std::min<size_t>(records.size(), kSlots);
    const bool full = count == static_cast<size_t>(kSlots);
    for (size_t i = 0; i < count; ++i) {
        // In a full ring, record i goes to slot (pointer % 999 + i) % 999. With pointer 412 the
        // oldest record lands in slot 412, record 586 in 998, record 587 in 0, and the newest in
        // 411, just before the pointer. A partial ring ignores the pointer.
        const size_t slot = full ? (pointer % kSlots + i) % kSlots : i;
        std::copy(records[i].begin(), records[i].end(), ring.begin() + static_cast<std::ptrdiff_t>(slot * kRecordSize));
    }
    return ring;
}

uint16_t TSimEventRing::DefaultPointer(int count)
{
    // A partial ring's next free slot is its count, e.g. 250 for 250 records.
    return count >= kSlots ? kDefaultPointer : static_cast<uint16_t>(count);
}
