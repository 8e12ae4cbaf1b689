#pragma once
#include "link/DeviceDescriptor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Which protocol generation a simulated device speaks.
enum class TSimFamily {
    ExtendedPanel, // extended frames, window block transfers, radio network, module bridge
    ClassicPanel,  // classic frames and 256-byte pages
    Receiver,      // radio receiver, device code 18: classic identify and the 64-byte stream
};

// A built-in module reached through the extended panel's module bridge (short frames).
struct TSimModuleProfile {
    bool Present = true;
    uint8_t DeviceCode = 0;
    uint8_t Major = 0; // for the voice module: the word bank's version
    uint8_t Minor = 0;
    uint8_t Build = 0;
    uint8_t FirmwareVersion = 10; // the module's own firmware, major * 10 + minor
};

// Settings of the radio operations the simulated panel performs.
struct TSimRadioSettings {
    uint32_t PollsUntilDone = 2; // the n-th poll after a start reports the outcome
    uint8_t FinalStatus = 1;     // 1 = finished as the panel can (0 when it cannot); else this status
    uint8_t KeyFobSecondByte = 0;
    uint8_t RegisteredType = 4;  // type of the next device registered over the air; 1 = a repeater
};

// Where the panel keeps a copy of its radio network in its configuration memory, the
// registration-backup regions of its definition ("backup_region1" to "backup_region4").
struct TSimRadioBackupLayout {
    uint32_t Region1 = 0; // bytes 0-195 the kinds of table 16, 196-199 four id bytes
    uint32_t Region2 = 0; // bytes 0-1 the flag bytes 196-197 of table 16
    uint32_t Region3 = 0; // tables 17, 18 and 19, 196 bytes each
    uint32_t Region4 = 0; // table 20
};

// Which answers a panel gives in its event-log reading state.
enum class TSimEventLogProtocol {
    None, // no event-log protocol (receivers)
    New,  // 11-byte identification, 10-byte directory entries, 32-bit addresses
    Old,  // 7-byte identification, 6-byte directory entries, 16-bit addresses
};

// The panel's event log as its own event-log protocol shows it.
struct TSimEventLogSettings {
    TSimEventLogProtocol Protocol = TSimEventLogProtocol::New;
    uint8_t Family = 0;                  // 0: the descriptor's major version
    std::optional<uint16_t> EventCount;  // set: the ring is rewritten with this many events
    std::optional<uint16_t> RingPointer; // set: ... and this write pointer
    uint32_t ChunkBytes = 240;           // data bytes per read answer (whole records)
};

// Where the ring and its counters sit in the configuration memory ("eventlog_data",
// "event_count", "event_vector"), when the device's definition has them: then the
// event-log protocol and the configuration memory show the same log.
struct TSimEventLogMemory {
    uint32_t RingAddress = 0;
    uint32_t RingSize = 0;
    uint32_t CountAddress = 0;
    uint32_t PointerAddress = 0;
};

// Everything that tells one simulated device from another, except its memory image.
struct TSimDeviceProfile {
    std::string DeviceType;
    TSimFamily Family = TSimFamily::ExtendedPanel;
    TDeviceDescriptor Descriptor;  // what the extended identify reports
    uint8_t ClassicCode = 0;       // classic identify reply byte 2 (11, 31 or 18)
    uint8_t ClassicVersion = 0;    // classic identify reply byte 3: major * 10 + minor
    uint32_t MemorySize = 0;       // size of the configuration memory image
    TSimModuleProfile ReceiverModule{true, 18, 1, 0, 0};
    TSimModuleProfile VoiceModule{true, 26, 2, 1, 7};
    uint32_t ReceiverModuleMemorySize = 2048;
    uint32_t WordBankCapacity = 8u * 1024u * 1024u;
    TSimRadioSettings Radio;
    TSimEventLogSettings EventLog;
    std::optional<TSimEventLogMemory> EventLogMemory;
    // The registration-backup regions of the definition the device identifies with, and
    // how to find them again for the descriptor a firmware update brings.
    std::optional<TSimRadioBackupLayout> RadioBackup;
    std::function<std::optional<TSimRadioBackupLayout>(const TDeviceDescriptor&)> RadioBackupFor;
};
