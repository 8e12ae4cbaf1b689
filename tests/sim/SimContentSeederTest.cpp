// The simulator's starting memory: the seeded factory configuration of each device's own
// definition, read back the way the program reads a panel, and configuration files.
#include "common/Cp1251Codec.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "sim/SimContentSeeder.h"
#include "sim/SimMemoryBuilder.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"

#include <gtest/gtest.h>

#include <set>

#include <cstdio>
#include <unistd.h>

using SarvoMap::TSarvoMemoryMap;

namespace {

// KELMO_SOURCE_DIR must be defined by the build; every helper and test below reads device
// definitions and sample configuration files from this directory.
const std::filesystem::path kDataDir = std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base";

// Copies the block's current value into a plain vector, so that blocks from two different maps can
// be compared with EXPECT_EQ and indexed byte by byte.
std::vector<uint8_t> Bytes(const SarvoMap::TConfigBlockBase& block)
{
    return {block.CurrentValue().begin(), block.CurrentValue().end()};
}

// Builds the unseeded map for a device type through the memory builder. The type must name a known
// profile, because the optional is dereferenced without a check. On failure EXPECT_TRUE records
// the builder's error but null is still returned, so callers must ASSERT before dereferencing.
std::unique_ptr<TSarvoMemoryMap> DeviceMap(const std::string& type)
{
    std::string error;
    auto map = TSimMemoryBuilder(kDataDir).DeviceMap(*TSimProfiles::ForDeviceType(type), error);
    EXPECT_TRUE(map) << error;
    return map;
}

// Seeds the map only when it was built; a null map is passed on unchanged.
std::unique_ptr<TSarvoMemoryMap> SeededMap(const std::string& type)
{
    auto map = DeviceMap(type);
    if (map)
        TSimContentSeeder::Seed(*map);
    return map;
}

// Reads a panel's configuration over the simulated link into the definition its
// identification selects, as the settings transfer does.
std::unique_ptr<TSarvoMemoryMap> ReadOverTheLink(const TSimDeviceProfile& profile, std::vector<uint8_t> memory)
{
    // Each call gets its own clock, simulator, port and link, so a read-back never shares protocol
    // state with a test bench or with an earlier read.
    TFakeClock clock;
    auto sim = std::make_shared<TSimDevice>(profile, std::move(memory));
    TSimPort port(sim);
    TSarvoDevice link(clock);
    // Open reports success as 1. Any failure here or below yields null, which the tests catch with
    // ASSERT_TRUE.
    if (port.Open() != 1 || !link.Connect(&port, SarvoLink::kPanelConfig))
        return nullptr;
    // The definition is chosen from the descriptor the device reported, not from the profile. A
    // device that identifies itself wrongly therefore lands in a different map, or in none.
    auto map = SarvoMap::TMapCatalogue(kDataDir).FindMapFile(SarvoMap::FromIdentification(link.Descriptor()));
    // The order matters: build the image, fill it from the device, then load every block from that
    // image. A failure at any step gives null.
    if (!map || !map->BuildImage().ReadFromDevice(link) || !map->LoadFromImage(map->Image()))
        return nullptr;
    return map;
}

// Decodes at most six code bytes and stops at the first 0xFF or 0. Each byte stands for the
// character 80 below it, so 0x81 gives '1'.
std::string CodeText(const uint8_t* entry)
{
    std::string text;
    for (int i = 0; i < 6 && entry[i] != 0xFF && entry[i] != 0; ++i)
        text += static_cast<char>(entry[i] - 80);
    return text;
}

// Prints the six key bytes in reverse order, so bytes 5E 3C 8A 17 00 00 read "0000178A3C5E". The
// buffer holds 12 hex digits and the terminator.
std::string KeyText(const uint8_t* entry)
{
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", entry[5], entry[4], entry[3], entry[2], entry[1],
                  entry[0]);
    return text;
}

// Builds a little-endian mask in which byte i supplies bits 8i to 8i+7. For example, bytes 02 00
// give 0b010.
uint64_t Partitions(const uint8_t* rights, size_t bytes)
{
    uint64_t mask = 0;
    for (size_t i = 0; i < bytes; ++i)
        mask |= static_cast<uint64_t>(rights[i]) << (8 * i);
    return mask;
}

// The block starts with one index byte per partition, followed by an 8-byte name for each
// partition. With 16 partitions, the name of p = 2 is at bytes 32 to 39. Trailing spaces are
// trimmed; an all-space name becomes empty because npos + 1 is 0. The text is then converted from
// CP1251.
std::string CustomName(const std::vector<uint8_t>& names, size_t partitions, size_t p)
{
    std::string text(names.begin() + static_cast<long>(partitions + 8 * p),
                     names.begin() + static_cast<long>(partitions + 8 * p + 8));
    text.erase(text.find_last_not_of(' ') + 1);
    return kelmo::Cp1251Codec::ToUtf8(text);
}

