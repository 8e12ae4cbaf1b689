// The application layer against the simulator: connecting, removal, and the configuration
// session's read, write, open and save with their failures.
#include "tests/support/SimProcess.h"

#include "configmodel/CodeRecords.h"
#include "configmodel/PartitionRecords.h"
#include "configmodel/PlainValueRecords.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/FakeClock.h"
#include "ports/PortSelection.h"
#include "ports/SimPort.h"
#include "session/ConfigSession.h"
#include "session/DefinitionLookup.h"
#include "session/DeviceConnection.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

using namespace SarvoMap;

namespace {
namespace fs = std::filesystem;

fs::path DataFolder()
{
    return fs::path(KELMO_BIN_DIR) / "drv_base";
}

// A simulated device with realistic content and a connection to it on a fake clock.
struct TSimulated {
    // If seeding fails, the device falls back to empty memory, so construction never fails; tests
    // that need content then fail at their own checks.
    explicit TSimulated(const std::string& type)
    {
        const auto profile = TSimProfiles::ForDeviceType(type);
        std::string error;
        auto memory = TSimMemoryBuilder(DataFolder()).SeededMemory(*profile, error);
        sim = std::make_shared<TSimDevice>(*profile, memory.value_or(std::vector<uint8_t>{}));
        connection = std::make_unique<TDeviceConnection>(std::make_unique<TSimPort>(sim), &clock);
        connection->SetRemovalHandler([this]() { ++removals; });
    }
    // Frames the simulator received are frames the connection sent, so a test can check that
    // nothing went out.
    uint64_t FramesSent() const { return sim->FramesReceived(); }

    TFakeClock clock;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TDeviceConnection> connection;
    int removals = 0;
};

// Every block's value and Modified flag.
using TSnapshot = std::vector<std::pair<std::vector<uint8_t>, bool>>;
// Entries follow the order of `Blocks()`, so two snapshots of the same map compare block by block,
// and a changed `Modified` flag alone makes them differ.
TSnapshot Snapshot(const TSarvoMemoryMap& map)
{
    TSnapshot snapshot;
    for (const auto& block : map.Blocks())
        snapshot.emplace_back(std::vector<uint8_t>(block->CurrentValue().begin(), block->CurrentValue().end()),
                              block->Modified);
    return snapshot;
}

// Changes one writable setting the way a page stores it; returns the block.
TConfigBlockBase& EditSetting(TSarvoMemoryMap& map)
{
    // XOR with 0x5A always changes the first byte; for example, 0x41 becomes 0x1B. The tests rely
    // on `StoreValue` marking the session modified, which the write test asserts.
    TConfigBlockBase& block = map["partition_name"];
    std::vector<uint8_t> value(block.CurrentValue().begin(), block.CurrentValue().end());
    value[0] = static_cast<uint8_t>(value[0] ^ 0x5A);
    block.StoreValue(value);
    return block;
}

// Binds touch-memory key 3 (code bytes 0xA0..0xA5) to radio transmitter 1.
void BindKeyToTransmitter(TSarvoMemoryMap& map)
{
    // Index 2 is key 3; its six code bytes are stored from 0xA0 upward, and the unbound-key text
    // later lists them from the highest byte down, as A5A4A3A2A1A0.
    auto& keys = map.Block<TTouchMemoryKeys48>("tm_keys").Value;
    for (std::size_t b = 0; b < 6; ++b)
        keys.Key(2)[b] = static_cast<uint8_t>(0xA0 + b);
    map.Block<TKeyMask>("tm_keys_mask").Value.Set(2, true);
    // The first entry of `rpd_tm_num` is set to 3, which the open test expects to find reset to 0.
    map.Block<TRPDIAssignment>("rpd_tm_num").Value.SetU8(0, 3);
}

class ConfigSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test runs from sharing or deleting each other's folder.
        dir = fs::temp_directory_path() / ("kelmo-session-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    TConfigSession session{DataFolder()};
};
} // namespace

