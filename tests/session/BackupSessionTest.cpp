// The backup session and the copies kept before a firmware update, on the in-process
// simulator: what is read, saved and written back, and where it stops when a device
// keeps no registrations.
#include "configmodel/BackupFileName.h"
#include "link/FakeClock.h"
#include "link/LinkType.h"
#include "ports/SimPort.h"
#include "session/BackupSession.h"
#include "session/DeviceConnection.h"
#include "session/FirmwareSafetyCopy.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

fs::path DataFolder()
{
    // The build-tree data folder feeds both the simulator's seeded memory and the backup sessions.
    return fs::path(KELMO_BIN_DIR) / "drv_base";
}

struct TSimulated {
    explicit TSimulated(const std::string& type)
    {
        const auto profile = TSimProfiles::ForDeviceType(type);
        std::string error;
        auto memory = TSimMemoryBuilder(DataFolder()).SeededMemory(*profile, error);
        sim = std::make_shared<TSimDevice>(*profile, memory.value_or(std::vector<uint8_t>{}));
        connection = std::make_unique<TDeviceConnection>(std::make_unique<TSimPort>(sim), &clock);
    }
    std::vector<uint8_t> Bytes(size_t start, size_t size) const
    {
        return {sim->Memory().begin() + static_cast<std::ptrdiff_t>(start),
                sim->Memory().begin() + static_cast<std::ptrdiff_t>(start + size)};
    }
    void Fill(size_t start, size_t size, uint8_t seed)
    {
        // Writes i * 5 + seed, wrapping at 256, so different seeds give different patterns; seed 9
        // gives 9, 14, 19 and so on.
        for (size_t i = 0; i < size; ++i)
            sim->Memory()[start + i] = static_cast<uint8_t>(i * 5 + seed);
    }

    // The clock is declared first, so it is built before the connection that holds its address and
    // destroyed after it.
    TFakeClock clock;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TDeviceConnection> connection;
};

class BackupSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id so concurrent runs do not collide. Leftovers from
        // an earlier run are removed first.
        dir = fs::temp_directory_path() / ("kelmo-backup-session-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The state depends on the device and the kind asked for, and a register map exists only when the
// state is Ready. Finish must close the connection in every case, including the ones without
// registrations.
TEST_F(BackupSessionTest, PreparationTellsWhatTheDeviceKeeps)
{
    struct TCase {
        const char* Device;
        TBackupDeviceKind Kind;
        TBackupPreparation State;
    };
    const TCase cases[] = {
        {"QVM-M-e", TBackupDeviceKind::Panel, TBackupPreparation::Ready},
        {"QVM-D-d", TBackupDeviceKind::Panel, TBackupPreparation::Ready},
        {"QV-D-e", TBackupDeviceKind::Panel, TBackupPreparation::NoRegistrations},
        {"QVM-RPU-VELD", TBackupDeviceKind::Receiver, TBackupPreparation::NoRegistrations},
        {"QVM-RTR", TBackupDeviceKind::Receiver, TBackupPreparation::Ready},
        {"QVM-D-e-13", TBackupDeviceKind::RppModule, TBackupPreparation::Ready},
    };
    for (const TCase& c : cases) {
        TSimulated device(c.Device);
        TBackupSession session(*device.connection, DataFolder());
        const TBackupPrepareResult prepared = session.Prepare(c.Kind, true);
        EXPECT_EQ(prepared.State, c.State) << c.Device << ": " << prepared.Cause;
        EXPECT_EQ(session.Map() != nullptr, c.State == TBackupPreparation::Ready) << c.Device;
        session.Finish();
        EXPECT_FALSE(device.connection->IsConnected()) << c.Device;
    }
    // The module connect waits for the bridge on the device's clock, not in real time.
    TSimulated module("QVM-M-e");
    TBackupSession session(*module.connection, DataFolder());
    ASSERT_EQ(session.Prepare(TBackupDeviceKind::RppModule, true).State, TBackupPreparation::Ready);
    EXPECT_EQ(module.connection->Device().LinkType(), SarvoLink::kShortDevice);
    // Preparing the module switches the panel to the short device link and waits at least 200 ms
    // on the fake clock.
    EXPECT_GE(module.clock.TotalSleptMs(), 200u);
}

TEST_F(BackupSessionTest, WithoutTheModuleDefinitionThereIsNoMap)
{
    // The empty data folder has no rpp.xml, so no module map can be built and the cause names that
    // file.
    fs::create_directories(dir / "data");
    TSimulated device("QVM-M-e");
    TBackupSession session(*device.connection, dir / "data");
    const TBackupPrepareResult prepared = session.Prepare(TBackupDeviceKind::RppModule, true);
    EXPECT_EQ(prepared.State, TBackupPreparation::NoRegistrations);
    EXPECT_NE(prepared.Cause.find("rpp.xml"), std::string::npos) << prepared.Cause;
}

TEST_F(BackupSessionTest, AFailedReadSavesNothing)
{
    TSimulated device("QVM-M-e");
    TBackupSession session(*device.connection, DataFolder());
    // Dropped replies during the read end in ReadFailed with message 300. The fault plan is
    // cleared before saving, so Save is refused for the failed read alone and writes no file.
    device.sim->SetFaultPlan({TSimFaultKind::DropReply, 3, 0, 0});
    const TBackupPrepareResult prepared = session.Prepare(TBackupDeviceKind::Panel, true);
    device.sim->SetFaultPlan({});
    ASSERT_EQ(prepared.State, TBackupPreparation::ReadFailed) << prepared.Cause;
    EXPECT_EQ(prepared.Message, 300);
    const TSessionResult saved = session.Save(dir / "x.rrg", true);
    EXPECT_FALSE(saved.Ok);
    EXPECT_FALSE(fs::exists(dir / "x.rrg"));
}

TEST_F(BackupSessionTest, SafetyCopiesBringBackSettingsAndRegistrations)
{
    TSimulated device("QVM-M-e");
    device.Fill(404, 200, 9);
    const std::vector<uint8_t> registrations = device.Bytes(404, 200);
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelFirmware));
    TFirmwareSafetyCopies copies;
    const TSessionResult saved =
        TFirmwareSafetyCopy::Save(*device.connection, DataFolder(), dir / "reg", {3, 4, 2026, 5, 6, 7}, copies);
    ASSERT_TRUE(saved.Ok) << saved.Cause;
    EXPECT_EQ(copies.Configuration, dir / "reg" / "QVM_M_e_03042026_050607.rcfg");
    EXPECT_EQ(copies.Registrations, dir / "reg" / "QVM_M_e_03042026_050607.rrg");
    EXPECT_TRUE(fs::exists(copies.Configuration));
    EXPECT_TRUE(fs::exists(copies.Registrations));
    // The device is back on the link it was on, ready for the firmware.
    EXPECT_TRUE(device.connection->IsConnected());
    EXPECT_EQ(device.connection->Device().LinkType(), SarvoLink::kPanelFirmware);

    const std::vector<uint8_t> settingsBefore = device.Bytes(0, 400);
    // Both areas are overwritten after the copies are saved, so only a real restore brings back
    // the registrations at 404 to 603 and the settings at 100 to 149. The connection is closed
    // once the restore is done.
    device.Fill(404, 200, 77);
    device.Fill(100, 50, 13);
    const TSessionResult restored = TFirmwareSafetyCopy::Restore(*device.connection, DataFolder(), copies);
    ASSERT_TRUE(restored.Ok) << restored.Cause;
    EXPECT_EQ(device.Bytes(404, 200), registrations);
    EXPECT_EQ(device.Bytes(100, 50), std::vector<uint8_t>(settingsBefore.begin() + 100, settingsBefore.begin() + 150));
    EXPECT_FALSE(device.connection->IsConnected());
}

} // namespace
