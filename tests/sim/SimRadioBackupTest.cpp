// The simulated panel's radio network: every operation of the radio pages, and the copy
// of the network in the registration-backup regions of its memory.
#include "configmodel/SarvoMemoryMap.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "ports/SimPort.h"
#include "radio/RpuBackupScrambler.h"
#include "sim/SimContentSeeder.h"
#include "sim/SimFirmwareBuilder.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"
#include "sim/SimRadioBackup.h"

#include <gtest/gtest.h>

namespace {
// The definition files that memory and device maps are built from; every test here reads this same
// folder under the source tree.
const std::filesystem::path kDataDir = std::filesystem::path(KELMO_SOURCE_DIR) / "drv_base";

// A panel as `kelmo-sim` and the window's simulator port start it: seeded memory of its
// own definition, the backup regions bound where that definition places them.
struct TSimPanel {
    // The adjust callback runs on the profile after its memory layouts are attached and before
    // memory is seeded, so whatever it changes shapes both the seeded memory and the simulated
    // device built from it.
    explicit TSimPanel(const std::string& type = "QVM-D-e-13",
                       const std::function<void(TSimDeviceProfile&)>& adjust = nullptr)
    {
        const TSimMemoryBuilder builder(kDataDir);
        profile = builder.WithMemoryLayouts(*TSimProfiles::ForDeviceType(type));
        if (adjust)
            adjust(profile);
        std::string error;
        auto memory = builder.SeededMemory(profile, error);
        EXPECT_TRUE(memory) << error;
        sim = std::make_shared<TSimDevice>(profile, *memory);
        // The port wraps the same shared simulated device, so sim shows every change the connected
        // device makes.
        port = std::make_unique<TSimPort>(sim);
        port->Open();
    }
    bool Connect(int32_t link) { return device.Connect(port.get(), link); }
    // The bytes of one simulated radio table as the network holds them now, read without going
    // through the link.
    const std::vector<uint8_t>& Table(uint16_t id) const { return sim->Radio().FindTable(id)->Data; }
    std::vector<uint8_t> Memory(uint32_t at, size_t size) const
    {
        // Copies size bytes of simulated memory starting at address at, so later changes to memory
        // leave the copy as it was.
        return {sim->Memory().begin() + at, sim->Memory().begin() + at + static_cast<std::ptrdiff_t>(size)};
    }
    // Start, then poll until answered, as the wait does; the status of the answer.
    int Run(const std::function<bool()>& start, const std::function<bool(uint8_t&)>& poll)
    {
        // A refused start gives -1 without any polling.
        if (!start())
            return -1;
        uint8_t status = 0;
        // With PollsUntilDone at 2, the first poll goes unanswered and the second returns the
        // status, well inside ten tries.
        for (int i = 0; i < 10; ++i)
            if (poll(status))
                return status;
        // A uint8_t status can never equal -2, so a poll that never answers shows up as a mismatch
        // instead of an endless loop.
        return -2;
    }
    // Searches receiver's 49 slots in table 17 for the number, counting receivers from zero, and
    // returns the index across the whole table, which the tests also use in tables 16, 18 and 19;
    // a number in the third slot of receiver index 1 gives 1 * 49 + 2 = 51, and -1 means not
    // found.
    int Slot(int receiver, uint8_t number) const
    {
        for (int s = 0; s < 49; ++s)
            if (Table(17)[static_cast<size_t>(receiver * 49 + s)] == number)
                return receiver * 49 + s;
        return -1;
    }

