// The configuration step after a panel's firmware update, against a simulated panel
// seeded with realistic content: registrations carried into the new layout, the new
// firmware's factory configuration stamped with the file's descriptor, and what the
// answers leave unwritten.
#include "configmodel/DescriptorRecords.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/FakeClock.h"
#include "ports/SimPort.h"
#include "session/FirmwareConfigurationStep.h"
#include "session/FirmwareUpdate.h"
#include "sim/SimFirmwareBuilder.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

#include <gtest/gtest.h>

using namespace SarvoMap;

namespace {
namespace fs = std::filesystem;

// Both the memory builder and the map catalogue read their definitions from this one folder, so
// the seeded content and the layouts looked up later always come from the same set of definition
// files.
fs::path DataFolder()
{
    return fs::path(KELMO_BIN_DIR) / "drv_base";
}

// A seeded QVM-M-e panel that has just been updated to 1.9.4 on the firmware link.
struct TUpdatedPanel {
    ::testing::AssertionResult Update()
    {
        // The order below matters: the seeded memory must exist before the simulated device is
        // built on it, and `before` is captured before the update so that the configuration step
        // can later be told which layout the registrations were stored in.
        const auto profile = TSimProfiles::ForDeviceType("QVM-M-e");
        std::string error;
        auto memory = TSimMemoryBuilder(DataFolder()).SeededMemory(*profile, error);
        if (!memory)
            return ::testing::AssertionFailure() << error;
        sim = std::make_shared<TSimDevice>(*profile, *memory);
        before = profile->Descriptor;
        connection = std::make_unique<TDeviceConnection>(std::make_unique<TSimPort>(sim), &clock);
        // Both layouts are looked up by descriptor: `oldMap` for the version the panel starts with
        // and `newMap` for `next`; if either is missing, the test stops here instead of failing on
        // a null map.
        oldMap = catalogue.FindMapFile(FromIdentification(before));
        newMap = catalogue.FindMapFile(FromIdentification(next));
        if (!oldMap || !newMap)
            return ::testing::AssertionFailure() << "no definitions for 1.7.5 and 1.9.4";
        // The image is built for `next` with 3000 as the builder's size argument, and only its
        // first 7 bytes are copied into the 9-byte `file`, so the last two bytes of `file` stay
        // zero.
        const auto bytes = TSimFirmwareBuilder::Extended(next, 3000);
        std::copy_n(bytes.begin(), 7, file.begin());
        // Firmware is written on the firmware link, so the connection is opened on that link
        // before the write.
        if (!connection->Connect(SarvoLink::kPanelFirmware))
            return ::testing::AssertionFailure() << "no connect";
        const TSessionResult written = TFirmwareUpdate::Write(*connection, *TFirmwareImage::Parse(bytes, error));
        return written.Ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << written.Cause;
    }
    // Reads the block's bytes straight out of the simulated memory at the block's address and
    // size, not over the link, so it shows exactly what the panel holds; for example, a block at
    // address 0x40 with size 4 yields bytes 0x40 to 0x43.
    std::vector<uint8_t> Memory(const TSarvoMemoryMap& map, const char* block) const
    {
        const TConfigBlockBase& b = map[block];
        return {sim->Memory().begin() + b.Address(), sim->Memory().begin() + b.Address() + b.Size()};
    }

    TFakeClock clock;
    TMapCatalogue catalogue{DataFolder()};
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TDeviceConnection> connection;
    TDeviceDescriptor before;
    // The last three fields are the 1.9.4 version named in the failure message above; the second
    // field packs two characters with 'e' in the low byte, which gives 0x4D65.
    const TDeviceDescriptor next{305, 'e' | ('M' << 8), 1, 9, 4};
    // Carries the first 7 bytes of the firmware file and two zero bytes; the descriptor block is
    // later compared with all 9 bytes.
    std::array<uint8_t, 9> file{};
    std::unique_ptr<TSarvoMemoryMap> oldMap, newMap;
};
} // namespace

