/*
 * Writes a reading in the event-log file layout and reads it back. Serialize fills the 127-byte
 * header with the device descriptor. For each area present, it writes into the slot table the
 * offset of a record appended after the header. Parse reads the descriptor first, then asks
 * RequiredSlots which areas that family needs. It checks and copies each of those through
 * ReadArea, then passes the reading to TEventLogParser to rebuild its lists. Save and Load wrap
 * these two steps in an atomic write and a size-limited file read.
 */
#include "eventlog/EventLogFile.h"

#include "common/AtomicFile.h"
#include "common/BoundedFileReader.h"
#include "common/LittleEndian.h"
#include "eventlog/EventLogParser.h"

#include <algorithm>

namespace EventLog {

namespace {

// The slot table starts right after the seven descriptor bytes.
constexpr std::size_t kOffsetTable = 7;

void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::optional<TEventLogReading> Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> TEventLogFile::Serialize(const TEventLogReading& reading) {
  // The header starts zeroed, so absent slots keep offset 0 and the padding stays zero.
  std::vector<std::uint8_t> bytes(kHeaderSize, 0);
  kelmo::WriteLe16(bytes.data(), reading.Descriptor.DeviceCode);
  kelmo::WriteLe16(bytes.data() + 2, reading.Descriptor.Variant);
  bytes[4] = reading.Descriptor.Major;
  bytes[5] = reading.Descriptor.Minor;
  bytes[6] = reading.Descriptor.Build;
  for (int slot = 0; slot < Area::kCount; ++slot) {
    const TSarvoTable* area = reading.AreaAt(slot);
    if (!area) continue;
    kelmo::WriteLe32(bytes.data() + kOffsetTable + 4 * static_cast<std::size_t>(slot),
                     static_cast<std::uint32_t>(bytes.size()));
    AppendLe32(bytes, static_cast<std::uint32_t>(area->TableId()));
    AppendLe32(bytes, static_cast<std::uint32_t>(area->Start()));
    AppendLe32(bytes, static_cast<std::uint32_t>(area->Size()));
    bytes.insert(bytes.end(), area->Bytes().begin(), area->Bytes().end());
  }
  return bytes;
}

bool TEventLogFile::Save(const TEventLogReading& reading, const std::filesystem::path& path, std::string* error) {
  return kelmo::AtomicFile::Write(path, Serialize(reading), error);
}

// Families other than 1, 2, 3 and 5 get no slots, and Parse refuses them.
std::vector<int> TEventLogFile::RequiredSlots(int family) {
  switch (family) {
    case 1:
    case 3:
      return {Area::kEvents, Area::kNames, Area::kPartitionIndex, Area::kRingPointer, Area::kRegisteredDevices};
    case 2:
      return {Area::kEvents,       Area::kNames,      Area::kPartitionIndex, Area::kRingPointer,
              Area::kRegisteredDevices, Area::kExtra1, Area::kExtra2};
    case 5:
      return {Area::kEvents, Area::kRingPointer};
    default:
      return {};
  }
}

bool TEventLogFile::ReadArea(std::span<const std::uint8_t> bytes, int slot, TEventLogReading& reading,
                             std::string& error) {
  // The offset is held in 64 bits, so adding the record header size below cannot overflow for any
  // 32-bit offset.
  const std::uint64_t offset = kelmo::ReadLe32(bytes.data() + kOffsetTable + 4 * static_cast<std::size_t>(slot));
  const std::string which = "the record of area " + std::to_string(slot);
  if (offset == 0) {
    error = "the file lacks " + which;
    return false;
  }
  if (offset < kHeaderSize || offset + kRecordHeaderSize > bytes.size()) {
    error = which + " starts outside the file (offset " + std::to_string(offset) + ")";
    return false;
  }
  const std::uint8_t* record = bytes.data() + offset;
  const std::uint64_t size = kelmo::ReadLe32(record + 8);
  // The check is done by subtraction, which the test above keeps from going negative. For example,
  // a 200-byte file with a record at offset 127 allows at most 200-127-12 = 61 data bytes.
  if (size > bytes.size() - offset - kRecordHeaderSize) {
    error = which + " claims " + std::to_string(size) + " bytes, more than the file holds";
    return false;
  }
  TSarvoTable area(static_cast<std::int32_t>(kelmo::ReadLe32(record)),
                   static_cast<std::int32_t>(kelmo::ReadLe32(record + 4)), static_cast<std::int32_t>(size));
  std::copy_n(record + kRecordHeaderSize, size, area.Data());
  reading.Areas[static_cast<std::size_t>(slot)] = std::move(area);
  return true;
}

std::optional<TEventLogReading> TEventLogFile::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.size() < kHeaderSize)
    return Fail(error, "the file is too short for an event log (" + std::to_string(bytes.size()) + " bytes)");
  TEventLogReading reading;
  reading.Descriptor.DeviceCode = kelmo::ReadLe16(bytes.data());
  reading.Descriptor.Variant = kelmo::ReadLe16(bytes.data() + 2);
  reading.Descriptor.Major = bytes[4];
  reading.Descriptor.Minor = bytes[5];
  reading.Descriptor.Build = bytes[6];
  // The family comes from the descriptor just read, so the descriptor decides which areas must be
  // present.
  const std::vector<int> slots = RequiredSlots(reading.Family());
  if (slots.empty())
    return Fail(error, "the file holds an event log of family " + std::to_string(reading.Family()) +
                           ", which cannot be opened");
  std::string reason;
  for (int slot : slots)
    if (!ReadArea(bytes, slot, reading, reason)) return Fail(error, reason);
  // Every family that RequiredSlots accepts includes the ring pointer, so this area is present by
  // now.
  if (reading.AreaAt(Area::kRingPointer)->Size() < 2)
    return Fail(error, "the ring-pointer record of the file is shorter than 2 bytes");
  TEventLogParser::ParseAreas(reading);
  return reading;
}

std::optional<TEventLogReading> TEventLogFile::Load(const std::filesystem::path& path, std::string* error) {
  std::string reason;
  const auto bytes = kelmo::BoundedFileReader::Read(path, kMaxFileSize, &reason);
  if (!bytes) return Fail(error, reason);
  auto reading = Parse(*bytes, &reason);
  // The path is added only to parse failures; read failures keep the reader's own reason.
  if (!reading) return Fail(error, "\"" + path.string() + "\": " + reason);
  return reading;
}

}  // namespace EventLog
