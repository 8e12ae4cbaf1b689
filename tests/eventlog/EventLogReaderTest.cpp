// Reading the event log from simulated panels: the direct protocol of every family in
// both protocol versions, the configuration-mode reading, faults in the middle of a
// reading, and the event-log file.
#include <gtest/gtest.h>

#include "common/Cp1251Codec.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/SarvoMemoryMap.h"
#include "eventlog/ConfigModeLogReading.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogReader.h"
#include "link/Crc16.h"
#include "link/FakeClock.h"
#include "link/SarvoDevice.h"
#include "sim/SimContentSeeder.h"
#include "sim/SimEventRing.h"
#include "sim/SimMemoryBuilder.h"
#include "ports/SimPort.h"
#include "sim/SimProfiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace EventLog;

namespace {

namespace fs = std::filesystem;

// Definitions are read from drv_base under the source tree named by KELMO_SOURCE_DIR.
fs::path DataDir() { return fs::path(KELMO_SOURCE_DIR) / "drv_base"; }

// A simulated panel as kelmo-sim builds it: seeded memory, the ring bound to the
// configuration memory where the definition places it.
struct TBench {
  // The adjustment runs before WithEventLogMemory, so the ring's place in memory follows the
  // changed protocol, family or count. If seeding fails, the panel starts with empty memory
  // instead of the test stopping here.
  explicit TBench(const std::string& type, const std::function<void(TSimDeviceProfile&)>& adjust = {}) {
    TSimDeviceProfile profile = *TSimProfiles::ForDeviceType(type);
    if (adjust) adjust(profile);
    const TSimMemoryBuilder builder(DataDir());
    profile = builder.WithEventLogMemory(profile);
    std::string error;
    auto memory = builder.SeededMemory(profile, error);
    sim = std::make_shared<TSimDevice>(profile, memory.value_or(std::vector<std::uint8_t>{}));
    port = std::make_unique<TSimPort>(sim);
    port->Open();
    // The reader keeps the raw port pointer. Because port is declared before reader, it is
    // destroyed after the reader.
    reader = std::make_unique<TEventLogReader>(port.get(), clock);
  }

  // Identify has to come first, and when it fails ReadLog is not called at all.
  bool ReadDirect() { return reader->Identify() && reader->ReadLog(); }

  // The events the panel holds, oldest first, with the numbers of their slots.
  std::vector<EventElement> Expected() {
    const int family = sim->EventLog().Family();
    // The panel's counter can be larger than the ring, which has only 999 slots, so the
    // expectation caps it at 999 as the reader does.
    const std::uint16_t count = std::min<std::uint16_t>(sim->EventLog().Count(sim->Memory()), 999);
    const std::uint16_t pointer = sim->EventLog().Pointer(sim->Memory());
    const auto records = TSimEventRing::Records(family, count);
    std::vector<EventElement> events;
    for (int i = 0; i < count; ++i) {
      EventElement event;
      event.Raw = records[static_cast<std::size_t>(i)];
      // Only a full ring whose pointer lies inside it is numbered from the pointer. With count 999
      // and pointer 998, record 0 gets (998+0)%999+1 = 999 and record 998 gets (998+998)%999+1 =
      // 998. Any other ring is numbered 1 to count.
      event.Number = (count == 999 && pointer < 999 ? (pointer + i) % 999 : i) + 1;
      events.push_back(event);
    }
    return events;
  }