// The name includes the process id, so concurrent test processes do not collide. The destructor
// removes the file even when an ASSERT leaves the test early.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("kelmo-sim-" + std::to_string(::getpid()) + "-" + name))
    {
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

// Every device's seeded memory is read over the link into the definition the device
// identifies with and loads there: every block the seeder wrote comes back unchanged.
TEST(SimContentSeeder, SeededMemoryOfEveryDeviceTypeLoadsBackIntoItsMap)
{
    const TSimMemoryBuilder builder(kDataDir);
    for (const std::string& type : TSimProfiles::DeviceTypes()) {
        const auto profile = *TSimProfiles::ForDeviceType(type);
        std::string error;
        // This is the raw memory the simulator would start with, so it must be exactly the
        // profile's memory size.
        auto memory = builder.SeededMemory(profile, error);
        ASSERT_TRUE(memory) << type << ": " << error;
        ASSERT_EQ(memory->size(), profile.MemorySize) << type;

        // A fresh map is seeded on its own to learn which blocks the seeder writes and with what
        // bytes. The comparison below holds only if seeding gives the same bytes each time.
        auto seeded = DeviceMap(type);
        const auto written = TSimContentSeeder::Seed(*seeded);
        if (profile.Family != TSimFamily::Receiver) {
            EXPECT_FALSE(written.empty()) << type << ": a panel always gets some content";
        }

        // The memory is copied into a new simulator, and the panel is read exactly as the settings
        // transfer reads it.
        auto read = ReadOverTheLink(profile, *memory);
        ASSERT_TRUE(read) << type;
        for (const std::string& name : written) {
            // Blocks without read access are not fetched from the device, so their values cannot
            // be compared.
            if (!((*read)[name].Access() & SarvoMap::kAccessRead))
                continue;
            EXPECT_EQ(Bytes((*read)[name]), Bytes((*seeded)[name])) << type << " " << name;
        }
    }
}

// What the pages decode from the seeded blocks is what the seeder meant, on the 16- and
// 48-partition panels and on a classic panel without presence masks.
TEST(SimContentSeeder, SeededNamesCodesKeysAndDevicesDecodeAsWritten)
{
    for (const char* type : {"QVM-D-e", "QVM-D-e-13", "QVM-M-d"}) {
        SCOPED_TRACE(type);
        auto map = SeededMap(type);
        ASSERT_TRUE(map);

        const auto names = Bytes((*map)["partition_name"]);
        // Each partition takes one index byte plus an 8-byte custom name, 9 bytes in all. A
        // 144-byte block therefore means 16 partitions and 432 bytes means 48.
        const size_t partitions = names.size() / 9;
        for (const auto& name : TSimContentSeeder::PartitionNames()) {
            // The seeder numbers partitions from 1, while the index bytes start at 0.
            const size_t p = static_cast<size_t>(name.Partition - 1);
            EXPECT_EQ(names[p], name.NameIndex);
            if (name.NameIndex == TSimContentSeeder::kCustomNameIndex) {
                EXPECT_EQ(CustomName(names, partitions, p), name.Utf8Name);
            }
        }
        EXPECT_EQ(names[5], 0) << "partitions not named keep the factory name";

        const auto codes = Bytes((*map)["arm_codes"]);
        // A 256-byte table uses 8-byte entries: six code bytes and two rights bytes. Other sizes
        // use 12-byte entries with six rights bytes. Rights always start at offset 6 of an entry.
        const size_t codeStride = codes.size() == 256 ? 8 : 12;
        const auto& seededCodes = TSimContentSeeder::Codes();
        for (size_t i = 0; i < seededCodes.size(); ++i) {
            EXPECT_EQ(CodeText(&codes[i * codeStride]), seededCodes[i].Digits);
            EXPECT_EQ(Partitions(&codes[i * codeStride + 6], codeStride - 6), seededCodes[i].Partitions);
        }
        // The entry right after the last seeded code must decode as empty, meaning its first byte
        // is 0xFF or 0.
        EXPECT_EQ(CodeText(&codes[seededCodes.size() * codeStride]), "") << "the next code stays empty";
        EXPECT_EQ(Bytes((*map)["arm_codes_count"]), std::vector<uint8_t>{3});

        const auto keys = Bytes((*map)["tm_keys"]);
        // Keys follow the same rule: a 768-byte table uses 8-byte entries, any other size uses 12.
        const size_t keyStride = keys.size() == 768 ? 8 : 12;
        EXPECT_EQ(KeyText(&keys[0]), "0000178A3C5E");
        EXPECT_EQ(KeyText(&keys[keyStride]), "00001C42B7F0");
        // Only bit 1 is set in the second key's rights mask.
        EXPECT_EQ(Partitions(&keys[keyStride + 6], keyStride - 6), 0b010u);
        // The third key slot keeps the all-0xFF factory value.
        EXPECT_EQ(KeyText(&keys[2 * keyStride]), "FFFFFFFFFFFF");
        EXPECT_EQ(Bytes((*map)["tm_keys_count"]), std::vector<uint8_t>{2});

        // Presence masks: 32 or 96 bits for codes, always 96 for keys; none on classic panels.
        for (const auto& [name, present] : {std::pair{"codes_mask", 0b111}, std::pair{"tm_keys_mask", 0b11}}) {
            // Find returns null for a block the map lacks; classic panels have no mask blocks, so
            // both are skipped there.
            const auto* mask = map->Find(name);
            if (!mask)
                continue;
            std::vector<uint8_t> expected(static_cast<size_t>(mask->Size()), 0);
            expected[0] = static_cast<uint8_t>(present);
            EXPECT_EQ(Bytes(*mask), expected) << name;
        }
        // Among the three types, only the classic QVM-M-d map lacks codes_mask.
        EXPECT_EQ(map->Contains("codes_mask"), std::string(type) != "QVM-M-d");

        // Radio devices are numbered from 5, so device n sits at index n - 5. Its kind is in the
        // low nibble of backup_region4, and its partition is in rpd_assign.
        const auto kinds = Bytes((*map)["backup_region4"]);
        const auto assignment = Bytes((*map)["rpd_assign"]);
        for (const auto& device : TSimContentSeeder::RadioDevices()) {
            EXPECT_EQ(kinds[device.Number - 5] & 0x0F, device.Kind) << device.Number;
            EXPECT_EQ(assignment[device.Number - 5], device.Partition) << device.Number;
        }
    }
}

// A panel in use for a while: the ring is full and has wrapped, its oldest record sits
// at the write pointer, and the count says all 999 slots are in use.
TEST(SimContentSeeder, EventRingIsFullWrappedAndConsistent)
{
    for (const char* type : {"QVM-M-e", "QVM-D-e-13"}) {
        SCOPED_TRACE(type);
        auto map = SeededMap(type);
        ASSERT_TRUE(map);
        const auto profile = *TSimProfiles::ForDeviceType(type);
        // The records depend on the family, which is taken from the descriptor's major number.
        const auto records = TSimContentSeeder::EventRecords(profile.Descriptor.Major);
        const auto ring = Bytes((*map)["eventlog_data"]);
        const auto count = Bytes((*map)["event_count"]);
        const auto vector = Bytes((*map)["event_vector"]);
        ASSERT_EQ(records.size(), 999u);
        // The count and the write pointer are both little-endian 16-bit values.
        EXPECT_EQ(count[0] | count[1] << 8, 999);
        const int pointer = vector[0] | vector[1] << 8;
        EXPECT_EQ(pointer, TSimEventRing::kDefaultPointer);
        for (size_t i = 0; i < records.size(); ++i) {
            // The oldest record sits at the pointer and the rest follow with wrap-around in
            // 16-byte slots. If the pointer were 500, record 499 would land in slot (500 + 499) %
            // 999 = 0.
            const size_t slot = (static_cast<size_t>(pointer) + i) % 999;
            EXPECT_TRUE(std::equal(records[i].begin(), records[i].end(), ring.begin() + static_cast<long>(16 * slot)))
                << "record " << i;
        }
        // Events are in time order: year, month, day, hour, minute as BCD.
        for (size_t i = 1; i < records.size(); ++i) {
            // BCD keeps digits in numeric order, so comparing bytes from year down to minute
            // orders the times. EXPECT_LT also demands that no two records share a minute.
            auto when = [](const TSimEventRing::TRecord& r) {
                return std::vector<uint8_t>{r[15], r[14], r[13], r[12], r[11]};
            };
            EXPECT_LT(when(records[i - 1]), when(records[i])) << "record " << i;
        }
    }
}

// Every event code of the family's records appears in its ring.
TEST(SimContentSeeder, EventRingHoldsEveryCodeOfTheFamily)
{
    for (int family : {1, 2, 3, 5}) {
        SCOPED_TRACE(family);
        std::set<uint16_t> seen;
        for (const auto& record : TSimContentSeeder::EventRecords(family))
            seen.insert(static_cast<uint16_t>(record[0] | record[1] << 8));
        const auto& codes = TSimEventRing::Codes(family);
        // Set equality checks both directions: every code of the family appears, and no code from
        // outside the family does.
        EXPECT_EQ(seen, std::set<uint16_t>(codes.begin(), codes.end()));
    }
}

// Maps without some of the blocks get what fits and nothing else; no look-up throws.
TEST(SimContentSeeder, SkipsBlocksTheMapDoesNotHave)
{
    auto qv = SeededMap("QV-D-e");
    ASSERT_TRUE(qv);
    // This older map names its table "codes". A six-digit code fills all six text bytes, so
    // CodeText reads it without a terminator, and the byte after it must still be 0xFF.
    const auto codes = Bytes((*qv)["codes"]);
    EXPECT_EQ(CodeText(&codes[0]), "1234");
    EXPECT_EQ(CodeText(&codes[12]), "258013");
    EXPECT_EQ(codes[18], 0xFF);
    EXPECT_EQ(Bytes((*qv)["reg_code_count"]), std::vector<uint8_t>{3});

    auto receiver = DeviceMap("QVM-RPU");
    ASSERT_TRUE(receiver);
    // A receiver map has no code, key or name blocks, so the seeder writes only its record block.
    EXPECT_EQ(TSimContentSeeder::Seed(*receiver), std::vector<std::string>{"rpu_backup"}) << "only its records";

    // A map with a code table but none of its companions, and a name block of a size
    // whose layout is unknown.
    auto bare = TSarvoMemoryMap::FromXmlText(
        R"(<map devprefix="T" fwver="3.11.4" size="600" devtype="305">
             <b name="arm_codes" access="rwf"><ClassName>TArmDisarmCodes</ClassName><Address>0</Address>
               <Size>256</Size><FactoryValue type="binary">FFFFFFFFFFFF0000</FactoryValue></b>
             <b name="partition_name" access="rwf"><ClassName>TPartitionNames</ClassName><Address>300</Address>
               <Size>100</Size><FactoryValue type="binary">00</FactoryValue></b>
           </map>)",
        "bare.xml");
    // The code table is written even without a count or mask beside it. The 100-byte name block
    // does not split into 9-byte partition entries and keeps its factory value.
    EXPECT_EQ(TSimContentSeeder::Seed(*bare), std::vector<std::string>{"arm_codes"});
}

