#pragma once
#include "link/DeviceDescriptor.h"
#include "sim/SimDeviceProfile.h"

#include <cstdint>
#include <optional>
#include <vector>

// A simulated panel's event log as its event-log reading state serves it: the ring of 999
// records with its count and write pointer, and the small areas a decoder needs
// (partition names, the partition-to-name index, registered radio devices; for family 2
// two more). Where the device's configuration memory holds the ring and its counters,
// they are read from and written to that memory, so a configuration-mode reading finds
// the same log; otherwise the log keeps its own ring.
class TSimEventLog {
public:
    static constexpr uint16_t kEventsTable = 8;
    static constexpr uint16_t kNamesTable = 9;
    static constexpr uint16_t kIndexTable = 10;
    static constexpr uint16_t kExtra1Table = 11;
    static constexpr uint16_t kExtra2Table = 12;
    static constexpr uint16_t kPointerTable = 13;
    static constexpr uint16_t kDevicesTable = 14;

    // A ring of every event of the family unless the memory already holds one; the
    // settings' count and pointer, when set, rewrite it.
    TSimEventLog(const TSimDeviceProfile& profile, std::vector<uint8_t>& memory);

    bool Enabled() const { return protocol_ != TSimEventLogProtocol::None; }
    TSimEventLogProtocol Protocol() const { return protocol_; }
    int Family() const { return family_; }
    bool IsAreaTable(uint16_t id) const { return id >= kEventsTable && id <= kDevicesTable; }

    // Whole answers with their checksum; nothing for a request the panel does not answer.
    std::vector<uint8_t> IdentifyAnswer(const TDeviceDescriptor& descriptor) const;
    std::optional<std::vector<uint8_t>> DirectoryAnswer(const std::vector<uint8_t>& memory) const;
    std::vector<uint8_t> ChunkAnswer(const std::vector<uint8_t>& memory, uint16_t tableId, uint32_t address) const;

    // The ring as the panel holds it (999 records of 16 bytes), its count and pointer.
    std::vector<uint8_t> Ring(const std::vector<uint8_t>& memory) const;
    uint16_t Count(const std::vector<uint8_t>& memory) const;
    uint16_t Pointer(const std::vector<uint8_t>& memory) const;
    // Fills the ring with `count` events of the family and sets the pointer.
    void Rewrite(std::vector<uint8_t>& memory, uint16_t count, uint16_t pointer);

    // The partition names, partition index, registered devices and family-2 areas.
    const std::vector<uint8_t>& NamesArea() const { return names_; }
    const std::vector<uint8_t>& IndexArea() const { return index_; }
    const std::vector<uint8_t>& DevicesArea() const { return devices_; }

private:
    struct TArea {
        uint16_t Id;
        uint32_t Start;
        std::vector<uint8_t> Bytes;
    };
    std::vector<TArea> Areas(const std::vector<uint8_t>& memory) const;
    bool MemoryHoldsRing(const std::vector<uint8_t>& memory) const;
    void BuildSmallAreas();

    TSimEventLogProtocol protocol_;
    int family_;
    uint32_t chunkBytes_;
    std::optional<TSimEventLogMemory> layout_;
    std::vector<uint8_t> ring_;
    uint16_t count_ = 0;
    uint16_t pointer_ = 0;
    std::vector<uint8_t> names_;
    std::vector<uint8_t> index_;
    std::vector<uint8_t> devices_;
    std::vector<uint8_t> extra1_;
    std::vector<uint8_t> extra2_;
};
