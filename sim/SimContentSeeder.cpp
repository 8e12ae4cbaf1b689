#include "sim/SimContentSeeder.h"

#include "common/Cp1251Codec.h"
#include "configmodel/ByteRecord.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "radio/RpuBackupScrambler.h"
#include "sim/SimEventRing.h"

#include <algorithm>
#include <initializer_list>

using SarvoMap::TConfigBlockBase;
using SarvoMap::TSarvoMemoryMap;

namespace {

using TBytes = std::vector<uint8_t>;

constexpr size_t kNameLength = 8;
constexpr size_t kKeyBytes = 6;
constexpr uint8_t kEmpty = 0xFF;
// Code digits are stored as the character code plus 80: '0' is 0x80.
constexpr uint8_t kDigitOffset = 80;

// The block when the map has it in one of the sizes whose layout is known.
TConfigBlockBase* Sized(TSarvoMemoryMap& map, const char* name, std::initializer_list<int> sizes)
{
    TConfigBlockBase* block = map.Find(name);
    if (!block || std::find(sizes.begin(), sizes.end(), block->Size()) == sizes.end())
        return nullptr;
    return block;
}

TBytes ValueOf(const TConfigBlockBase& block)
{
    const auto value = block.CurrentValue();
    return {value.begin(), value.end()};
}

void Put(TConfigBlockBase& block, const TBytes& value, std::vector<std::string>& written)
{
    block.Load(value);
    written.push_back(block.Name());
}

// A 1- or 2-byte counter block, little-endian.
void PutNumber(TSarvoMemoryMap& map, const char* name, unsigned value, std::vector<std::string>& written)
{
    TConfigBlockBase* block = Sized(map, name, {1, 2});
    if (!block)
        return;
    TBytes bytes(block->Size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    Put(*block, bytes, written);
}

void PutPartitions(uint8_t* rights, size_t rightsBytes, uint64_t partitions)
{
    std::fill_n(rights, rightsBytes, 0);
    const std::span<uint8_t> mask(rights, rightsBytes);
    for (size_t p = 0; p < 64; ++p)
        if ((partitions >> p) & 1)
            SarvoMap::SetMaskBit(mask, p, true);
}

// A code's text ends at the first 0xFF (or 0x00 in the 12-byte form); a key is absent
// when all six number bytes are 0xFF.
bool CodePresent(const uint8_t* entry, size_t stride)
{
    return entry[0] != kEmpty && !(stride == 12 && entry[0] == 0);
}

bool KeyPresent(const uint8_t* entry, size_t)
{
    return std::any_of(entry, entry + kKeyBytes, [](uint8_t b) { return b != kEmpty; });
}

// Presence mask and count of a code or key table, recomputed from its entries so they
// agree with the table whatever it held before.
void PutPresence(TSarvoMemoryMap& map, const TBytes& table, size_t stride, bool (*present)(const uint8_t*, size_t),
                 const char* maskName, const char* countName, std::vector<std::string>& written)
{
    TBytes presence(12, 0);
    unsigned count = 0;
    for (size_t i = 0; (i + 1) * stride <= table.size() && i < 96; ++i) {
        if (present(table.data() + i * stride, stride)) {
            SarvoMap::SetMaskBit(presence, i, true);
            ++count;
        }
    }
    if (TConfigBlockBase* mask = Sized(map, maskName, {4, 12})) {
        presence.resize(static_cast<size_t>(mask->Size()));
        Put(*mask, presence, written);
    }
    PutNumber(map, countName, count, written);
}

} // namespace

const std::vector<TSimContentSeeder::TPartitionName>& TSimContentSeeder::PartitionNames()
{
    static const std::vector<TPartitionName> names = {
        {1, kCustomNameIndex, "Офис"},
        {2, kCustomNameIndex, "Склад"},
        {3, 5, ""}, // the predefined "Гараж"
        {4, kCustomNameIndex, "Касса 1"},
    };
    return names;
}

const std::vector<TSimContentSeeder::TCode>& TSimContentSeeder::Codes()
{
    static const std::vector<TCode> codes = {
        {"1234", 0b011},
        {"5678", 0b001},
        {"258013", 0b110},
    };
    return codes;
}

const std::vector<TSimContentSeeder::TKey>& TSimContentSeeder::Keys()
{
    static const std::vector<TKey> keys = {
        {0x0000178A3C5E, 0b011},
        {0x00001C42B7F0, 0b010},
    };
    return keys;
}

const std::vector<TSimContentSeeder::TRadioDevice>& TSimContentSeeder::RadioDevices()
{
    // The devices of the simulated radio network (TSimRadioNetwork::SeedSampleNetwork):
    // kinds 11 motion detector, 8 key fob, 1 repeater, 12 door contact.
    static const std::vector<TRadioDevice> devices = {{5, 11, 1}, {6, 8, 1}, {7, 1, 0}, {12, 12, 2}};
    return devices;
}

std::vector<TSimEventRing::TRecord> TSimContentSeeder::EventRecords(int family)
{
    return TSimEventRing::Records(family, TSimEventRing::kSlots);
}

std::vector<std::string> TSimContentSeeder::Seed(TSarvoMemoryMap& map)
{
    std::vector<std::string> written;
    SeedPartitionNames(map, written);
    SeedCodes(map, written);
    SeedQvCodes(map, written);
    SeedKeys(map, written);
    SeedRadioDevices(map, written);
    SeedEventRing(map, written);
    SeedReceiverSlots(map, written);
    SeedReceiverRecords(map, written);
    return written;
}

void TSimContentSeeder::SeedPartitionNames(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // N name-index bytes, then N names of 8 bytes, for 16 or 48 partitions.
    TConfigBlockBase* block = Sized(map, "partition_name", {16 * 9, 48 * 9});
    if (!block)
        return;
    const size_t partitions = static_cast<size_t>(block->Size()) / 9;
    TBytes value = ValueOf(*block);
    for (const TPartitionName& name : PartitionNames()) {
        const size_t p = static_cast<size_t>(name.Partition - 1);
        value[p] = name.NameIndex;
        std::string text = kelmo::Cp1251Codec::FromUtf8(name.Utf8Name).substr(0, kNameLength);
        text.resize(kNameLength, ' ');
        std::copy(text.begin(), text.end(), value.begin() + static_cast<long>(partitions + kNameLength * p));
    }
    Put(*block, value, written);
}

void TSimContentSeeder::SeedCodes(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // 32 codes of 8 bytes (16 partitions) or 96 codes of 12 bytes (48 partitions).
    TConfigBlockBase* block = Sized(map, "arm_codes", {32 * 8, 96 * 12});
    if (!block)
        return;
    const size_t stride = block->Size() == 32 * 8 ? 8 : 12;
    TBytes value = ValueOf(*block);
    for (size_t i = 0; i < Codes().size(); ++i) {
        uint8_t* entry = value.data() + i * stride;
        std::fill_n(entry, kKeyBytes, kEmpty);
        const std::string& digits = Codes()[i].Digits;
        for (size_t d = 0; d < digits.size() && d < kKeyBytes; ++d)
            entry[d] = static_cast<uint8_t>(digits[d] + kDigitOffset);
        PutPartitions(entry + kKeyBytes, stride - kKeyBytes, Codes()[i].Partitions);
    }
    Put(*block, value, written);
    PutPresence(map, value, stride, CodePresent, "codes_mask", "arm_codes_count", written);
}

void TSimContentSeeder::SeedQvCodes(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // The QV panel's codes: 32 records of 6 digit bytes, packed from the first record.
    TConfigBlockBase* block = Sized(map, "codes", {32 * 6});
    if (!block)
        return;
    TBytes value = ValueOf(*block);
    for (size_t i = 0; i < Codes().size(); ++i) {
        uint8_t* entry = value.data() + i * kKeyBytes;
        std::fill_n(entry, kKeyBytes, kEmpty);
        const std::string& digits = Codes()[i].Digits;
        for (size_t d = 0; d < digits.size() && d < kKeyBytes; ++d)
            entry[d] = static_cast<uint8_t>(0x80 | (digits[d] - '0'));
    }
    Put(*block, value, written);
    unsigned packed = 0;
    while (packed < 32 && value[packed * kKeyBytes] != kEmpty)
        ++packed;
    PutNumber(map, "reg_code_count", packed, written);
}

void TSimContentSeeder::SeedKeys(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // 96 keys of 8 bytes (16 partitions) or 12 bytes (48 partitions); the number is
    // stored least significant byte first.
    TConfigBlockBase* block = Sized(map, "tm_keys", {96 * 8, 96 * 12});
    if (!block)
        return;
    const size_t stride = block->Size() == 96 * 8 ? 8 : 12;
    TBytes value = ValueOf(*block);
    for (size_t i = 0; i < Keys().size(); ++i) {
        uint8_t* entry = value.data() + i * stride;
        for (size_t b = 0; b < kKeyBytes; ++b)
            entry[b] = static_cast<uint8_t>(Keys()[i].Number >> (8 * b));
        PutPartitions(entry + kKeyBytes, stride - kKeyBytes, Keys()[i].Partitions);
    }
    Put(*block, value, written);
    PutPresence(map, value, stride, KeyPresent, "tm_keys_mask", "tm_keys_count", written);
}

void TSimContentSeeder::SeedRadioDevices(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // Byte i of each table belongs to radio device i + 5; the classic panels' 256-byte
    // registration region has the same first 192 bytes.
    if (TConfigBlockBase* registrations = Sized(map, "backup_region4", {192, 256})) {
        TBytes value = ValueOf(*registrations);
        for (const TRadioDevice& device : RadioDevices()) {
            uint8_t& entry = value[static_cast<size_t>(device.Number - 5)];
            entry = static_cast<uint8_t>((entry & 0xF0) | (device.Kind & 0x0F));
        }
        Put(*registrations, value, written);
    }
    if (TConfigBlockBase* assignment = Sized(map, "rpd_assign", {192})) {
        TBytes value = ValueOf(*assignment);
        for (const TRadioDevice& device : RadioDevices())
            value[static_cast<size_t>(device.Number - 5)] = device.Partition;
        Put(*assignment, value, written);
    }
}

void TSimContentSeeder::SeedEventRing(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // The records, the count and the write pointer only make sense together.
    TConfigBlockBase* ring = Sized(map, "eventlog_data", {TSimEventRing::kSlots * 16});
    TConfigBlockBase* count = Sized(map, "event_count", {2});
    TConfigBlockBase* vector = Sized(map, "event_vector", {2});
    if (!ring || !count || !vector)
        return;
    Put(*ring, TSimEventRing::RingBytes(EventRecords(SarvoMap::VersionMajor(map)), TSimEventRing::kDefaultPointer),
        written);
    // A panel in use for a while: the ring is full and has wrapped.
    PutNumber(map, "event_count", TSimEventRing::kSlots, written);
    PutNumber(map, "event_vector", TSimEventRing::kDefaultPointer, written);
}

void TSimContentSeeder::SeedReceiverSlots(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    // Receiver 1 of the sample radio network sits in slot 1 and speaks the extended
    // LIN protocol, so the special-settings page has a receiver box to show.
    if (!map.Find("rpu_sys_num_1") || !map.Find("old_new_rpu_1"))
        return;
    PutNumber(map, "rpu_sys_num_1", 1, written);
    PutNumber(map, "old_new_rpu_1", 1, written);
}

const std::vector<TSimContentSeeder::TReceiverRecord>& TSimContentSeeder::ReceiverRecords()
{
    // The devices of the sample radio network, as the receiver of a site keeps them.
    static const std::vector<TReceiverRecord> records = {{0, 5, 11}, {1, 6, 8}, {2, 7, 1}, {3, 12, 12}};
    return records;
}

std::vector<uint8_t> TSimContentSeeder::ReceiverRecordBytes(const TReceiverRecord& record)
{
    // Number, receiver, type in the high four bits, channel, flags (bit 2: in use), the
    // record's own 1-based position, and a two-byte serial.
    const auto position = static_cast<uint8_t>(record.Record + 1);
    return {record.Number, 1, static_cast<uint8_t>(record.Type << 4), static_cast<uint8_t>(0x10 + position),
            0x04, position, static_cast<uint8_t>(0xA0 + record.Number), 0x5C};
}

void TSimContentSeeder::SeedReceiverRecords(TSarvoMemoryMap& map, std::vector<std::string>& written)
{
    TConfigBlockBase* block = Sized(map, "rpu_backup", {1792});
    if (!block)
        return;
    TBytes plain(static_cast<size_t>(block->Size()), 0);
    for (const TReceiverRecord& record : ReceiverRecords()) {
        const TBytes bytes = ReceiverRecordBytes(record);
        std::copy(bytes.begin(), bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(record.Record * 8));
    }
    Put(*block, ScrambledRpuBackup(plain), written);
}