TEST(DeviceConnection, IdentifiesTheDeviceOrSaysWhyNot)
{
    struct Case {
        const char* type;
        const char* firmwarePrefix;
    };
    // `rfind(prefix, 0) == 0` is a starts-with check on the firmware text, so only the version
    // prefix is fixed for each type.
    for (const Case c : {Case{"QVM-D-e-13", "ev3.13."}, Case{"QVM-RPU-NEW", "dv10.4"}, Case{"QV-D-d", "dv5."}}) {
        TSimulated device(c.type);
        const TSessionResult result = device.connection->Connect(SarvoLink::kPanelConfig);
        ASSERT_TRUE(result) << c.type << ": " << result.Cause;
        EXPECT_EQ(device.connection->DeviceType(), c.type);
        EXPECT_EQ(device.connection->FirmwareVersionText().rfind(c.firmwarePrefix, 0), 0u) << c.type;
    }
    TSimulated unplugged("QVM-D-e");
    // Unplugging before `Connect` leaves nothing to find, which gives message 13 and a fixed
    // cause.
    unplugged.sim->Unplug();
    const TSessionResult none = unplugged.connection->Connect(SarvoLink::kPanelConfig);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Message, 13);
    EXPECT_EQ(none.Cause, "no device found");
}

TEST(DeviceConnection, ModulePathTriesTheModuleWhateverTheBridgeExchangeReturned)
{
    TSimulated device("QVM-D-e");
    const TSessionResult result = device.connection->ConnectModule(0);
    EXPECT_TRUE(result) << result.Cause;
    EXPECT_EQ(device.connection->Device().LinkType(), SarvoLink::kModule);

    TSimulated silent("QVM-D-e");
    // The fault plan drops the reply to the bridge exchange, and the module connect must still be
    // sent after it.
    silent.sim->SetFaultPlan({TSimFaultKind::DropReply, 1, 1, 0}); // the bridge exchange gets no answer
    const TSessionResult unanswered = silent.connection->ConnectModule(0);
    // More bytes than one bridge frame means a frame after the bridge exchange went out.
    constexpr uint64_t kBridgeFrameBytes = 8;
    EXPECT_GT(silent.sim->BytesReceived(), kBridgeFrameBytes) << "the module connect was still sent";
    EXPECT_NE(unanswered.Cause.find("the module does not answer"), std::string::npos) << unanswered.Cause;
}

TEST(DeviceConnection, RemovalInsideAnExchangeIsDeliveredOnceWhenTheExchangeEnds)
{
    TSimulated device("QVM-D-e");
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    {
        // While the exchange object lives, the removal is held back; its destructor delivers it.
        TDeviceConnection::TExchange exchange(*device.connection);
        device.sim->Unplug();
        EXPECT_EQ(device.removals, 0) << "held while the exchange runs";
    }
    EXPECT_EQ(device.removals, 1);
    EXPECT_TRUE(device.connection->Removed());
    EXPECT_FALSE(device.connection->IsConnected());
    // Polling and disconnecting after the delivered removal must not report it a second time.
    device.connection->PollEvents();
    device.connection->Disconnect();
    EXPECT_EQ(device.removals, 1);
}

TEST(DeviceConnection, UnplugAfterDisconnectIsNotReported)
{
    TSimulated device("QVM-D-e");
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    // After `Disconnect`, the connection no longer watches the device, so a later unplug is not
    // reported.
    device.connection->Disconnect();
    device.sim->Unplug();
    EXPECT_EQ(device.removals, 0);
}

TEST(DeviceConnection, UnplugMidReadFiresRemovalOnceOnSimAndUnixPorts)
{
    const fs::path socket = fs::temp_directory_path() / ("kelmo-session-" + std::to_string(::getpid()) + ".sock");
    // Both the separate simulator process and the in-process simulator are given the same value,
    // 60, so the two ports fail at the same point of the read.
    TSimProcess process("QVM-D-e", socket, {"--unplug-after", "60"});
    ASSERT_TRUE(process.Running());
    TPortOptions options;
    options.DataFolder = DataFolder().string();
    std::string error;
    auto simPort = TPortSelection::Create("sim:QVM-D-e", options, error);
    ASSERT_NE(simPort, nullptr) << error;
    dynamic_cast<TSimPort&>(*simPort).Device().SetFaultPlan({TSimFaultKind::Unplug, 1, 0, 60});
    auto unixPort = TPortSelection::Create("unix:" + socket.string(), options, error);
    ASSERT_NE(unixPort, nullptr) << error;

    // The loop takes pointers to the two port owners and moves each one into its own connection,
    // so each port is used only once.
    for (auto* port : {&simPort, &unixPort}) {
        TFakeClock clock;
        TDeviceConnection connection(std::move(*port), &clock);
        int removals = 0;
        bool connectedInHandler = true;
        // The handler records the connection state at the moment it runs, to show that the
        // connection was released first.
        connection.SetRemovalHandler([&]() {
            ++removals;
            connectedInHandler = connection.IsConnected();
        });
        ASSERT_TRUE(connection.Connect(SarvoLink::kPanelConfig));
        TConfigSession session(DataFolder());
        const TSessionResult read = session.Read(connection);
        EXPECT_FALSE(read);
        EXPECT_NE(read.Cause.find("no valid reply"), std::string::npos) << read.Cause;
        // Polling and disconnecting before counting checks that the removal is not delivered
        // again.
        connection.PollEvents();
        connection.Disconnect();
        EXPECT_EQ(removals, 1);
        EXPECT_FALSE(connectedInHandler) << "released before the handler runs";
        // A read that fails with no earlier map leaves the session with no map at all.
        EXPECT_EQ(session.Map(), nullptr);
    }
}

