#pragma once
// Catalogues and crafted readings for the event-log tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "eventlog/DecodeInput.h"
#include "messages/MessageSignatures.h"
#include "messages/Mui.h"

namespace EventLogTest {

// The parameter bytes of a crafted record; w4 overlaps b4 and the low byte of w5,
// w2 overlaps b2 and b3.
struct TParams {
  std::uint8_t b2 = 0, b3 = 0, b4 = 0;
  std::uint16_t w5 = 0, w7 = 0;
  std::uint8_t b9 = 0;
};

inline EventLog::TRawRecord Record(std::uint16_t code, const TParams& p = {}, const char* bcdDate = "\x31\x12\x15",
                                   const char* bcdTime = "\x23\x59\x07") {
  EventLog::TRawRecord raw{};
  raw[0] = code & 0xFF;
  raw[1] = code >> 8;
  raw[2] = p.b2;
  raw[3] = p.b3;
  raw[4] = p.b4;
  raw[5] = p.w5 & 0xFF;
  raw[6] = p.w5 >> 8;
  raw[7] = p.w7 & 0xFF;
  raw[8] = p.w7 >> 8;
  raw[9] = p.b9;
  raw[10] = static_cast<std::uint8_t>(bcdTime[2]);
  raw[11] = static_cast<std::uint8_t>(bcdTime[1]);
  raw[12] = static_cast<std::uint8_t>(bcdTime[0]);
  raw[13] = static_cast<std::uint8_t>(bcdDate[0]);
  raw[14] = static_cast<std::uint8_t>(bcdDate[1]);
  raw[15] = static_cast<std::uint8_t>(bcdDate[2]);
  return raw;
}

// A reading with partition names, registered devices of every kind and, for
// family 2, five zone types (0, 4, 2, 3, 9 for w7 = 1 to 5).
inline EventLog::TDecodeInput Reading(int family, const std::string& genericWord) {
  EventLog::TDecodeInput input;
  input.Family = family;
  input.Names = {"Hall", "Office", genericWord + " main"};
  // Partition 4 points past the names.
  input.PartitionNameIndex = {1, 2, 3, 9};
  input.RegDevs = {{1, 7}, {2, 20}, {3, 21}, {4, 341}, {5, 6138}, {6, 352}, {8, 99}};
  if (family == 2) {
    input.ZoneTypes = TSarvoTable(12, 0, 5);
    const std::uint8_t zones[] = {0, 4, 2, 3, 9};
    for (int i = 0; i < 5; ++i) input.ZoneTypes[i] = zones[i];
  }
  return input;
}

// Loads a catalogue into the message table for the test and gives the program
// folder back afterwards.
class CatalogueFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    Mui::SetProgramFolder(savedFolder_);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  void UseShippedCatalogue() {
    Mui::SetProgramFolder(KELMO_SOURCE_DIR "/");
    Mui::LoadMessages("RU");
  }

  // Every message the program uses reads "M<n>", with "(%d)" per value it takes,
  // so an expected text names its message exactly, even where two real texts agree.
  void UseSymbolicCatalogue() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("kelmo-evlog-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::create_directories(root_ / "drv_base");
    std::ofstream out(root_ / "drv_base" / "Messages.RU.xml");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<messages>\n";
    for (const Mui::MessageSignature& row : Mui::MessageSignatures()) {
      std::string text = "M" + std::to_string(row.number);
      for (const char* letter = row.signature; *letter; ++letter) text += std::string("(%") + *letter + ")";
      out << "<message number=\"" << row.number << "\">" << text << "</message>\n";
    }
    out << "</messages>\n";
    out.close();
    Mui::SetProgramFolder(root_.string() + "/");
    Mui::LoadMessages("RU");
  }

  std::filesystem::path root_;

 private:
  std::string savedFolder_ = Mui::ProgramFolder();
};

}  // namespace EventLogTest

namespace EventLogTest {

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("kelmo-evstore-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace EventLogTest

#include "common/Cp1251Codec.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogParser.h"

namespace EventLogTest {

// A reading as a panel or an event-log file holds it: the areas with their bytes,
// the lists parsed from them. Names are given as UTF-8 and stored as Windows-1251.
inline EventLog::TEventLogReading StoredReading(const EventLog::TDecodeInput& input) {
  using namespace EventLog;
  TEventLogReading reading;
  reading.Descriptor.DeviceCode = 305;
  reading.Descriptor.Major = static_cast<std::uint8_t>(input.Family);
  const auto area = [&](int slot, int tableId, const std::vector<std::uint8_t>& bytes) {
    TSarvoTable table(tableId, 0, static_cast<std::int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), table.Bytes().begin());
    reading.Areas[static_cast<size_t>(slot)] = table;
  };
  std::vector<std::uint8_t> events, names, index, ring{0, 0}, devices;
  for (const EventElement& event : input.Events) events.insert(events.end(), event.Raw.begin(), event.Raw.end());
  for (const std::string& name : input.Names) {
    const std::string bytes = kelmo::Cp1251Codec::FromUtf8(name);
    names.insert(names.end(), bytes.begin(), bytes.end());
    names.push_back(0);
  }
  for (std::uint16_t value : input.PartitionNameIndex) index.insert(index.end(), {std::uint8_t(value), std::uint8_t(value >> 8)});
  for (const RegDev& device : input.RegDevs) {
    devices.push_back(static_cast<std::uint8_t>(device.Address));
    devices.push_back(static_cast<std::uint8_t>(device.Type));
    if (input.Family == 2) devices.push_back(static_cast<std::uint8_t>(device.Type >> 8));
  }
  area(Area::kEvents, 8, events);
  if (input.Family != 5) {
    area(Area::kNames, 9, names);
    area(Area::kPartitionIndex, 10, index);
    area(Area::kRegisteredDevices, 14, devices);
  }
  area(Area::kRingPointer, 13, ring);
  if (input.Family == 2) {
    area(Area::kExtra1, 15, {0});
    area(Area::kExtra2, 16, input.ZoneTypes.Bytes());
  }
  // Numbering comes from the ring: a ring that is not full counts from slot 1.
  EventLog::TEventLogParser::ParseAreas(reading);
  return reading;
}

}  // namespace EventLogTest
