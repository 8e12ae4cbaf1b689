// A configuration kept in memory when a device is connected (a file or a Demo system the
// user did not want replaced by the device's own) goes to that device only when it fits
// it; otherwise the write is refused before anything is sent, and opening the file with
// the device connected converts it into the device's layout or refuses it, as the
// rules of opening a file say.
#include "ShippedDevices.h"

#include "configmodel/SarvoMemoryMap.h"
#include "session/ConfigSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace SarvoMap;
using namespace ShippedDevices;

namespace {
namespace fs = std::filesystem;

// A setting every panel definition has, changed in the file so its arrival shows.
constexpr const char* kPanelSetting = "internal_sound";

// The first block a radio device's configuration write carries.
TConfigBlockBase* WritableSetting(TSarvoMemoryMap& map)
{
    if (TConfigBlockBase* block = map.Find(kPanelSetting))
        return block;
    for (const auto& block : map.Blocks())
        if ((block->Access() & kAccessWrite) && !TSarvoMemoryMap::IsSystemBlock(block->Name()))
            return block.get();
    return nullptr;
}

std::vector<uint8_t> Bytes(const TConfigBlockBase& block)
{
    return {block.CurrentValue().begin(), block.CurrentValue().end()};
}

std::vector<uint8_t> DeviceBytes(TSimDevice& sim, const TConfigBlockBase& block)
{
    const auto& memory = sim.Memory();
    return {memory.begin() + block.Address(), memory.begin() + block.Address() + block.Size()};
}

// A file of `definition` at factory values with one writable setting changed.
fs::path MakeFile(const fs::path& folder, const std::string& definition)
{
    TSarvoMemoryMap map(DataFolder() / definition);
    TConfigBlockBase* setting = WritableSetting(map);
    std::vector<uint8_t> value = Bytes(*setting);
    for (uint8_t& b : value)
        b = static_cast<uint8_t>(b ^ 0x25);
    setting->StoreValue(value);
    const fs::path file = folder / (definition + ".rcfg");
    EXPECT_TRUE(map.SaveToFile(file, TConfigFileFormat::Binary));
    return file;
}

class KeptConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kelmo-kept-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};
} // namespace

TEST_F(KeptConfiguration, GoesOnlyToADeviceItFitsOtherwiseTheFileIsConvertedOrRefused)
{
    struct Case {
        const char* file;
        TShippedDefinition device;
        bool keepable;
        std::optional<TFileTakeOver> openedWithDevice; // nothing: opening is refused
    };
    const TShippedDefinition unlisted{"", "QVM-M-e-9", 1, 9, 5}; // a firmware the catalogue does not list
    const Case cases[] = {
        {"305_e_1_9_4.xml", Definition("305_e_1_9_4.xml"), true, TFileTakeOver::KeptDeviceBlocks},
        {"305_e_1_9_2.xml", Definition("305_e_1_9_4.xml"), true, TFileTakeOver::KeptDeviceBlocks},
        {"305_e_1_7_3.xml", Definition("305_e_1_7_5.xml"), true, TFileTakeOver::KeptDeviceBlocks},
        {"305_d_1_5.xml", Definition("305_d_1_5.xml"), true, TFileTakeOver::KeptDeviceBlocks},
        {"305_e_1_9_4.xml", unlisted, true, TFileTakeOver::Converted},
        {"305_e_1_7_5.xml", Definition("305_e_1_9_4.xml"), false, TFileTakeOver::Converted},
        {"305_e_1_9_4.xml", Definition("305_e_1_7_5.xml"), false, TFileTakeOver::Converted},
        {"305_e_1_6_3.xml", Definition("305_e_1_7_5.xml"), false, TFileTakeOver::Converted},
        {"305_e_1_9_2.xml", Definition("305_e_1_9_4.xml"), true, TFileTakeOver::KeptDeviceBlocks},
        {"305_e_3_13_3.xml", Definition("305_e_1_9_4.xml"), false, TFileTakeOver::Converted},
        {"305_e_1_9_4.xml", Definition("305_d_1_5.xml"), false, TFileTakeOver::Converted},
        {"305_e_3_11_4.xml", Definition("305_d_3_5.xml"), false, TFileTakeOver::Converted},
        {"18_d_10_3.xml", Definition("18_d_10_4.xml"), false, TFileTakeOver::Converted},
        {"18_d_10_4.xml", Definition("305_e_1_9_4.xml"), false, std::nullopt},
        {"305_e_1_9_4.xml", Definition("18_d_10_4.xml"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " kept for a device of " + std::to_string(c.device.Major) + "." +
                     std::to_string(c.device.Minor) + "." + std::to_string(c.device.Build) + " (" + c.device.Family +
                     ")");
        const fs::path file = MakeFile(folder, c.file);
        TSimulatedDevice device(ProfileFor(c.device));
        TConfigSession session(DataFolder());
        ASSERT_TRUE(session.Open(file, TConfigFileFormat::Binary)); // no device yet
        ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));

        EXPECT_EQ(session.KeepForDevice(*device.connection), c.keepable);
        const TConfigBlockBase& setting = *WritableSetting(*session.Map());
        const std::vector<uint8_t> before = DeviceBytes(*device.sim, setting);
        const size_t frames = device.sim->ReceivedFrames().size();
        const TSessionResult written = session.Write(*device.connection);
        if (c.keepable) {
            ASSERT_TRUE(written) << written.Cause;
            EXPECT_EQ(DeviceBytes(*device.sim, setting), Bytes(setting));
            EXPECT_NE(DeviceBytes(*device.sim, setting), before);
        } else {
            EXPECT_FALSE(written);
            EXPECT_TRUE(written.Refused) << written.Cause;
            EXPECT_EQ(device.sim->ReceivedFrames().size(), frames) << "nothing was sent";
            EXPECT_EQ(DeviceBytes(*device.sim, setting), before);
        }

        // The way a file goes into a connected device: read the device, then open the file.
        TConfigSession fitted(DataFolder());
        ASSERT_TRUE(fitted.Read(*device.connection));
        const std::string deviceDefinition = fitted.Map()->DefinitionPath().filename().string();
        const TOpenResult opened = fitted.Open(file, TConfigFileFormat::Binary, device.connection.get());
        if (!c.openedWithDevice) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(fitted.Origin(), TConfigOrigin::Device);
            continue;
        }
        ASSERT_TRUE(opened) << opened.Cause;
        EXPECT_EQ(opened.TakeOver, *c.openedWithDevice);
        if (opened.TakeOver == TFileTakeOver::Converted) {
            EXPECT_EQ(fitted.Map()->DefinitionPath().filename().string(), deviceDefinition) << "the device's layout";
        }
        const TSessionResult convertedWrite = fitted.Write(*device.connection);
        EXPECT_TRUE(convertedWrite) << convertedWrite.Cause;
    }
}

