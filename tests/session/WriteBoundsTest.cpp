// What a configuration write may change in a device: exactly the bytes of the blocks its
// definition marks writable, whatever the configuration in memory holds elsewhere and
// whichever way it came in (read from the device, or opened from a file in any format).
// The device keeps its firmware state and version, its configuration state and its
// event-log counters, and a range that ends inside a memory page leaves the rest of
// that page as it was.
#include "ShippedDevices.h"

#include "configmodel/SarvoMemoryMap.h"
#include "session/ConfigSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>
#include <unistd.h>

using namespace SarvoMap;
using namespace ShippedDevices;

namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const TConfigBlockBase& block)
{
    return {block.CurrentValue().begin(), block.CurrentValue().end()};
}

// Every block but the descriptor (which says what device the configuration is for) gets
// the complement of the value read from the device: each byte a write must leave alone
// is one that it would visibly change, and each byte it must write visibly changes.
void ComplementEveryBlock(TSarvoMemoryMap& map)
{
    for (const auto& block : map.Blocks()) {
        if (block->Name() == "descriptor")
            continue;
        std::vector<uint8_t> value = Bytes(*block);
        for (uint8_t& b : value)
            b = static_cast<uint8_t>(~b);
        block->StoreValue(value);
    }
}

// The device's memory as it must be after writing `map`: the values of the blocks with
// an `access` bit (writable, or the registration backup) in their places (the shipped
// definitions have no overlapping blocks), all else as before.
std::vector<uint8_t> ExpectedAfterWrite(std::vector<uint8_t> memory, const TSarvoMemoryMap& map,
                                        uint32_t access = kAccessWrite)
{
    for (const auto& block : map.Blocks())
        if (block->Access() & access) {
            const auto value = block->CurrentValue();
            std::copy(value.begin(), value.end(), memory.begin() + block->Address());
        }
    return memory;
}

std::string BlockAt(const TSarvoMemoryMap& map, size_t address)
{
    for (const auto& block : map.Blocks())
        if (address >= static_cast<size_t>(block->Address()) &&
            address < static_cast<size_t>(block->Address() + block->Size()))
            return block->Name() + " (access " + std::to_string(block->Access()) + ")";
    return "no block";
}

// The first differing addresses with the block that covers each, or an empty text.
std::string Differences(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual,
                        const TSarvoMemoryMap& map)
{
    if (expected.size() != actual.size())
        return "memory size " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
    std::ostringstream text;
    int shown = 0;
    for (size_t i = 0; i < expected.size() && shown < 8; ++i)
        if (expected[i] != actual[i]) {
            text << "\n  address " << i << " (" << BlockAt(map, i) << "): " << int(actual[i]) << ", expected "
                 << int(expected[i]);
            ++shown;
        }
    return text.str();
}

// Where a configuration comes from before it is written.
enum class TSource { Map, BinaryFile, TextFile, XmlFile };

const char* SourceName(TSource source)
{
    switch (source) {
    case TSource::Map: return "read and edited";
    case TSource::BinaryFile: return "binary file";
    case TSource::TextFile: return "text file";
    case TSource::XmlFile: return "XML file";
    }
    return "?";
}

// Brings the configuration to be written into `session`: the device's own with every
// block changed, or that same configuration saved and opened again with the device connected.
void PrepareConfiguration(TSource source, TConfigSession& session, TDeviceConnection& connection,
                          const fs::path& folder)
{
    ASSERT_TRUE(session.Read(connection));
    ComplementEveryBlock(*session.Map());
    if (source == TSource::Map)
        return;
    const TConfigFileFormat format = source == TSource::BinaryFile ? TConfigFileFormat::Binary
                                     : source == TSource::TextFile ? TConfigFileFormat::Text
                                                                   : TConfigFileFormat::Third;
    const fs::path file = folder / (source == TSource::BinaryFile ? "c.rcfg"
                                    : source == TSource::TextFile ? "c.tcfg"
                                                                  : "c.xcfg");
    const TSessionResult saved = session.Save(file, format);
    ASSERT_TRUE(saved) << saved.Cause;
    ASSERT_TRUE(session.Read(connection)); // the device's own configuration again
    const TOpenResult opened = session.Open(file, format, &connection);
    ASSERT_TRUE(opened) << opened.Cause;
    ASSERT_EQ(opened.TakeOver, TFileTakeOver::KeptDeviceBlocks);
}

class WriteBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kelmo-writebounds-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};
} // namespace

TEST_F(WriteBounds, EveryShippedDefinitionWritesItsWritableBlocksAndNothingElse)
{
    for (const TShippedDefinition& definition : kDefinitions) {
        for (TSource source : {TSource::Map, TSource::BinaryFile, TSource::TextFile, TSource::XmlFile}) {
            // A radio device's text file cannot say what device it is for: saving one is refused.
            if (source == TSource::TextFile && std::string_view(definition.File).starts_with("18_"))
                continue;
            SCOPED_TRACE(std::string(definition.File) + ", " + SourceName(source));
            TSimulatedDevice device(ProfileFor(definition));
            ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
            TConfigSession session(DataFolder());
            PrepareConfiguration(source, session, *device.connection, folder);
            if (HasFatalFailure())
                return;
            ASSERT_EQ(session.Map()->DefinitionPath().filename(), definition.File);

            const std::vector<uint8_t> before = device.sim->Memory();
            const std::vector<uint8_t> expected = ExpectedAfterWrite(before, *session.Map());
            ASSERT_NE(expected, before) << "the configuration differs from the device's";
            const TSessionResult written = session.Write(*device.connection);
            ASSERT_TRUE(written) << written.Cause;
            const std::string differences = Differences(expected, device.sim->Memory(), *session.Map());
            EXPECT_TRUE(differences.empty()) << differences;
        }
    }
}

// The registration backup (written when transmitters are removed, and by the backups)
// moves its own blocks and nothing else.
TEST_F(WriteBounds, EveryShippedDefinitionWritesItsBackupBlocksAndNothingElse)
{
    for (const TShippedDefinition& definition : kDefinitions) {
        SCOPED_TRACE(definition.File);
        TSimulatedDevice device(ProfileFor(definition));
        ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
        TConfigSession session(DataFolder());
        ASSERT_TRUE(session.Read(*device.connection));
        TSarvoMemoryMap& map = *session.Map();
        if (std::none_of(map.Blocks().begin(), map.Blocks().end(),
                         [](const auto& block) { return (block->Access() & kAccessBackup) != 0; }))
            continue; // the QV panels keep no registrations
        TSarvoMemoryMapImage& image = map.BuildImage();
        ASSERT_TRUE(image.ReadBackupFromDevice(device.connection->Device()));
        ASSERT_TRUE(map.LoadFromImage(image));
        ComplementEveryBlock(map);

        const std::vector<uint8_t> before = device.sim->Memory();
        const std::vector<uint8_t> expected = ExpectedAfterWrite(before, map, kAccessBackup);
        ASSERT_NE(expected, before);
        ASSERT_TRUE(map.BuildImage().WriteBackupToDevice(device.connection->Device()));
        const std::string differences = Differences(expected, device.sim->Memory(), map);
        EXPECT_TRUE(differences.empty()) << differences;
    }
}

// A definition added to the data folder is added to the table above.
TEST(WriteBoundsTable, ListsEveryShippedDefinition)
{
    std::set<std::string> listed{kWithoutSettings};
    for (const TShippedDefinition& definition : kDefinitions)
        listed.insert(definition.File);
    for (const auto& entry : fs::directory_iterator(DataFolder())) {
        const std::string name = entry.path().filename().string();
        const bool definition = name.ends_with(".xml") && (name.starts_with("305_") || name.starts_with("18_"));
        if (definition) {
            EXPECT_TRUE(listed.count(name)) << name;
        }
    }
}
