#pragma once

#include "sim/SimEventRing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SarvoMap {
class TSarvoMemoryMap;
}

// Gives a freshly built configuration the content of a panel that has been in use for
// a while, so a simulated device shows real data on every page instead of empty
// factory tables: named partitions, a few codes and touch-memory keys, registered
// radio devices and a full event ring that has wrapped. Each part is written only into the
// blocks the map has; a block of an unexpected size is left alone. Values go in
// without setting Modified: they are the device's own content, not an edit.
class TSimContentSeeder {
public:
    // A partition's name: one of the predefined names (its index in the name list) or,
    // with kCustomNameIndex, a name of its own of at most 8 characters.
    static constexpr uint8_t kCustomNameIndex = 63;
    struct TPartitionName {
        int Partition;         // 1-based
        uint8_t NameIndex;
        std::string Utf8Name;  // custom names only
    };
    struct TCode {
        std::string Digits;    // 3 to 6 digits
        uint64_t Partitions;   // bit p = rights on partition p + 1
    };
    struct TKey {
        uint64_t Number;       // 48-bit key number
        uint64_t Partitions;
    };
    struct TRadioDevice {
        int Number;            // 5 to 196
        uint8_t Kind;          // low four bits of its "backup_region4" byte
        uint8_t Partition;     // its "rpd_assign" entry, 0 = none
    };

    // The content written, for the pages and the tests to compare with.
    static const std::vector<TPartitionName>& PartitionNames();
    static const std::vector<TCode>& Codes();
    static const std::vector<TKey>& Keys();
    static const std::vector<TRadioDevice>& RadioDevices();
    // A receiver's registration record in "rpu_backup" (stored scrambled).
    struct TReceiverRecord {
        int Record;            // 0 to 47
        uint8_t Number;        // the device's number
        uint8_t Type;          // its 4-bit type (the high four bits of record byte 2)
    };
    static const std::vector<TReceiverRecord>& ReceiverRecords();
    // The eight plain bytes of a record.
    static std::vector<uint8_t> ReceiverRecordBytes(const TReceiverRecord& record);
    // The full ring of events of a panel of that family (major version), oldest first.
    static std::vector<TSimEventRing::TRecord> EventRecords(int family);

    // Writes everything that fits the map; returns the names of the blocks written.
    static std::vector<std::string> Seed(SarvoMap::TSarvoMemoryMap& map);

private:
    static void SeedPartitionNames(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedCodes(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedQvCodes(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedKeys(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedRadioDevices(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedEventRing(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedReceiverSlots(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
    static void SeedReceiverRecords(SarvoMap::TSarvoMemoryMap& map, std::vector<std::string>& written);
};