TEST(FirmwareConfigurationStep, RegistrationsMoveToTheNewLayoutAndTheFactoryConfigurationIsStamped)
{
    TUpdatedPanel panel;
    ASSERT_TRUE(panel.Update());
    const TSarvoMemoryMap& oldMap = *panel.oldMap;
    const TSarvoMemoryMap& newMap = *panel.newMap;
    // If the backup region sat at the same address in both layouts, the registrations would
    // survive without any carrying, so the test requires the layouts to differ there.
    ASSERT_NE(oldMap["backup_region1"].Address(), newMap["backup_region1"].Address());
    // Every registration block that holds something, as the old layout keeps it.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> registrations;
    // Registrations are captured before `Run`, because the step rewrites memory; only backup
    // blocks that exist in both layouts can be compared afterwards.
    for (const auto& block : oldMap.Blocks()) {
        if ((block->Access() & kAccessBackup) == 0 || !newMap.Contains(block->Name()))
            continue;
        std::vector<uint8_t> bytes = panel.Memory(oldMap, block->Name().c_str());
        // Blocks made only of 0x00 or 0xFF bytes are skipped, because a blank block could match
        // the new layout whether or not anything was carried.
        if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0 && b != 0xFF; }))
            registrations.emplace_back(block->Name(), std::move(bytes));
    }
    ASSERT_FALSE(registrations.empty()) << "the seeded panel has registrations to carry";
    TFirmwareConfigurationAnswers answers;
    answers.WriteConfiguration = true;
    answers.PanelLanguage = 1;
    const TSessionResult result =
        TFirmwareConfigurationStep::Run(*panel.connection, panel.catalogue, panel.before, panel.file, answers);
    ASSERT_TRUE(result.Ok) << result.Cause;
    for (const auto& [name, bytes] : registrations) {
        const std::vector<uint8_t> carried = panel.Memory(newMap, name.c_str());
        // Only the shorter length is compared, so a block that changed size between layouts still
        // passes; for example, a 16-byte old block and a 12-byte new block compare their first 12
        // bytes.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + std::min(bytes.size(), carried.size()), carried.begin()))
            << name;
    }
    // The descriptor block must hold all 9 bytes of `file`, including the two trailing zeros.
    EXPECT_EQ(panel.Memory(newMap, "descriptor"), std::vector<uint8_t>(panel.file.begin(), panel.file.end()));
    // The first byte of `conf_state` must equal the Major of the version the panel had before the
    // update.
    EXPECT_EQ(panel.Memory(newMap, "conf_state")[0], panel.before.Major);
    EXPECT_EQ(panel.Memory(newMap, "language")[0], 1);
    // This checks only that some checksum was written, not its value.
    EXPECT_NE(panel.Memory(newMap, "data_crc"), std::vector<uint8_t>(2, 0));
}

TEST(FirmwareConfigurationStep, NoMeansNothingIsWrittenUnlessTheBoardErrorQuestionWasAsked)
{
    // Two panels go through the same update, so their memories can be compared byte for byte once
    // each has taken its own answers.
    TUpdatedPanel no, boardError;
    ASSERT_TRUE(no.Update());
    ASSERT_TRUE(boardError.Update());
    // The board-error answer is only meaningful when the step asks that question for this pair of
    // versions, so the test asserts that it applies.
    ASSERT_TRUE(TFirmwareConfigurationStep::BoardErrorQuestionApplies(no.before, no.next));
    const TSarvoMemoryMap& newMap = *no.newMap;
    const std::vector<uint8_t> descriptorBefore = no.Memory(newMap, "descriptor");
    // Default-constructed answers mean every answer is no, and the descriptor block must then stay
    // as the update left it.
    ASSERT_TRUE(TFirmwareConfigurationStep::Run(*no.connection, no.catalogue, no.before, no.file, {}).Ok);
    EXPECT_EQ(no.Memory(newMap, "descriptor"), descriptorBefore);

    TFirmwareConfigurationAnswers answers;
    answers.BoardError = true;
    ASSERT_TRUE(TFirmwareConfigurationStep::Run(*boardError.connection, boardError.catalogue, boardError.before,
                                                boardError.file, answers)
                    .Ok);
    // `newMap` comes from the `no` panel, but both panels load the same definitions, so its
    // addresses hold for `boardError` as well.
    EXPECT_EQ(boardError.Memory(newMap, "board_error")[0], 1);
    const TConfigBlockBase& board = newMap["board_error"];
    const size_t from = static_cast<size_t>(board.Address());
    const size_t to = from + static_cast<size_t>(board.Size());
    // Every byte outside `[from, to)` must match the panel that answered no; for example, with
    // `board_error` at 0x100 and size 1, only byte 0x100 may differ.
    for (size_t i = 0; i < no.sim->Memory().size(); ++i) {
        if (i < from || i >= to) {
            ASSERT_EQ(boardError.sim->Memory()[i], no.sim->Memory()[i]) << "only board_error is written; byte " << i;
        }
    }
}
