#pragma once

#include "eventlog/EventLogReading.h"
#include "link/Clock.h"
#include "link/Port.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace SarvoMap {
class TSarvoMemoryMap;
}

namespace EventLog {

// Gets a panel's event log into the program: over the panel's own event-log protocol
// (the panel in its event-log reading state), from the four blocks of its configuration
// memory, or from an event-log file. Whatever the source, the result is one
// TEventLogReading.
//
// The direct protocol: requests start 55 FF FF and a command byte, answers start AA;
// checksums are CRC-16/MODBUS, low byte first. Every exchange is Purge, Write, Purge, an
// optional pause, one Read of the longest answer (its real length from BytesRead), the
// checks, then the release frame 55 FF FF 00.
class TEventLogReader {
 public:
  struct TDirectoryEntry {
    std::int32_t TableId = 0;
    std::int32_t Start = 0;
    std::int32_t Size = 0;
  };

  // Longest answers: a chunk of the newer protocol and of the older one.
  static constexpr std::uint32_t kMaxChunkAnswerNew = 258;
  static constexpr std::uint32_t kMaxChunkAnswerOld = 259;
  // Areas larger than this are a damaged directory, not something to allocate.
  static constexpr std::int32_t kMaxAreaSize = 1 << 20;

  // `port` may be null for a reader that only opens files; it is not owned.
  explicit TEventLogReader(TPort* port = nullptr);
  TEventLogReader(TPort* port, TClock& clock);

  // --- direct reading ----------------------------------------------------------
  bool Identify();
  // Directory, every area of the family, the parsers and the events. Progress 5..50.
  bool ReadLog();
  bool ReadDirectory();
  // Number of data bytes the panel returned for (table id, address), or -1.
  int ReadChunk(std::int32_t tableId, std::uint32_t address);
  bool ReadArea(TSarvoTable& table);

  // --- configuration mode ------------------------------------------------------
  void SetDescriptor(const TDeviceDescriptor& descriptor);
  // Builds every area from "event_count", "event_vector", "partition_name" and
  // "eventlog_data" (values read from the panel). `predefinedNames` is the catalogue's
  // list of partition names, each ended by "/". A missing block throws the map's
  // look-up error.
  bool LoadFromMemoryMap(const SarvoMap::TSarvoMemoryMap& map, const std::string& predefinedNamesUtf8);

  // --- files --------------------------------------------------------------------
  bool SaveToFile(const std::filesystem::path& path);
  // Replaces the reading only when the whole file loads; otherwise it stays as it was.
  bool LoadFromFile(const std::filesystem::path& path);

  // --- results ------------------------------------------------------------------
  const TEventLogReading& Reading() const { return reading_; }
  TEventLogReading& Reading() { return reading_; }
  const std::vector<TDirectoryEntry>& Directory() const { return directory_; }
  bool NewProtocol() const { return reading_.NewProtocol; }
  int Family() const { return reading_.Family(); }
  // Catalogue message 20 (family 1), 21 (3), 22 (5) or 23; empty without the newer protocol.
  std::string FamilyName() const;
  // "ev1.9.4"; empty without the newer protocol.
  std::string VersionText() const;
  // Why the last operation failed, in words; empty after a success.
  const std::string& LastErrorText() const { return lastError_; }

  // Progress position 0..100 of a reading or a file load.
  void SetProgress(std::function<void(int)> progress) { progress_ = std::move(progress); }

 private:
  bool Exchange(const std::vector<std::uint8_t>& request, std::uint32_t pauseMs, std::uint32_t maxLength,
                std::vector<std::uint8_t>& answer, const std::string& what);
  void SendRelease();
  bool Fail(const std::string& text);
  void Progress(int position);
  int ExpectedDirectoryLength() const;
  bool CreateAreas();
  bool CreateArea(int slot, std::size_t entry);
  bool ReadAreaSlot(int slot);

  TPort* port_;
  TClock* clock_;
  TEventLogReading reading_;
  std::vector<TDirectoryEntry> directory_;
  std::vector<std::uint8_t> received_;
  std::function<void(int)> progress_;
  std::string lastError_;
};

}  // namespace EventLog