// The receiver slots a panel keeps for itself (which receiver sits in which slot, and its
// protocol) are the panel's, as when a file is opened with the panel connected: keeping
// a file's configuration for the panel does not put the file's slots over them.
TEST_F(KeptConfiguration, LeavesThePanelItsOwnReceiverSlots)
{
    const char* kSlots[] = {"rpu_sys_num_1", "rpu_sys_num_2", "rpu_sys_num_3", "rpu_sys_num_4",
                            "old_new_rpu_1", "old_new_rpu_2", "old_new_rpu_3", "old_new_rpu_4"};
    for (const char* definition : {"305_e_1_9_4.xml", "305_e_3_11_4.xml", "305_d_1_5.xml"}) {
        SCOPED_TRACE(definition);
        const fs::path file = MakeFile(folder, definition);
        TSimulatedDevice device(ProfileFor(Definition(definition)));
        TSarvoMemoryMap layout(DataFolder() / definition);
        uint8_t slot = 1;
        for (const char* name : kSlots) // receivers 2, 3, 4 and 1 in slots 1 to 4, each on its own protocol
            device.sim->Memory()[static_cast<size_t>(layout[name].Address())] = static_cast<uint8_t>(slot++ % 4 + 1);
        std::vector<std::vector<uint8_t>> panelSlots;
        for (const char* name : kSlots)
            panelSlots.push_back(DeviceBytes(*device.sim, layout[name]));

        TConfigSession session(DataFolder());
        ASSERT_TRUE(session.Open(file, TConfigFileFormat::Binary));
        ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
        ASSERT_TRUE(session.KeepForDevice(*device.connection));
        for (size_t i = 0; i < std::size(kSlots); ++i)
            EXPECT_EQ(Bytes((*session.Map())[kSlots[i]]), panelSlots[i]) << kSlots[i] << " shown as the panel has it";
        const TSessionResult written = session.Write(*device.connection);
        ASSERT_TRUE(written) << written.Cause;
        for (size_t i = 0; i < std::size(kSlots); ++i)
            EXPECT_EQ(DeviceBytes(*device.sim, layout[kSlots[i]]), panelSlots[i]) << kSlots[i];
        const TConfigBlockBase& setting = *WritableSetting(*session.Map());
        EXPECT_EQ(DeviceBytes(*device.sim, setting), Bytes(setting)) << "the file's settings were written";
    }
}