  TFakeClock clock;
  std::shared_ptr<TSimDevice> sim;
  std::unique_ptr<TSimPort> port;
  std::unique_ptr<TEventLogReader> reader;
};

// The folder name carries the process id, so concurrent runs of the suite never share it. TearDown
// removes the folder together with its files.
struct TFileFixture : ::testing::Test {
  void SetUp() override {
    folder = fs::temp_directory_path() / ("kelmo-evread-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

// Compares every part of two readings, area by area. The ASSERT on presence returns from this
// helper before a null area is dereferenced, and the slots after it are then not compared.
void ExpectSameContent(const TEventLogReading& a, const TEventLogReading& b) {
  EXPECT_EQ(a.Descriptor, b.Descriptor);
  EXPECT_EQ(a.Events, b.Events);
  EXPECT_EQ(a.Names, b.Names);
  EXPECT_EQ(a.PartitionNameIndex, b.PartitionNameIndex);
  EXPECT_EQ(a.RegDevs, b.RegDevs);
  EXPECT_EQ(a.RingPointer, b.RingPointer);
  for (int slot = 0; slot < Area::kCount; ++slot) {
    ASSERT_EQ(a.AreaAt(slot) != nullptr, b.AreaAt(slot) != nullptr) << "slot " << slot;
    if (a.AreaAt(slot)) {
      EXPECT_EQ(a.AreaAt(slot)->Bytes(), b.AreaAt(slot)->Bytes()) << "slot " << slot;
      EXPECT_EQ(a.AreaAt(slot)->TableId(), b.AreaAt(slot)->TableId()) << "slot " << slot;
    }
  }
}

}  // namespace

// Every family in each protocol version it speaks reads back exactly the panel's ring.
TEST(EventLogReader, DirectReadingEqualsThePanelsRing) {
  struct Case {
    const char* Type;
    TSimEventLogProtocol Protocol;
    std::uint8_t Family;  // 0: the device's own
    // ReadFamily is the family the reader reports; for the older protocol it comes from the
    // directory, not from the identification.
    int ReadFamily;
    bool NewProtocol;
  };
  const Case cases[] = {
      {"QVM-M-e-9", TSimEventLogProtocol::New, 0, 1, true},
      {"QVM-D-e", TSimEventLogProtocol::New, 0, 3, true},
      {"QV-D-e", TSimEventLogProtocol::New, 0, 5, true},
      {"QVM-M-e", TSimEventLogProtocol::New, 2, 2, true},
      {"QVM-M-d", TSimEventLogProtocol::Old, 0, 1, false},
      // The older identification carries no family: families 1 and 3 read as 1, the
      // 16-byte directory of family 5 makes it 5.
      {"QVM-D-d", TSimEventLogProtocol::Old, 0, 1, false},
      {"QV-D-d", TSimEventLogProtocol::Old, 0, 5, false},
      {"QVM-D-e-13", TSimEventLogProtocol::Old, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + (c.NewProtocol ? " new" : " old") + " family " + std::to_string(c.ReadFamily));
    // The protocol is always overridden, and a forced family also gets a full 999-event ring.
    TBench bench(c.Type, [&](TSimDeviceProfile& profile) {
      profile.EventLog.Protocol = c.Protocol;
      if (c.Family != 0) {
        profile.EventLog.Family = c.Family;
        profile.EventLog.EventCount = 999;  // a ring of the family's own records
      }
    });
    ASSERT_TRUE(bench.ReadDirect()) << bench.reader->LastErrorText();
    const TEventLogReading& reading = bench.reader->Reading();
    EXPECT_EQ(reading.Family(), c.ReadFamily);
    EXPECT_EQ(reading.NewProtocol, c.NewProtocol);
    EXPECT_EQ(reading.Events, bench.Expected());
    // Every bench keeps the simulator's default pointer, so the first event carries the number
    // right after it.
    EXPECT_EQ(reading.RingPointer, TSimEventRing::kDefaultPointer);
    EXPECT_EQ(reading.Events.front().Number, TSimEventRing::kDefaultPointer + 1);
    // Family 5 has no names area, so names, the partition index and registered devices are checked
    // only for the other families.
    if (c.ReadFamily == 5) {
      EXPECT_TRUE(reading.Names.empty());
      EXPECT_FALSE(reading.AreaAt(Area::kNames));
    } else {
      EXPECT_EQ(kelmo::Cp1251Codec::ToUtf8(reading.Names.at(1)), "Офис");
      EXPECT_EQ(reading.PartitionNameIndex.at(0), 2);
      EXPECT_EQ(reading.RegDevs.front(), (RegDev{1, 7}));
    }
    // Only family 2 has the Extra2 area and a second registered device, 5 with 352, a value that
    // takes more than one byte.
    EXPECT_EQ(reading.AreaAt(Area::kExtra2) != nullptr, c.ReadFamily == 2);
    if (c.ReadFamily == 2) EXPECT_EQ(reading.RegDevs.at(1), (RegDev{5, 352}));
    // A reading over the new protocol must give a version text; the older protocol may leave it
    // empty.
    EXPECT_FALSE(bench.reader->VersionText().empty() && c.NewProtocol);
  }
}

TEST(EventLogReader, RingPointerAndCountOfThePanel) {
  struct Case {
    std::uint16_t Count, Pointer;
    int FirstNumber, LastNumber;
  };
  // Numbers rotate only for a full ring. A count of 999 with pointer 998 starts at 999 and ends at
  // 998, while 120 with pointer 120 and 500 with pointer 17 run from 1 to the count.
  const Case cases[] = {{999, 0, 1, 999}, {999, 998, 999, 998}, {120, 120, 1, 120}, {500, 17, 1, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + "/" + std::to_string(c.Pointer));
    TBench bench("QVM-D-e-13", [&](TSimDeviceProfile& profile) {
      profile.EventLog.EventCount = c.Count;
      profile.EventLog.RingPointer = c.Pointer;
    });
    ASSERT_TRUE(bench.ReadDirect()) << bench.reader->LastErrorText();
    const auto& events = bench.reader->Reading().Events;
    ASSERT_EQ(events.size(), c.Count);
    EXPECT_EQ(events.front().Number, c.FirstNumber);
    EXPECT_EQ(events.back().Number, c.LastNumber);
    EXPECT_EQ(events, bench.Expected());
  }
}

// The panel's configuration memory holds the same ring as its event-log state serves,
// also after the ring has changed.
TEST(EventLogReader, ConfigurationModeReadingEqualsDirectReading) {
  // After each rewrite of the ring, the direct reading runs first. The configuration reading must
  // then match its events, pointer and descriptor, and hold exactly count events.
  for (const char* type : {"QVM-M-e-9", "QVM-D-e-13", "QVM-M-e"}) {
    SCOPED_TRACE(type);
    TBench bench(type);
    for (std::uint16_t count : {999, 300}) {
      bench.sim->EventLog().Rewrite(bench.sim->Memory(), count, count == 999 ? 5 : count);
      ASSERT_TRUE(bench.ReadDirect()) << bench.reader->LastErrorText();

      // A separate connection through the same simulated port reads the configuration memory.
      // configReader has no port of its own and is filled by TConfigModeLogReading::Read.
      TSarvoDevice device(bench.clock);
      ASSERT_TRUE(device.Connect(bench.port.get(), 2));
      TEventLogReader configReader;
      std::string error;
      ASSERT_TRUE(TConfigModeLogReading::Read(configReader, device, SarvoMap::TMapCatalogue(DataDir()),
                                              "Раздел/Квартира/", error))
          << error;
      EXPECT_EQ(configReader.Reading().Events, bench.reader->Reading().Events);
      EXPECT_EQ(configReader.Reading().RingPointer, bench.reader->Reading().RingPointer);
      EXPECT_EQ(configReader.Reading().Descriptor, bench.reader->Reading().Descriptor);
      EXPECT_EQ(configReader.Reading().Events.size(), count);
    }
  }
}

// A counter beyond the ring's 999 slots never reads past the ring.
TEST(EventLogReader, ConfigurationCountAboveTheRingIsCapped) {
  TBench bench("QVM-M-e-9");
  const auto layout = TSimMemoryBuilder(DataDir()).EventLogMemory(*TSimProfiles::ForDeviceType("QVM-M-e-9"));
  ASSERT_TRUE(layout);
  // The counter is stored low byte first: 0xDC + 0x05 * 256 = 1500. Both the configuration reading
  // and the direct one stop at 999.
  bench.sim->Memory()[layout->CountAddress] = 0xDC;  // 1500
  bench.sim->Memory()[layout->CountAddress + 1] = 0x05;
  TSarvoDevice device(bench.clock);
  ASSERT_TRUE(device.Connect(bench.port.get(), 2));
  TEventLogReader reader;
  std::string error;
  ASSERT_TRUE(TConfigModeLogReading::Read(reader, device, SarvoMap::TMapCatalogue(DataDir()), "", error)) << error;
  EXPECT_EQ(reader.Reading().Events.size(), 999u);
  ASSERT_TRUE(bench.ReadDirect()) << bench.reader->LastErrorText();
  EXPECT_EQ(bench.reader->Reading().Events.size(), 999u);
}

TEST(EventLogReader, ConfigurationModeRefusesPanelsWithoutTheLogInMemory) {
  // QV-D-e reads as family 5, so the configuration reading is refused and the error names the
  // families it accepts.
  TBench bench("QV-D-e");
  TSarvoDevice device(bench.clock);
  ASSERT_TRUE(device.Connect(bench.port.get(), 2));
  TEventLogReader reader;
  std::string error;
  EXPECT_FALSE(TConfigModeLogReading::Read(reader, device, SarvoMap::TMapCatalogue(DataDir()), "", error));
  EXPECT_NE(error.find("families 1 and 3"), std::string::npos) << error;
}

// Partition bytes "8" and "?" take the partition's own name; others index the
// catalogue's names.
TEST(EventLogReader, ConfigurationModeNames) {
  SarvoMap::TMapCatalogue catalogue(DataDir());
  for (const char* type : {"QVM-M-e", "QVM-M-e-9"}) {
    SCOPED_TRACE(type);
    const auto profile = *TSimProfiles::ForDeviceType(type);
    auto map = catalogue.FindMapFile(SarvoMap::FromIdentification(profile.Descriptor));
    ASSERT_TRUE(map);
    TSimContentSeeder::Seed(*map);
    auto names = (*map)["partition_name"].CurrentValue();
    // The value holds one byte per partition followed by an 8-byte name field per partition, hence
    // the division by 9. Partition 4's byte becomes '8' and its field gets "Test" padded with
    // spaces.
    const std::size_t partitions = names.size() / 9;
    names[4] = '8';
    const std::string own = "Test    ";
    std::copy(own.begin(), own.end(), names.begin() + static_cast<std::ptrdiff_t>(partitions + 8 * 4));
    TEventLogReader reader;
    // The path holds an empty field between two slashes. The test expects Names[2] to be empty,
    // and Names[9] to be the padded own name with its spaces trimmed.
    ASSERT_TRUE(reader.LoadFromMemoryMap(*map, "A/B//C/D/E/tail"));
    const auto& reading = reader.Reading();
    ASSERT_GE(reading.Names.size(), 10u);
    EXPECT_EQ(reading.Names[2], "");
    EXPECT_EQ(kelmo::Cp1251Codec::ToUtf8(reading.Names[6]), "Офис");
    EXPECT_EQ(reading.Names[9], "Test");
    ASSERT_EQ(reading.PartitionNameIndex.size(), partitions);
    EXPECT_EQ(reading.PartitionNameIndex[0], 7);  // "?": its own name
    EXPECT_EQ(reading.PartitionNameIndex[2], 6);  // predefined name 5
    EXPECT_EQ(reading.PartitionNameIndex[4], 10);
    EXPECT_EQ(reading.RegDevs.size(), 6u);
    EXPECT_EQ(reading.AreaAt(Area::kEvents)->TableId(), 8);
    EXPECT_EQ(reading.AreaAt(Area::kRingPointer)->Size(), 2);
  }
}

// A fault in the middle of the events area ends the reading with a reason; nothing
// waits for an answer that never comes.
TEST(EventLogReader, FaultMidReadEndsTheReading) {
  struct Case {
    TSimFaultKind Kind;
    const char* Reason;
  };
  const Case cases[] = {{TSimFaultKind::DropReply, "did not answer"},
                        {TSimFaultKind::CorruptCrc, "checksum"},
                        {TSimFaultKind::TruncateReply, "checksum"},
                        {TSimFaultKind::Unplug, "could not be sent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(TSimFaultPlan::KindName(c.Kind));
    TBench bench("QVM-M-e-9");
    TSimFaultPlan plan;
    plan.Kind = c.Kind;
    // The fault starts at the twelfth reply, which the test counts as the sixth chunk of the
    // events area.
    plan.FromReply = 12;  // the sixth chunk of the events area
    plan.AfterPackets = 60;
    bench.sim->SetFaultPlan(plan);
    EXPECT_FALSE(bench.ReadDirect());
    EXPECT_NE(bench.reader->LastErrorText().find(c.Reason), std::string::npos) << bench.reader->LastErrorText();
    // Keeping all fake sleeping under a second shows that the reader gives up instead of waiting
    // or retrying at length.
    EXPECT_LT(bench.clock.TotalSleptMs(), 1000u);
  }
}

TEST(EventLogReader, ClosedPortFailsAtOnce) {
  TBench bench("QVM-M-e-9");
  // With the port closed, Identify fails before any frame reaches the simulator.
  bench.port->Close();
  EXPECT_FALSE(bench.reader->Identify());
  EXPECT_NE(bench.reader->LastErrorText().find("not open"), std::string::npos);
  EXPECT_EQ(bench.sim->FramesReceived(), 0u);
}

TEST_F(TFileFixture, ReadingsRoundTripThroughTheFile) {
  for (std::uint8_t family : {1, 2, 3, 5}) {
    SCOPED_TRACE(static_cast<int>(family));
    // Family 5 comes from QV-D-e, 3 from QVM-D-e-13 and 1 from QVM-M-e-9. Family 2 also comes from
    // QVM-M-e-9, forced to that family with a full ring.
    TBench bench(family == 5 ? "QV-D-e" : family == 3 ? "QVM-D-e-13" : "QVM-M-e-9", [&](TSimDeviceProfile& p) {
      if (family == 2) {
        p.EventLog.Family = 2;
        p.EventLog.EventCount = 999;
      }
    });
    ASSERT_TRUE(bench.ReadDirect()) << bench.reader->LastErrorText();
    const fs::path file = folder / "log.rrpt";
    ASSERT_TRUE(bench.reader->SaveToFile(file));
    TEventLogReader opened;
    ASSERT_TRUE(opened.LoadFromFile(file)) << opened.LastErrorText();
    ExpectSameContent(opened.Reading(), bench.reader->Reading());
  }
}

TEST_F(TFileFixture, FamilyFiveFileHoldsOnlyItsTwoAreas) {
  TBench bench("QV-D-e");
  ASSERT_TRUE(bench.ReadDirect()) << bench.reader->LastErrorText();
  const auto bytes = TEventLogFile::Serialize(bench.reader->Reading());
  // The header holds a 32-bit offset per area slot starting at byte 7. The seven checked slots end
  // at byte 35, and the header stays zero from there up to 127, where the first record starts.
  auto offset = [&](int slot) { return Le32(bytes.data() + 7 + 4 * slot); };
  EXPECT_EQ(offset(0), 127u);
  // Slot 3 follows the events record, which has 12 bytes before its data and then 999 records of
  // 16 bytes. The file ends after slot 3's own 12 bytes and its 2-byte pointer.
  EXPECT_EQ(offset(3), 127u + 12 + 999 * 16);
  for (int slot : {1, 2, 4, 5, 6}) EXPECT_EQ(offset(slot), 0u) << slot;
  EXPECT_EQ(bytes.size(), offset(3) + 12 + 2);
  EXPECT_TRUE(std::all_of(bytes.begin() + 35, bytes.begin() + 127, [](std::uint8_t b) { return b == 0; }));
}

// Damaged files are refused with a reason, never read past their end.
TEST_F(TFileFixture, MalformedFilesAreRefused) {
  TBench bench("QVM-M-e-9");
  ASSERT_TRUE(bench.ReadDirect());
  const auto good = TEventLogFile::Serialize(bench.reader->Reading());
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // The offsets of slot 1 and slot 3 sit at bytes 11 and 19. Their records hold a size at offset
  // 8, which two of the cases overwrite.
  const std::uint32_t slot1 = Le32(good.data() + 11);
  const std::uint32_t slot3 = Le32(good.data() + 19);
  struct Case {
    const char* What;
    std::function<void(std::vector<std::uint8_t>&)> Damage;
  };
  // Byte 23 is the offset of slot 4 and byte 4 holds the family. Each case damages its own copy of
  // a good file.
  const Case cases[] = {
      {"shorter than the header", [](auto& b) { b.resize(100); }},
      {"no events record", [&](auto& b) { put32(b, 7, 0); }},
      {"events offset past the end", [&](auto& b) { put32(b, 7, 0xFFFFFFF0u); }},
      {"events offset inside the header", [&](auto& b) { put32(b, 7, 50); }},
      {"names size past the end", [&](auto& b) { put32(b, slot1 + 8, 0xFFFFFFFFu); }},
      {"registered devices missing", [&](auto& b) { put32(b, 23, 0); }},
      {"family 7", [](auto& b) { b[4] = 7; }},
      {"ring pointer of one byte", [&](auto& b) { put32(b, slot3 + 8, 1); }},
      {"cut in the last record", [](auto& b) { b.resize(b.size() - 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto bytes = good;
    c.Damage(bytes);
    std::string error;
    EXPECT_FALSE(TEventLogFile::Parse(bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

// A file that does not load leaves the reading that was there.
TEST_F(TFileFixture, FailedOpenKeepsThePreviousReading) {
  // Both a file cut in half and a file that does not exist must fail and leave the earlier reading
  // untouched.
  TBench bench("QVM-M-e-9");
  ASSERT_TRUE(bench.ReadDirect());
  const TEventLogReading before = bench.reader->Reading();
  const fs::path bad = folder / "bad.rrpt";
  auto bytes = TEventLogFile::Serialize(before);
  bytes.resize(bytes.size() / 2);
  {
    std::ofstream out(bad, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_FALSE(bench.reader->LoadFromFile(bad));
  EXPECT_FALSE(bench.reader->LastErrorText().empty());
  EXPECT_FALSE(bench.reader->LoadFromFile(folder / "missing.rrpt"));
  ExpectSameContent(bench.reader->Reading(), before);
}