TEST_F(ConfigSessionTest, ReadFailingPartWayKeepsThePreviousMapAndItsModifiedFlags)
{
    const TSimFaultPlan faults[] = {{TSimFaultKind::DropReply, 20, 1, 0},
                                    {TSimFaultKind::CorruptCrc, 12, 1, 0},
                                    {TSimFaultKind::Unplug, 1, 0, 400}};
    for (const TSimFaultPlan& fault : faults) {
        SCOPED_TRACE(TSimFaultPlan::KindName(fault.Kind));
        TSimulated device("QVM-D-e-13");
        ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
        ASSERT_TRUE(session.Read(*device.connection));
        // Only the pointer is kept, to check later that the failed read did not replace the map
        // object.
        const TSarvoMemoryMap* before = session.Map();
        EditSetting(*session.Map());
        const TSnapshot snapshot = Snapshot(*session.Map());

        device.sim->SetFaultPlan(fault);
        // Packets carry no checksum: a reply whose checksum fails in the middle of a read
        // is the set-up of a later range, so that read goes range by range (in windows
        // this panel's memory is one read).
        session.SetExactRanges(fault.Kind == TSimFaultKind::CorruptCrc);
        const TSessionResult read = session.Read(*device.connection);
        EXPECT_FALSE(read);
        // Each of the three faults must end in the same message code and leave the map, its flags
        // and the origin as they were.
        EXPECT_EQ(read.Message, 32);
        EXPECT_FALSE(read.Cause.empty());
        EXPECT_EQ(session.Map(), before);
        EXPECT_EQ(Snapshot(*session.Map()), snapshot);
        EXPECT_TRUE(session.IsModified());
        EXPECT_EQ(session.Origin(), TConfigOrigin::Device);
    }
}

TEST_F(ConfigSessionTest, WriteAndSaveClearModified)
{
    TSimulated device("QVM-D-e-13");
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    ASSERT_TRUE(session.Read(*device.connection));
    EXPECT_FALSE(session.IsModified());

    const TConfigBlockBase& edited = EditSetting(*session.Map());
    ASSERT_TRUE(session.IsModified());
    const TSessionResult written = session.Write(*device.connection);
    ASSERT_TRUE(written) << written.Cause;
    // A successful write returns message code 28 and clears `Modified`.
    EXPECT_EQ(written.Message, 28);
    EXPECT_FALSE(session.IsModified());
    // `EditSetting` changed only the first byte, so the device byte at the block's address shows
    // whether the write arrived.
    EXPECT_EQ(device.sim->Memory()[static_cast<size_t>(edited.Address())], edited.CurrentValue()[0]);

    // The edit is made again so that `Save` has something to clear.
    EditSetting(*session.Map());
    const TSessionResult saved = session.Save(dir / "saved.rcfg", TConfigFileFormat::Binary);
    ASSERT_TRUE(saved) << saved.Cause;
    EXPECT_FALSE(session.IsModified());
    EXPECT_TRUE(fs::exists(dir / "saved.rcfg"));
}

TEST_F(ConfigSessionTest, FailedWriteOrSaveKeepsTheChangesMarked)
{
    TSimulated device("QVM-D-e-13");
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    ASSERT_TRUE(session.Read(*device.connection));
    EditSetting(*session.Map());
    const TSnapshot snapshot = Snapshot(*session.Map());

    device.sim->SetFaultPlan({TSimFaultKind::DropReply, 5, 1, 0});
    const TSessionResult written = session.Write(*device.connection);
    EXPECT_FALSE(written);
    // A reply lost during the write is a failure after sending, not a refusal, and the edits stay
    // marked.
    EXPECT_FALSE(written.Refused);
    EXPECT_EQ(Snapshot(*session.Map()), snapshot);

    // Saving into a folder that does not exist must fail without touching the map or its flags.
    const TSessionResult saved = session.Save(dir / "no-such-folder" / "x.rcfg", TConfigFileFormat::Binary);
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.Cause.find("cannot save"), std::string::npos) << saved.Cause;
    EXPECT_EQ(Snapshot(*session.Map()), snapshot);
}