    TSimDeviceProfile profile;
    TFakeClock clock;
    std::shared_ptr<TSimDevice> sim;
    std::unique_ptr<TSimPort> port;
    // device is declared after clock because it is built with it; members initialise in
    // declaration order, so placing device first would hand it an unconstructed clock.
    TSarvoDevice device{clock};
};

// Table 16 has 198 bytes split over two regions, its first 196 in Region1 and its last 2 in
// Region2. Tables 17 to 19 follow one another in Region3, 196 bytes apart, and table 20's 192
// bytes fill Region4. The when text names the step in any failure.
void ExpectRegionsHoldTheTables(const TSimPanel& panel, const std::string& when)
{
    const TSimRadioBackupLayout& layout = *panel.profile.RadioBackup;
    const auto& t16 = panel.Table(16);
    EXPECT_EQ(panel.Memory(layout.Region1, 196), std::vector<uint8_t>(t16.begin(), t16.begin() + 196)) << when;
    EXPECT_EQ(panel.Memory(layout.Region2, 2), std::vector<uint8_t>(t16.begin() + 196, t16.end())) << when;
    for (uint16_t id = 17; id <= 19; ++id)
        EXPECT_EQ(panel.Memory(layout.Region3 + (id - 17u) * 196, 196), panel.Table(id)) << when << " table " << id;
    EXPECT_EQ(panel.Memory(layout.Region4, 192), panel.Table(20)) << when;
}

TEST(SimRadioBackup, RegionsComeFromTheDefinitionAndHoldTheNetworkFromTheStart)
{
    TSimPanel panel;
    ASSERT_TRUE(panel.profile.RadioBackup);
    std::string error;
    const auto map = TSimMemoryBuilder(kDataDir).DeviceMap(panel.profile, error);
    ASSERT_TRUE(map) << error;
    // The bound addresses must equal the backup_region entries of the device map built from the
    // same definition.
    EXPECT_EQ(panel.profile.RadioBackup->Region1, static_cast<uint32_t>((*map)["backup_region1"].Address()));
    EXPECT_EQ(panel.profile.RadioBackup->Region4, static_cast<uint32_t>((*map)["backup_region4"].Address()));
    ExpectRegionsHoldTheTables(panel, "at start");
    // The seeded kinds of the definition's registration region agree with the network.
    for (const auto& d : TSimContentSeeder::RadioDevices())
        EXPECT_EQ(panel.Table(20)[static_cast<size_t>(d.Number - 5)] & 0x0F, d.Kind) << d.Number;
}

TEST(SimRadioBackup, EveryOperationOfTheRadioPagesChangesTablesAndRegionsAlike)
{
    TSimPanel panel;
    ASSERT_TRUE(panel.Connect(SarvoLink::kRadioNetwork));
    TSarvoDevice& d = panel.device;
    auto& settings = panel.sim->Radio().Settings();
    // Every operation then answers only on its second poll, so each Run also proves that polling
    // goes on past a busy answer.
    settings.PollsUntilDone = 2;
    const auto transmitterStatus = [&](uint8_t& s) { return d.TransmitterRegistrationStatus(s); };
    const auto deletionStatus = [&](uint8_t& s) { return d.TransmitterDeletionStatus(s); };

    // Receiver 2 on channel 2.
    uint16_t param = 2 + 256 * 2;
    EXPECT_EQ(panel.Run([&] { return d.RegisterReceiver(param); },
                        [&](uint8_t& s) { return d.ReceiverRegistrationStatus(param, s); }),
              1);
    // Receiver 2's first slot is index 49: table 16 marks it with 1, table 19 holds its channel 2
    // there, and byte 196 of table 16 goes from 0x01 to 0x03.
    EXPECT_EQ(panel.Table(16)[49], 1);
    EXPECT_EQ(panel.Table(19)[49], 2);
    EXPECT_EQ(panel.Table(16)[196], 0x03);
    ExpectRegionsHoldTheTables(panel, "receiver registered");

    // Transmitter 40 directly on receiver 2; transmitter 41 through repeater 7 of receiver 1.
    EXPECT_EQ(panel.Run([&] { return d.RegisterTransmitter(2, 40, 2, 0); }, transmitterStatus), 1);
    // Receiver 2 is index 1 for Slot; table 18 at the transmitter's slot holds the receiver or
    // repeater it was registered through.
    ASSERT_GE(panel.Slot(1, 40), 0);
    EXPECT_EQ(panel.Table(18)[static_cast<size_t>(panel.Slot(1, 40))], 2) << "owner receiver 2";
    EXPECT_EQ(panel.Table(20)[40 - 5], 0x84) << "type 4, testable";
    // The repeater channel argument is read from table 19 at repeater 7's slot under receiver 1,
    // so transmitter 41 is registered through that repeater and table 18 records 7 as its owner.
    const uint8_t repeaterChannel = panel.Table(19)[static_cast<size_t>(panel.Slot(0, 7))];
    EXPECT_EQ(panel.Run([&] { return d.RegisterTransmitter(1, 41, 1, repeaterChannel); }, transmitterStatus), 1);
    ASSERT_GE(panel.Slot(0, 41), 0);
    EXPECT_EQ(panel.Table(18)[static_cast<size_t>(panel.Slot(0, 41))], 7) << "owner repeater 7";
    ExpectRegionsHoldTheTables(panel, "transmitters registered");

    // A number already taken, and a repeater channel no repeater has, are not registered.
    EXPECT_EQ(panel.Run([&] { return d.RegisterTransmitter(1, 41, 1, 0); }, transmitterStatus), 0);
    // 0x7E is a channel that no repeater holds here; the refusal must leave number 42's table 20
    // entry at 0.
    EXPECT_EQ(panel.Run([&] { return d.RegisterTransmitter(1, 42, 1, 0x7E); }, transmitterStatus), 0);
    EXPECT_EQ(panel.Table(20)[42 - 5], 0);

    // A device reporting type 1 is a repeater.
    settings.RegisteredType = 1;
    EXPECT_EQ(panel.Run([&] { return d.RegisterTransmitter(2, 60, 2, 0); }, transmitterStatus), 1);
    // Slot(1, 60) finds the repeater among receiver 2's slots; RegisteredType then goes back to 4
    // so later registrations report type 4 again, as number 40 did.
    EXPECT_EQ(panel.Table(16)[static_cast<size_t>(panel.Slot(1, 60))], 2);
    settings.RegisteredType = 4;

    // Test, then delete one and all of receiver 2.
    EXPECT_EQ(panel.Run([&] { return d.TestTransmitter(1, 5); }, [&](uint8_t& s) { return d.TestStatus(s); }), 1);
    EXPECT_EQ(panel.Run([&] { return d.DeleteTransmitter(1, 1, 41); }, deletionStatus), 1);
    // A deleted number loses its slot and its table 20 byte, and deleting it again answers 0.
    EXPECT_EQ(panel.Slot(0, 41), -1);
    EXPECT_EQ(panel.Table(20)[41 - 5], 0);
    EXPECT_EQ(panel.Run([&] { return d.DeleteTransmitter(1, 1, 41); }, deletionStatus), 0) << "gone already";
    // Deleting all transmitters of receiver 2 clears numbers 40 and 60 but keeps the receiver's
    // own mark at index 49.
    EXPECT_EQ(panel.Run([&] { return d.DeleteAllTransmitters(2); }, deletionStatus), 1);
    EXPECT_EQ(panel.Table(20)[40 - 5], 0);
    EXPECT_EQ(panel.Table(20)[60 - 5], 0);
    EXPECT_EQ(panel.Table(16)[49], 1) << "the receiver stays";
    ExpectRegionsHoldTheTables(panel, "transmitters deleted");

    // Delete receiver 2, then all receivers.
    EXPECT_EQ(panel.Run([&] { return d.DeleteReceiver(2); },
                        [&](uint8_t& s) { return d.ReceiverDeletionStatus(2, s); }),
              1);
    // Deleting receiver 2 clears its bit and leaves 0x01; deleting all receivers, polled with
    // receiver 0, then zeroes all of tables 16 and 20, and the regions must follow.
    EXPECT_EQ(panel.Table(16)[196], 0x01);
    EXPECT_EQ(panel.Run([&] { return d.DeleteAllReceivers(); },
                        [&](uint8_t& s) { return d.ReceiverDeletionStatus(0, s); }),
              1);
    EXPECT_EQ(panel.Table(16), std::vector<uint8_t>(198, 0));
    EXPECT_EQ(panel.Table(20), std::vector<uint8_t>(192, 0));
    ExpectRegionsHoldTheTables(panel, "receivers deleted");
}

TEST(SimRadioBackup, RepeaterModeAnswersTheModeAsItStandsAfterTheRequest)
{
    TSimPanel panel;
    ASSERT_TRUE(panel.Connect(SarvoLink::kRadioNetwork));
    TSarvoDevice& d = panel.device;
    const auto status = [&](uint8_t& s) { return d.RepeaterModeStatus(s); };
    struct Step {
        uint8_t value;
        int answer;
    };
    // 255 changes nothing and answers the current mode, while 1 and 0 set it; the sequence starts
    // at 0, is set, still reads 1, is cleared and still reads 0, so each answer is the mode after
    // its request.
    for (const Step step : {Step{255, 0}, Step{1, 1}, Step{255, 1}, Step{0, 0}, Step{255, 0}})
        EXPECT_EQ(panel.Run([&] { return d.SetRepeaterMode(1, 7, step.value); }, status), step.answer)
            << int(step.value);
}

TEST(SimRadioBackup, KeyFobStatusesAndItsSecondByte)
{
    // Each final status gets a fresh panel, so nothing carries from one round to the next;
    // KeyFobStatus must pass on both the final status and the configured second byte.
    for (const uint8_t finalStatus : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
        TSimPanel panel;
        ASSERT_TRUE(panel.Connect(SarvoLink::kRadioNetwork));
        panel.sim->Radio().Settings().FinalStatus = finalStatus;
        panel.sim->Radio().Settings().KeyFobSecondByte = 9;
        uint8_t second = 0;
        EXPECT_EQ(panel.Run([&] { return panel.device.RegisterKeyFob(); },
                            [&](uint8_t& s) { return panel.device.KeyFobStatus(s, second); }),
                  finalStatus);
        EXPECT_EQ(second, 9);
    }
}

TEST(SimRadioBackup, WrittenRegionsBecomeTheNetwork)
{
    TSimPanel panel;
    const TSimRadioBackupLayout layout = *panel.profile.RadioBackup;
    // Each region is read as table 15 at its memory address over the panel-config link; Region3
    // covers all three 196-byte tables, 588 bytes.
    ASSERT_TRUE(panel.Connect(SarvoLink::kPanelConfig));
    // Read the backup off the panel, as a backup does.
    std::vector<TSarvoTable> regions{TSarvoTable(15, static_cast<int32_t>(layout.Region1), 200),
                                     TSarvoTable(15, static_cast<int32_t>(layout.Region2), 2),
                                     TSarvoTable(15, static_cast<int32_t>(layout.Region3), 588),
                                     TSarvoTable(15, static_cast<int32_t>(layout.Region4), 192)};
    for (TSarvoTable& region : regions)
        ASSERT_TRUE(panel.device.ReadBlock(region));
    std::vector<std::vector<uint8_t>> before;
    for (uint16_t id = 16; id <= 20; ++id)
        before.push_back(panel.Table(id));

    // Clearing and then registering one receiver slot makes table 16 differ from the saved copy,
    // so a later match can only come from the write-back.
    panel.sim->Radio().Clear();
    panel.sim->Radio().RegisterReceiverSlot(3, 4);
    ASSERT_NE(panel.Table(16), before[0]);

    for (TSarvoTable& region : regions) {
        // The same bytes are written back tagged as table 16, and the panel must rebuild all five
        // tables exactly as they stood.
        region.SetTableId(16);
        ASSERT_TRUE(panel.device.WriteBlock(region));
    }
    for (uint16_t id = 16; id <= 20; ++id)
        EXPECT_EQ(panel.Table(id), before[id - 16u]) << "table " << id;
}

TEST(SimRadioBackup, AfterAFirmwareUpdateThePanelHoldsWhatTheNewRegionsHold)
{
    // The new firmware keeps its backup elsewhere; what lies there becomes the network.
    const TSimRadioBackupLayout moved{15000, 15300, 15400, 16100};
    TDeviceDescriptor next;
    // adjust copies the descriptor with its build raised by one and wraps RadioBackupFor: that
    // build gets the moved layout, and any other descriptor goes to the previous function captured
    // as own, so the running firmware keeps its original regions.
    TSimPanel panel("QVM-D-e-13", [&](TSimDeviceProfile& profile) {
        next = profile.Descriptor;
        ++next.Build;
        profile.RadioBackupFor = [own = profile.RadioBackupFor, moved, next](const TDeviceDescriptor& d) {
            return d.Build == next.Build ? std::optional<TSimRadioBackupLayout>(moved) : own(d);
        };
    });
    std::vector<uint8_t>& memory = panel.sim->Memory();
    // The moved span is zeroed from Region1 to the end of Region4, then one receiver is written:
    // its presence byte in Region1, number 4 in table 17's part of Region3, and channel 3 at
    // Region3 + 392, where table 19's part begins two 196-byte tables in.
    std::fill(memory.begin() + moved.Region1, memory.begin() + moved.Region4 + 192, 0);
    memory[moved.Region1 + 3 * 49] = 1;          // receiver 4 present
    memory[moved.Region3 + 3 * 49] = 4;          // number 4
    memory[moved.Region3 + 392 + 3 * 49] = 0x03; // channel 3
    // Before the update the panel holds the seeded sample network from the original regions, so
    // the checks that follow can pass only if the tables come from the moved ones.
    ASSERT_EQ(panel.Table(16)[0], 1) << "the sample network before the update";

    ASSERT_TRUE(panel.Connect(SarvoLink::kPanelFirmware));
    // After firmware with the raised build is written, receiver 1's mark is gone, receiver 4
    // appears, and table 20 is empty because Region4 was zeroed.
    ASSERT_TRUE(panel.device.WriteFirmware(TSimFirmwareBuilder::Extended(next, 990)));
    EXPECT_EQ(panel.Table(16)[0], 0);
    EXPECT_EQ(panel.Table(16)[3 * 49], 1);
    EXPECT_EQ(panel.Table(17)[3 * 49], 4);
    EXPECT_EQ(panel.Table(19)[3 * 49], 0x03);
    EXPECT_EQ(panel.Table(20), std::vector<uint8_t>(192, 0));
}

TEST(SimRadioBackup, MemoryThatHoldsANetworkGivesItToThePanel)
{
    const TSimMemoryBuilder builder(kDataDir);
    const TSimDeviceProfile profile = builder.WithMemoryLayouts(*TSimProfiles::ForDeviceType("QVM-D-e-13"));
    std::string error;
    // The network is placed in memory before the device exists, so this test shows the device
    // takes its tables from memory when it is constructed.
    std::vector<uint8_t> memory = *builder.SeededMemory(profile, error);
    const TSimRadioBackupLayout& layout = *profile.RadioBackup;
    // Receiver 3 sits at index 2 * 49 = 98 in each table; Region3 + 196 is table 18's part and
    // Region3 + 392 is table 19's.
    std::fill_n(memory.begin() + layout.Region1, 196, 0);
    memory[layout.Region1 + 2 * 49] = 1;          // receiver 3 present
    memory[layout.Region2] = 0x04;                // registered
    memory[layout.Region2 + 1] = 0x01;            // one receiver
    memory[layout.Region3 + 2 * 49] = 3;          // number 3
    memory[layout.Region3 + 196 + 2 * 49] = 3;    // owner
    memory[layout.Region3 + 392 + 2 * 49] = 0x02; // channel 2
    std::fill_n(memory.begin() + layout.Region4, 192, 0);
    TSimDevice sim(profile, memory);
    const TSimRadioNetwork& radio = sim.Radio();
    EXPECT_EQ(radio.FindTable(16)->Data[98], 1);
    EXPECT_EQ(radio.FindTable(16)->Data[0], 0) << "the sample network is not there";
    EXPECT_EQ(radio.FindTable(19)->Data[98], 2);
    EXPECT_EQ(radio.FindTable(20)->Data, std::vector<uint8_t>(192, 0));
}

TEST(SimRadioBackup, SeededReceiverKeepsItsRecordsScrambled)
{
    std::string error;
    // This receiver type keeps its records in an rpu_backup entry of the device map, not in the
    // panel regions.
    const TSimDeviceProfile profile = *TSimProfiles::ForDeviceType("QVM-RPU");
    auto map = TSimMemoryBuilder(kDataDir).DeviceMap(profile, error);
    ASSERT_TRUE(map) << error;
    TSimContentSeeder::Seed(*map);
    const auto value = (*map)["rpu_backup"].CurrentValue();
    // ScrambledRpuBackup turns the stored value into the readable records; each seeded record's 8
    // bytes must start at its record index times 8.
    const std::vector<uint8_t> plain = ScrambledRpuBackup({value.begin(), value.end()});
    std::vector<int> types(48, 0);
    for (const auto& record : TSimContentSeeder::ReceiverRecords()) {
        types[static_cast<size_t>(record.Record)] = record.Type;
        EXPECT_EQ(std::vector<uint8_t>(plain.begin() + record.Record * 8, plain.begin() + record.Record * 8 + 8),
                  TSimContentSeeder::ReceiverRecordBytes(record));
    }
    // Records the seeder left empty must read type 0, and every byte after the 48 records must be
    // zero.
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(RpuBackupRecordType(plain, i), types[i]) << i;
    EXPECT_TRUE(std::all_of(plain.begin() + 48 * 8, plain.end(), [](uint8_t b) { return b == 0; }));
}
} // namespace
