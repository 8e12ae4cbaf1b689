/*
 * Fills a TEventLogReading from one of three sources (a panel over a port, a configuration memory
 * map, or a file) and can save it to a file. A direct read starts with Identify, which sets the
 * protocol flag and descriptor that ReadLog depends on. ReadLog then fetches the directory, sizes
 * each slot from it, and reads each area in chunks, parsing as it goes. The ring pointer is always
 * parsed before the events. Each exchange that reaches an open port ends with a release frame.
 * Failures leave their reason in lastError_, and most successes clear it.
 */
#include "eventlog/EventLogReader.h"

#include "common/Cp1251Codec.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventLogParser.h"
#include "link/Crc16.h"
#include "link/SystemClock.h"
#include "messages/Mui.h"

#include <algorithm>
#include <cstdio>

namespace EventLog {

namespace {

constexpr std::uint8_t kAnswerSync = 0xAA;
constexpr std::uint8_t kIdentify = 0x80;
constexpr std::uint8_t kDirectory = 0x81;
constexpr std::uint8_t kRead = 0x82;
// These two answer lengths tell the protocols apart in Identify; the larger one is also the read
// limit.
constexpr std::uint32_t kIdentifyAnswerNew = 11;
constexpr std::uint32_t kIdentifyAnswerOld = 7;
constexpr std::uint32_t kIdentifyPauseMs = 20;
constexpr std::uint32_t kDirectoryPauseMs = 100;
// The device code assumed for a panel that answers identification in the older, shorter form.
constexpr std::uint16_t kOldProtocolDeviceCode = 305;
// An older-protocol directory of exactly this length makes ReadDirectory set the major number to
// 5.
constexpr std::uint32_t kOldFamily5DirectoryLength = 16;

// Synthetic table ids of a configuration-mode reading.
constexpr std::int32_t kEventsTable = 8;
constexpr std::int32_t kNamesTable = 9;
constexpr std::int32_t kIndexTable = 10;
constexpr std::int32_t kPointerTable = 13;
constexpr std::int32_t kDevicesTable = 14;
// The device list of a configuration-mode reading: four receivers and two modules.
constexpr std::uint8_t kFixedDevices[] = {1, 7, 2, 7, 3, 7, 4, 7, 5, 20, 6, 21};
// Each partition's own name takes this many bytes, padded with spaces.
constexpr std::size_t kPartitionNameLength = 8;

// Builds the frame as the fixed start and command, then the body, then a Modbus CRC over
// everything before it. For example, a new-protocol read body of 7 bytes gives a 13-byte frame.
std::vector<std::uint8_t> Request(std::uint8_t command, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> frame;
  frame.reserve(4 + body.size() + 2);
  for (std::uint8_t byte : {std::uint8_t{0x55}, std::uint8_t{0xFF}, std::uint8_t{0xFF}, command}) frame.push_back(byte);
  for (std::uint8_t byte : body) frame.push_back(byte);
  AppendLe16(frame, TCrc16::Modbus(frame.data(), frame.size()));
  return frame;
}

// Reads the first two bytes of a block's value as little-endian. A one-byte value gives just that
// byte, and an empty value gives 0.
std::uint16_t BlockWord(const SarvoMap::TSarvoMemoryMap& map, const char* name) {
  const auto value = map[name].CurrentValue();
  if (value.empty()) return 0;
  return static_cast<std::uint16_t>(value[0] | (value.size() > 1 ? value[1] << 8 : 0));
}

// Takes exactly 8 bytes without stopping at a zero, and drops only trailing spaces.
std::string TrimmedName(const std::uint8_t* bytes) {
  std::string name(reinterpret_cast<const char*>(bytes), kPartitionNameLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

TEventLogReader::TEventLogReader(TPort* port) : TEventLogReader(port, TSystemClock::Instance()) {}

TEventLogReader::TEventLogReader(TPort* port, TClock& clock) : port_(port), clock_(&clock) {}

// Always returns false, so callers can write `return Fail(...)`.
bool TEventLogReader::Fail(const std::string& text) {
  lastError_ = text;
  return false;
}

void TEventLogReader::Progress(int position) {
  if (progress_) progress_(position);
}

// ---------------------------------------------------------------------------
// Frames

void TEventLogReader::SendRelease() {
  // The release is the request start with command 0 and no CRC.
  static const std::uint8_t release[4] = {0x55, 0xFF, 0xFF, 0x00};
  port_->Purge();
  port_->Write(release, sizeof release);
}

// Sends a request, waits pauseMs, reads at most maxLength bytes and checks the answer. The answer
// must start with AA, hold at least 4 bytes, and end with a CRC that matches the bytes before it.
// `answer` is cleared first, so it is empty after any failure.
bool TEventLogReader::Exchange(const std::vector<std::uint8_t>& request, std::uint32_t pauseMs,
                               std::uint32_t maxLength, std::vector<std::uint8_t>& answer, const std::string& what) {
  answer.clear();
  if (port_ == nullptr || !port_->IsOpen()) return Fail(what + ": the port is not open");
  port_->Purge();
  const bool sent = port_->Write(request.data(), static_cast<std::uint32_t>(request.size()));
  port_->Purge();
  if (!sent) return Fail(what + ": the request could not be sent");
  if (pauseMs > 0) clock_->Sleep(pauseMs);
  std::vector<std::uint8_t> buffer(maxLength, 0);
  port_->Read(buffer.data(), maxLength);
  // BytesRead is clamped so the buffer never grows past what was read into it.
  buffer.resize(std::min(port_->BytesRead(), maxLength));
  // The panel waits for the release whatever it sent.
  SendRelease();
  if (buffer.empty()) return Fail(what + ": the panel did not answer");
  if (buffer[0] != kAnswerSync) return Fail(what + ": the answer does not start with AA");
  // Four bytes is the smallest answer: two header bytes plus the two CRC bytes. ReadChunk relies
  // on this when it strips them.
  if (buffer.size() < 4) return Fail(what + ": the answer is too short (" + std::to_string(buffer.size()) + " bytes)");
  if (TCrc16::Modbus(buffer.data(), buffer.size() - 2) != Le16(buffer.data() + buffer.size() - 2))
    return Fail(what + ": checksum mismatch");
  answer = std::move(buffer);
  lastError_.clear();
  return true;
}

// ---------------------------------------------------------------------------
// Direct reading

bool TEventLogReader::Identify() {
  std::vector<std::uint8_t> answer;
  if (!Exchange(Request(kIdentify, {0x00}), kIdentifyPauseMs, kIdentifyAnswerNew, answer, "identification"))
    return false;
  // An 11-byte answer carries the descriptor at offsets 2 to 8.
  if (answer.size() == kIdentifyAnswerNew) {
    reading_.NewProtocol = true;
    reading_.Descriptor.DeviceCode = Le16(answer.data() + 2);
    reading_.Descriptor.Variant = Le16(answer.data() + 4);
    reading_.Descriptor.Major = answer[6];
    reading_.Descriptor.Minor = answer[7];
    reading_.Descriptor.Build = answer[8];
    return true;
  }
  // A 7-byte answer carries no descriptor, so a default one is used, with the fixed device code
  // and major 1.
  if (answer.size() == kIdentifyAnswerOld) {
    reading_.NewProtocol = false;
    reading_.Descriptor = TDeviceDescriptor{};
    reading_.Descriptor.DeviceCode = kOldProtocolDeviceCode;
    reading_.Descriptor.Major = 1;
    return true;
  }
  return Fail("identification: the panel answered with " + std::to_string(answer.size()) + " bytes");
}

// The directory answer size for each protocol and family; 0 means the family is refused.
int TEventLogReader::ExpectedDirectoryLength() const {
  if (!reading_.NewProtocol) return Family() == 5 ? 16 : 34;
  switch (Family()) {
    case 1:
    case 3: return 54;
    case 2: return 74;
    case 5: return 24;
    default: return 0;
  }
}

bool TEventLogReader::ReadDirectory() {
  directory_.clear();
  const int expected = ExpectedDirectoryLength();
  if (expected == 0)
    return Fail("the event log of family " + std::to_string(Family()) + " cannot be read");
  std::vector<std::uint8_t> answer;
  if (!Exchange(Request(kDirectory, {0x01, 0x01}), kDirectoryPauseMs, static_cast<std::uint32_t>(expected), answer,
                "directory"))
    return false;
  // Only a new-protocol answer must match the expected length exactly. An older answer may be
  // shorter, and a length of 16 sets major 5.
  if (reading_.NewProtocol && answer.size() != static_cast<std::size_t>(expected))
    return Fail("directory: " + std::to_string(answer.size()) + " bytes instead of " + std::to_string(expected));
  if (!reading_.NewProtocol && answer.size() == kOldFamily5DirectoryLength) reading_.Descriptor.Major = 5;
  const std::size_t entrySize = reading_.NewProtocol ? 10 : 6;
  // The entries lie between the two header bytes and the CRC. For example, a 54-byte answer gives
  // (54-4)/10 = 5 entries, a 74-byte answer gives 7, and an old 34-byte answer gives (34-4)/6 = 5.
  const std::size_t entries = (answer.size() - 4) / entrySize;
  for (std::size_t e = 0; e < entries; ++e) {
    const std::uint8_t* at = answer.data() + 2 + e * entrySize;
    TDirectoryEntry entry;
    entry.TableId = Le16(at);
    if (reading_.NewProtocol) {
      entry.Start = static_cast<std::int32_t>(Le32(at + 2));
      // Sizes are capped to fit int32_t; CreateArea then refuses anything above kMaxAreaSize.
      entry.Size = static_cast<std::int32_t>(std::min<std::uint32_t>(Le32(at + 6), 0x7FFFFFFF));
    } else {
      entry.Start = Le16(at + 2);
      entry.Size = Le16(at + 4);
    }
    directory_.push_back(entry);
  }
  // Entry 0 becomes the events area in CreateAreas, so a missing or empty entry 0 ends the read.
  if (directory_.empty() || directory_[0].Size == 0) return Fail("directory: the panel lists no events area");
  return true;
}

// Asks for the table's data from `address` and appends the answer's payload to received_. Returns
// the payload length, or -1 with lastError_ set.
int TEventLogReader::ReadChunk(std::int32_t tableId, std::uint32_t address) {
  std::vector<std::uint8_t> body;
  std::uint32_t maxLength = kMaxChunkAnswerNew;
  if (reading_.NewProtocol) {
    body.push_back(0x06);
    AppendLe16(body, static_cast<std::uint16_t>(tableId));
    AppendLe32(body, address);
  } else {
    // The older request carries a 16-bit address, so a larger address cannot be requested.
    if (address > 0xFFFF) {
      Fail("area " + std::to_string(tableId) + ": address beyond the older protocol's 16 bits");
      return -1;
    }
    body.push_back(0x04);
    AppendLe16(body, static_cast<std::uint16_t>(tableId));
    AppendLe16(body, static_cast<std::uint16_t>(address));
    maxLength = kMaxChunkAnswerOld;
  }
  std::vector<std::uint8_t> answer;
  if (!Exchange(Request(kRead, body), 0, maxLength, answer, "area " + std::to_string(tableId))) return -1;
  // Drops the two header bytes and the two CRC bytes.
  received_.insert(received_.end(), answer.begin() + 2, answer.end() - 2);
  return static_cast<int>(answer.size()) - 4;
}

bool TEventLogReader::ReadArea(TSarvoTable& table) {
  received_.clear();
  std::int64_t offset = 0;
  // Each answer advances the offset by however much it carried, so the total can overshoot the
  // area. A zero-length answer fails instead of repeating the same request forever.
  while (offset < table.Size()) {
    const int count = ReadChunk(table.TableId(), static_cast<std::uint32_t>(table.Start() + offset));
    if (count < 0) return false;
    if (count == 0) return Fail("area " + std::to_string(table.TableId()) + ": the panel returned no data");
    offset += count;
  }
  // The panel decides how much each answer carries; what lies beyond the area is dropped.
  std::copy_n(received_.begin(), table.Size(), table.Data());
  return true;
}

// Sizes a slot from one directory entry. The entry index matches the slot except where CreateAreas
// passes a different one.
bool TEventLogReader::CreateArea(int slot, std::size_t entry) {
  if (entry >= directory_.size())
    return Fail("directory: the panel lists " + std::to_string(directory_.size()) + " areas, too few for family " +
                std::to_string(Family()));
  const TDirectoryEntry& e = directory_[entry];
  if (e.Size < 0 || e.Size > kMaxAreaSize)
    return Fail("directory: area " + std::to_string(e.TableId) + " claims " + std::to_string(e.Size) + " bytes");
  reading_.Areas[static_cast<std::size_t>(slot)] = TSarvoTable(e.TableId, e.Start, e.Size);
  return true;
}

bool TEventLogReader::CreateAreas() {
  // All slots are cleared first, so slots the family does not use stay empty and ReadAreaSlot
  // skips them.
  for (auto& area : reading_.Areas) area.reset();
  if (!CreateArea(Area::kEvents, 0)) return false;
  switch (Family()) {
    case 1:
    case 3:
    case 2:
      // Families 1, 2 and 3 take the directory entry with the same index as the slot, from names
      // through registered devices.
      for (int slot = Area::kNames; slot <= Area::kRegisteredDevices; ++slot)
        if (!CreateArea(slot, static_cast<std::size_t>(slot))) return false;
      if (Family() == 2)
        return CreateArea(Area::kExtra1, 5) && CreateArea(Area::kExtra2, 6);
      return true;
    case 5:
      // Family 5 has only the events and the ring pointer, and the ring pointer is in entry 1.
      return CreateArea(Area::kRingPointer, 1);
    default:
      return Fail("the event log of family " + std::to_string(Family()) + " cannot be read");
  }
}

bool TEventLogReader::ReadAreaSlot(int slot) {
  auto& area = reading_.Areas[static_cast<std::size_t>(slot)];
  // An empty slot counts as read successfully.
  return !area || ReadArea(*area);
}

// Needs Identify to have run first for the protocol and descriptor. The lists are cleared before
// any area is read, so a failure partway through leaves only the lists parsed up to that point.
bool TEventLogReader::ReadLog() {
  Progress(5);
  if (!ReadDirectory()) return false;
  Progress(10);
  if (!CreateAreas()) return false;
  reading_.Names.clear();
  reading_.PartitionNameIndex.clear();
  reading_.RegDevs.clear();
  reading_.Events.clear();
  reading_.RingPointer = 0;
  Progress(15);
  if (!ReadAreaSlot(Area::kNames)) return false;
  if (const TSarvoTable* names = reading_.AreaAt(Area::kNames)) reading_.Names = TEventLogParser::ParseNames(*names);
  Progress(20);
  if (!ReadAreaSlot(Area::kPartitionIndex)) return false;
  if (const TSarvoTable* index = reading_.AreaAt(Area::kPartitionIndex))
    reading_.PartitionNameIndex = TEventLogParser::ParsePartitionIndex(*index);
  Progress(25);
  // The ring pointer has to be parsed before BuildEvents uses it below.
  if (!ReadAreaSlot(Area::kRingPointer)) return false;
  if (const TSarvoTable* pointer = reading_.AreaAt(Area::kRingPointer))
    reading_.RingPointer = TEventLogParser::ParseRingPointer(*pointer);
  Progress(30);
  if (!ReadAreaSlot(Area::kRegisteredDevices)) return false;
  if (const TSarvoTable* devices = reading_.AreaAt(Area::kRegisteredDevices))
    reading_.RegDevs = TEventLogParser::ParseRegDevs(*devices, TEventLogParser::RegDevEntrySize(Family()));
  Progress(35);
  if (!ReadAreaSlot(Area::kExtra1)) return false;
  Progress(40);
  if (!ReadAreaSlot(Area::kExtra2)) return false;
  Progress(45);
  if (!ReadAreaSlot(Area::kEvents)) return false;
  const TSarvoTable& events = *reading_.AreaAt(Area::kEvents);
  // A direct read refuses a partial trailing record, which BuildEvents on its own would silently
  // drop.
  if (events.Size() % static_cast<std::int32_t>(kRecordSize) != 0)
    return Fail("the events area holds " + std::to_string(events.Size()) + " bytes, not whole 16-byte records");
  reading_.Events = TEventLogParser::BuildEvents(events, reading_.RingPointer);
  Progress(50);
  return true;
}

// ---------------------------------------------------------------------------
// Configuration mode

void TEventLogReader::SetDescriptor(const TDeviceDescriptor& descriptor) { reading_.Descriptor = descriptor; }

// Builds a reading from configuration blocks instead of asking the panel. It makes up areas with
// fixed table ids so the result saves to a file the same way a direct read does. The descriptor
// and protocol flag are kept from the current reading, and a failure leaves the current reading
// unchanged.
bool TEventLogReader::LoadFromMemoryMap(const SarvoMap::TSarvoMemoryMap& map, const std::string& predefinedNamesUtf8) {
  const std::uint16_t count = BlockWord(map, "event_count");
  const std::uint16_t pointer = BlockWord(map, "event_vector");
  const auto partitions = map["partition_name"].CurrentValue();
  const auto ring = map["eventlog_data"].CurrentValue();

  TEventLogReading reading;
  reading.Descriptor = reading_.Descriptor;
  reading.NewProtocol = reading_.NewProtocol;
  reading.RingPointer = pointer;
  TSarvoTable pointerArea(kPointerTable, 0, 2);
  pointerArea[0] = static_cast<std::uint8_t>(pointer);
  pointerArea[1] = static_cast<std::uint8_t>(pointer >> 8);

  // The catalogue's names come first: a partition's byte indexes them.
  const std::string predefined = kelmo::Cp1251Codec::FromUtf8(predefinedNamesUtf8);
  // Names are split at each '/'; any text after the last '/' is not taken.
  for (std::size_t from = 0, slash; (slash = predefined.find('/', from)) != std::string::npos; from = slash + 1)
    reading.Names.push_back(predefined.substr(from, slash - from));

  // A byte per partition, then a name of 8 bytes per partition: 16 or 48 partitions by
  // the block's size, which always matches its layout.
  const std::size_t partitionCount = partitions.size() >= 48 * (1 + kPartitionNameLength) ? 48 : 16;
  // For example, a 144-byte block gives 16 partitions of 9 bytes each, and a block under 144 bytes
  // is refused.
  if (partitions.size() < partitionCount * (1 + kPartitionNameLength))
    return Fail("the block \"partition_name\" holds " + std::to_string(partitions.size()) + " bytes, too few");
  for (std::size_t p = 0; p < partitionCount; ++p) {
    const std::uint8_t choice = partitions[p];
    // '8' and '?' select the partition's own name, stored after all the choice bytes. Its index is
    // that name's 1-based position in Names.
    if (choice == '8' || choice == '?') {
      reading.Names.push_back(TrimmedName(partitions.data() + partitionCount + kPartitionNameLength * p));
      reading.PartitionNameIndex.push_back(static_cast<std::uint16_t>(reading.Names.size()));
    } else {
      // Any other byte selects a catalogue name, stored 1-based; for example, choice 0 gives index
      // 1, the first catalogue name.
      reading.PartitionNameIndex.push_back(static_cast<std::uint16_t>(choice + 1));
    }
  }

  // The names area is rebuilt in the zero-separated form that ParseNames reads back from a file.
  TSarvoTable namesArea(kNamesTable, 0, 0);
  for (const std::string& name : reading.Names) {
    namesArea.Bytes().insert(namesArea.Bytes().end(), name.begin(), name.end());
    namesArea.Bytes().push_back(0);
  }
  TSarvoTable indexArea(kIndexTable, 0, 0);
  for (std::uint16_t value : reading.PartitionNameIndex) AppendLe16(indexArea.Bytes(), value);
  TSarvoTable devicesArea(kDevicesTable, 0, static_cast<std::int32_t>(sizeof kFixedDevices));
  std::copy(std::begin(kFixedDevices), std::end(kFixedDevices), devicesArea.Data());
  reading.RegDevs = TEventLogParser::ParseRegDevs(devicesArea, 2);

  // Never more than the ring holds, whatever the counter says.
  const std::size_t records = std::min<std::size_t>({count, static_cast<std::size_t>(kRingSlots), ring.size() / kRecordSize});
  // For example, a counter of 1200 with a ring block of 999 records gives 999 records, which is
  // 15984 bytes.
  TSarvoTable eventsArea(kEventsTable, 0, static_cast<std::int32_t>(records * kRecordSize));
  std::copy_n(ring.begin(), records * kRecordSize, eventsArea.Data());
  // BuildEvents treats the ring as wrapped only when all kRingSlots records are copied and the
  // pointer lies inside them.
  reading.Events = TEventLogParser::BuildEvents(eventsArea, pointer);

  reading.Areas[Area::kEvents] = std::move(eventsArea);
  reading.Areas[Area::kNames] = std::move(namesArea);
  reading.Areas[Area::kPartitionIndex] = std::move(indexArea);
  reading.Areas[Area::kRingPointer] = std::move(pointerArea);
  reading.Areas[Area::kRegisteredDevices] = std::move(devicesArea);
  // The new reading replaces the current one only after every step above has succeeded.
  reading_ = std::move(reading);
  lastError_.clear();
  return true;
}

// ---------------------------------------------------------------------------
// Files and results

bool TEventLogReader::SaveToFile(const std::filesystem::path& path) {
  std::string error;
  if (!TEventLogFile::Save(reading_, path, &error)) return Fail(error);
  lastError_.clear();
  return true;
}

// Replaces the reading and drops the directory left by any earlier direct read. Progress goes from
// 0 straight to 50, the same point where a direct read ends.
bool TEventLogReader::LoadFromFile(const std::filesystem::path& path) {
  Progress(0);
  std::string error;
  auto loaded = TEventLogFile::Load(path, &error);
  if (!loaded) return Fail(error);
  reading_ = std::move(*loaded);
  directory_.clear();
  lastError_.clear();
  Progress(50);
  return true;
}

std::string TEventLogReader::FamilyName() const {
  // Older-protocol readings have no family name and no version text; both methods return empty.
  if (!reading_.NewProtocol) return {};
  switch (Family()) {
    case 1: return Mui::MessageText(20);
    case 3: return Mui::MessageText(21);
    case 5: return Mui::MessageText(22);
    // Every family other than 1, 3 and 5, family 2 included, gets message 23.
    default: return Mui::MessageText(23);
  }
}

std::string TEventLogReader::VersionText() const {
  if (!reading_.NewProtocol) return {};
  char text[32];
  // For example, major 2, minor 0 and build 7 give "ev2.0.7".
  std::snprintf(text, sizeof text, "ev%d.%d.%d", reading_.Descriptor.Major, reading_.Descriptor.Minor,
                reading_.Descriptor.Build);
  return text;
}

}  // namespace EventLog