TEST_F(ConfigSessionTest, WriteIsRefusedBeforeSendingWithoutAGoodReadOrForAMapThatDoesNotFit)
{
    struct Case {
        const char* name;
        std::function<void(TConfigSession&, TSimulated&)> prepare;
        const char* cause;
    };
    const Case cases[] = {
        {"never read", [](TConfigSession& s, TSimulated&) { s.LoadDemo(1); }, "have not been read"},
        {"read failed",
         [](TConfigSession& s, TSimulated& d) {
             ASSERT_TRUE(s.Read(*d.connection));
             d.sim->SetFaultPlan({TSimFaultKind::DropReply, 10, 1, 0});
             ASSERT_FALSE(s.Read(*d.connection));
             // The fault plan is cleared, so the refusal must come from the recorded failed read,
             // not from a live fault.
             d.sim->SetFaultPlan({});
         },
         "last read from the device failed"},
        {"read on an earlier connection",
         [](TConfigSession& s, TSimulated& d) {
             ASSERT_TRUE(s.Read(*d.connection));
             // Connecting again makes the earlier read belong to a previous connection, which
             // counts as not read.
             ASSERT_TRUE(d.connection->Connect(SarvoLink::kPanelConfig));
         },
         "have not been read"},
        {"another system's map",
         [](TConfigSession& s, TSimulated& d) {
             ASSERT_TRUE(s.Read(*d.connection));
             // A demo of another system replaces the map the device was read into.
             ASSERT_TRUE(s.LoadDemo(0));
         },
         "does not fit the device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TConfigSession session(DataFolder());
        TSimulated device("QVM-D-e-13");
        ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
        c.prepare(session, device);
        // Frames are counted after `prepare`, so the reads done in the cases are not counted
        // against `Write`.
        const uint64_t frames = device.FramesSent();
        const TSessionResult written = session.Write(*device.connection);
        EXPECT_FALSE(written);
        EXPECT_TRUE(written.Refused);
        EXPECT_NE(written.Cause.find(c.cause), std::string::npos) << written.Cause;
        EXPECT_EQ(device.FramesSent(), frames) << "nothing was sent";
    }
}

TEST_F(ConfigSessionTest, OpeningAFileUnbindsTransmitterKeysWithOrWithoutADevice)
{
    TSimulated device("QVM-D-e-13");
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    ASSERT_TRUE(session.Read(*device.connection));
    BindKeyToTransmitter(*session.Map());
    ASSERT_TRUE(session.Save(dir / "keys.rcfg", TConfigFileFormat::Binary));

    for (TDeviceConnection* connection : {static_cast<TDeviceConnection*>(nullptr), device.connection.get()}) {
        SCOPED_TRACE(connection ? "device connected" : "no device");
        TConfigSession opening(DataFolder());
        // With a device connected, the session reads it before opening the file, which is how a
        // file goes into a connected device.
        if (connection)
            ASSERT_TRUE(opening.Read(*connection));
        const TOpenResult opened = opening.Open(dir / "keys.rcfg", TConfigFileFormat::Binary, connection);
        ASSERT_TRUE(opened) << opened.Cause;
        EXPECT_EQ(opened.TakeOver, connection ? TFileTakeOver::KeptDeviceBlocks : TFileTakeOver::Replaced);
        // Opening unbinds key 3 and reports its code bytes from the highest down; the matching
        // assignment is reset to 0.
        EXPECT_EQ(opened.UnboundKeys, "3: A5A4A3A2A1A0\n");
        EXPECT_EQ(opening.Map()->Block<TRPDIAssignment>("rpd_tm_num").Value.U8(0), 0);
        EXPECT_EQ(opening.Origin(), TConfigOrigin::File);
        // The opened file counts as unsaved changes, whether or not a device is connected.
        EXPECT_TRUE(opening.IsModified());
    }
}

TEST_F(ConfigSessionTest, FailedOpenLeavesTheConfigurationAsItWas)
{
    TSimulated device("QVM-D-e-13");
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    ASSERT_TRUE(session.Read(*device.connection));
    EditSetting(*session.Map());
    const TSnapshot snapshot = Snapshot(*session.Map());
    const TSarvoMemoryMap* before = session.Map();

    TConfigSession receiver(DataFolder());
    // A receiver demo saved to a file gives a valid file of another device kind; a missing file
    // and a 3-byte file cover the other failures.
    ASSERT_TRUE(receiver.LoadDemo(3));
    ASSERT_TRUE(receiver.Save(dir / "receiver.rcfg", TConfigFileFormat::Binary));
    std::ofstream(dir / "short.rcfg") << "abc";
    for (const char* file : {"missing.rcfg", "short.rcfg", "receiver.rcfg"}) {
        SCOPED_TRACE(file);
        const TOpenResult opened = session.Open(dir / file, TConfigFileFormat::Binary, device.connection.get());
        EXPECT_FALSE(opened);
        EXPECT_FALSE(opened.Cause.empty());
        // Each failed open must keep the same map object, its values and flags, and the device
        // origin.
        EXPECT_EQ(session.Map(), before);
        EXPECT_EQ(Snapshot(*session.Map()), snapshot);
        EXPECT_EQ(session.Origin(), TConfigOrigin::Device);
    }
}

TEST_F(ConfigSessionTest, FileOfAnotherFirmwareIsConvertedIntoTheDevicesConfiguration)
{
    TConfigSession older(DataFolder());
    ASSERT_TRUE(older.LoadDemo(1)); // the newest system 3 definition
    TSimulated device("QVM-D-e");   // an older system 3 panel: another firmware
    ASSERT_TRUE(device.connection->Connect(SarvoLink::kPanelConfig));
    ASSERT_TRUE(session.Read(*device.connection));
    // The session reads the device before the file is saved, so the definition it reports is the
    // device's own.
    ASSERT_TRUE(older.Save(dir / "newer.rcfg", TConfigFileFormat::Binary));
    const std::string definition = session.Map()->DefinitionPath().filename().string();

    const TOpenResult opened = session.Open(dir / "newer.rcfg", TConfigFileFormat::Binary, device.connection.get());
    ASSERT_TRUE(opened) << opened.Cause;
    EXPECT_EQ(opened.TakeOver, TFileTakeOver::Converted);
    // Conversion must carry some share of the file into the device's layout, and the converted map
    // must then be writable.
    EXPECT_GT(opened.CarriedPercent, 0);
    EXPECT_EQ(session.Map()->DefinitionPath().filename().string(), definition) << "the device's layout stays";
    EXPECT_TRUE(session.Write(*device.connection));
}

TEST(DefinitionLookup, DeviceTypeFindsItsNewestDefinitionFromTheCatalogueNames)
{
    const TMapCatalogue catalogue(DataFolder());
    struct Case {
        const char* target;
        const char* file;
    };
    // A type name selects its newest definition (QVM-M-e gives 1.7.5 and QVM-M-e-9 gives 1.9.4),
    // and a definition name works with or without `.xml`.
    for (const Case c : {Case{"QVM-M-e", "305_e_1_7_5.xml"}, Case{"QVM-M-e-9", "305_e_1_9_4.xml"},
                         Case{"305_e_1_6_3", "305_e_1_6_3.xml"}, Case{"305_e_1_6_3.xml", "305_e_1_6_3.xml"}}) {
        EXPECT_EQ(TDefinitionLookup::Find(catalogue, c.target).filename().string(), c.file) << c.target;
    }
    EXPECT_TRUE(TDefinitionLookup::Find(catalogue, "QVM-X").empty());
    // Neither an unknown type nor a name with a path part finds a definition.
    EXPECT_TRUE(TDefinitionLookup::Find(catalogue, "../maplist").empty());
    const auto receiver = TDefinitionLookup::DescriptorOfFileName("18_d_10_4.xml");
    ASSERT_TRUE(receiver);
    EXPECT_EQ(receiver->DeviceCode, 18);
    EXPECT_EQ(receiver->Major, 10);
    EXPECT_EQ(receiver->Minor, 4);
    // Versions with three or five number parts, a name without numbers, and a build number of 300
    // all give no descriptor.
    for (const char* bad : {"305_e_1_7.xml", "305_d_1_5_1.xml", "maplist.xml", "305_e_1_7_300.xml"})
        EXPECT_FALSE(TDefinitionLookup::DescriptorOfFileName(bad)) << bad;
}