TEST(SimMemoryBuilder, ConfigurationFilesLoadOnlyIntoTheDeviceTheyFit)
{
    const TSimMemoryBuilder builder(kDataDir);
    // The target is fixed; each case changes only the device that produced the file.
    const auto device = *TSimProfiles::ForDeviceType("QVM-M-e"); // 1.7.5
    struct Case {
        const char* madeBy;
        bool fits;
    };
    // 1.7.3 is listed as compatible with 1.7.5; the 48-partition 1.9.4 and a system 3
    // panel are not.
    for (const Case c : {Case{"QVM-M-e", true}, Case{"305_e_1_7_3.xml", true}, Case{"QVM-M-e-9", false},
                         Case{"QVM-D-e", false}}) {
        SCOPED_TRACE(c.madeBy);
        const std::string madeBy = c.madeBy;
        // A ".xml" case loads a definition file straight from the data directory with its factory
        // content. Any other case seeds the map of that device type.
        auto source = madeBy.ends_with(".xml") ? std::make_unique<TSarvoMemoryMap>(kDataDir / madeBy)
                                               : SeededMap(madeBy);
        TempFile file("config.rcfg");
        // The file is saved in binary form, which is what MemoryFromFile reads.
        ASSERT_TRUE(source->SaveToFile(file.Path(), SarvoMap::TConfigFileFormat::Binary));
        std::string error;
        const auto memory = builder.MemoryFromFile(device, file.Path(), error);
        EXPECT_EQ(memory.has_value(), c.fits) << error;
        if (!c.fits) {
            // A rejected file must produce an error that names the simulated target type.
            EXPECT_NE(error.find("does not fit the simulated QVM-M-e"), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(memory->size(), device.MemorySize);
        // Accepted memory is checked the same way a real panel is: it is read over the link and
        // compared block by block with the source map.
        auto read = ReadOverTheLink(device, *memory);
        ASSERT_TRUE(read);
        EXPECT_EQ(Bytes((*read)["partition_name"]), Bytes((*source)["partition_name"]));
        EXPECT_EQ(Bytes((*read)["arm_codes"]), Bytes((*source)["arm_codes"]));
    }
    std::string error;
    // A missing file also yields no memory, and the error names the path.
    EXPECT_FALSE(builder.MemoryFromFile(device, kDataDir / "no-such-file.rcfg", error));
    EXPECT_NE(error.find("no-such-file.rcfg"), std::string::npos) << error;
}
