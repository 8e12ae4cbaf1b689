/*
 * Serves a simulated panel's event-log reading state. The constructor builds the fixed small
 * areas, then either keeps a ring already found in configuration memory or generates one through
 * TSimEventRing. Each answer method rebuilds the area list from the current memory, so a ring
 * changed in memory shows up at once. Every answer starts with a sync byte and an answer code and
 * ends with a Modbus CRC-16, low byte first. Ring, count and pointer come from memory whenever the
 * layout fits it, otherwise from the object's own copies that Rewrite sets.
 */
#include "sim/SimEventLog.h"

#include "common/Cp1251Codec.h"
#include "link/Crc16.h"
#include "sim/SimEventRing.h"

#include <algorithm>

namespace {

constexpr uint8_t kAnswerSync = 0xAA;
constexpr uint32_t kRingBytes = TSimEventRing::kSlots * TSimEventRing::kRecordSize;
// Where the areas of a panel without the ring in its configuration memory sit in its
// own address space; any non-zero start shows that a reader adds the start.
constexpr uint32_t kOwnRingStart = 0x2000;

// Appends the Modbus CRC of everything before it, low byte first, so each answer grows by two
// bytes.
std::vector<uint8_t> WithModbus(std::vector<uint8_t> body)
{
    AppendLe16(body, TCrc16::Modbus(body.data(), body.size()));
    return body;
}

// A word that would run past the end of memory reads as 0 and is never touched; the word is
// little-endian.
uint16_t ReadWord(const std::vector<uint8_t>& memory, uint32_t address)
{
    return address + 1 < memory.size() ? Le16(memory.data() + address) : 0;
}

void WriteWord(std::vector<uint8_t>& memory, uint32_t address, uint16_t value)
{
    // Skips a word that would not fit wholly in memory, so a layout address at the very end
    // changes nothing.
    if (address + 1 >= memory.size())
        return;
    memory[address] = static_cast<uint8_t>(value);
    memory[address + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

// family_ comes from the settings, or from the descriptor's major version when they give 0. The
// chunk size is kept within 1 to 254, so 0 becomes 1 and 300 becomes 254. layout_ is set before
// the body because MemoryHoldsRing and Rewrite use it.
TSimEventLog::TSimEventLog(const TSimDeviceProfile& profile, std::vector<uint8_t>& memory)
    : protocol_(profile.EventLog.Protocol),
      family_(profile.EventLog.Family != 0 ? profile.EventLog.Family : profile.Descriptor.Major),
      chunkBytes_(std::clamp<uint32_t>(profile.EventLog.ChunkBytes, 1, 254)),
      layout_(profile.EventLogMemory)
{
    BuildSmallAreas();
    const bool chosen = profile.EventLog.EventCount || profile.EventLog.RingPointer;
    // With neither count nor pointer set, a ring already in memory is kept as it is. The own ring
    // stays empty then, but every reader goes to memory while the layout fits.
    if (!chosen && MemoryHoldsRing(memory))
        return;
    // The count defaults to a full ring and is capped at 999. The pointer defaults to
    // DefaultPointer, e.g. 412 for 999 events or 250 for 250.
    const uint16_t count = std::min<uint16_t>(profile.EventLog.EventCount.value_or(TSimEventRing::kSlots),
                                              static_cast<uint16_t>(TSimEventRing::kSlots));
    Rewrite(memory, count, profile.EventLog.RingPointer.value_or(TSimEventRing::DefaultPointer(count)));
}

bool TSimEventLog::MemoryHoldsRing(const std::vector<uint8_t>& memory) const
{
    // The sum is taken in 64 bits so a ring address near the top of 32 bits cannot wrap. The
    // definition's field must also hold at least 999 * 16 = 15984 bytes.
    return layout_ && static_cast<uint64_t>(layout_->RingAddress) + kRingBytes <= memory.size() &&
           layout_->RingSize >= kRingBytes;
}

void TSimEventLog::BuildSmallAreas()
{
    // Partition 1..4 have names of their own, the others share the first, general one.
    const char* names[] = {"Раздел", "Офис", "Склад", "Гараж", "Касса 1"};
    // Each name is converted to CP1251 and ends with a zero byte, so the area holds the five names
    // back to back.
    for (const char* name : names) {
        const std::string text = kelmo::Cp1251Codec::FromUtf8(name);
        names_.insert(names_.end(), text.begin(), text.end());
        names_.push_back(0);
    }
    // Sixteen little-endian words, one per partition: partitions 1 to 4 get 2 to 5, all others get
    // 1.
    for (uint16_t partition = 1; partition <= 16; ++partition)
        AppendLe16(index_, partition <= 4 ? static_cast<uint16_t>(partition + 1) : uint16_t{1});
    if (family_ == 2) {
        // Address, 16-bit type: receiver 1, a battery sounder, a keypad, a module and a siren.
        devices_ = {1, 7, 0, 5, 0x60, 0x01, 6, 21, 0, 12, 0x55, 0x01, 13, 0xFA, 0x17};
        extra1_.assign(32, 0);
        // 32 bytes: 0, 3, 6 and so on up to 93.
        for (size_t i = 0; i < extra1_.size(); ++i)
            extra1_[i] = static_cast<uint8_t>(i * 3);
        // One zone type per zone: alarm, fire, fire, violation.
        const uint8_t types[] = {0, 2, 3, 4};
        // 64 zone bytes that repeat the four types in order.
        for (size_t zone = 0; zone < 64; ++zone)
            extra2_.push_back(types[zone % 4]);
    } else {
        // Address, type: four receivers, two modules of the sample network.
        devices_ = {1, 7, 2, 7, 3, 7, 4, 7, 5, 20, 6, 21};
    }
}

std::vector<uint8_t> TSimEventLog::Ring(const std::vector<uint8_t>& memory) const
{
    // Returns a copy either way, so a caller that changes it does not change the log.
    if (!MemoryHoldsRing(memory))
        return ring_;
    const auto first = memory.begin() + static_cast<std::ptrdiff_t>(layout_->RingAddress);
    return {first, first + kRingBytes};
}

uint16_t TSimEventLog::Count(const std::vector<uint8_t>& memory) const
{
    // Read from memory on each call while it holds the ring, so a configuration-mode write shows
    // at once; otherwise these are the values Rewrite last stored.
    return MemoryHoldsRing(memory) ? ReadWord(memory, layout_->CountAddress) : count_;
}

uint16_t TSimEventLog::Pointer(const std::vector<uint8_t>& memory) const
{
    return MemoryHoldsRing(memory) ? ReadWord(memory, layout_->PointerAddress) : pointer_;
}

void TSimEventLog::Rewrite(std::vector<uint8_t>& memory, uint16_t count, uint16_t pointer)
{
    // The own ring, count and pointer are always replaced; the memory copy follows only when the
    // layout fits.
    ring_ = TSimEventRing::RingBytes(TSimEventRing::Records(family_, count), pointer);
    count_ = count;
    pointer_ = pointer;
    if (!MemoryHoldsRing(memory))
        return;
    std::copy(ring_.begin(), ring_.end(), memory.begin() + static_cast<std::ptrdiff_t>(layout_->RingAddress));
    WriteWord(memory, layout_->CountAddress, count);
    WriteWord(memory, layout_->PointerAddress, pointer);
}

std::vector<TSimEventLog::TArea> TSimEventLog::Areas(const std::vector<uint8_t>& memory) const
{
    // The panel lists only the records it holds; its ring never holds more than 999.
    const std::vector<uint8_t> ring = Ring(memory);
    // The count is clamped because memory may hold any value. With a count of 100 the events area
    // is the first 1600 bytes of the ring, which for a partial ring are slots 0 to 99.
    const size_t records = std::min<size_t>(Count(memory), TSimEventRing::kSlots);
    const uint32_t ringStart = MemoryHoldsRing(memory) ? layout_->RingAddress : kOwnRingStart;
    std::vector<uint8_t> pointer;
    AppendLe16(pointer, Pointer(memory));
    std::vector<TArea> areas;
    areas.push_back({kEventsTable, ringStart,
                     {ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(records * TSimEventRing::kRecordSize)}});
    // A family-5 panel lists only the events and pointer areas.
    if (family_ == 5) {
        areas.push_back({kPointerTable, 0x10, pointer});
        return areas;
    }
    // The small areas have fixed starts; the pointer area is the two-byte pointer at 0x10.
    areas.push_back({kNamesTable, 0x100, names_});
    areas.push_back({kIndexTable, 0x200, index_});
    areas.push_back({kPointerTable, 0x10, pointer});
    areas.push_back({kDevicesTable, 0x300, devices_});
    if (family_ == 2) {
        areas.push_back({kExtra1Table, 0x400, extra1_});
        areas.push_back({kExtra2Table, 0x500, extra2_});
    }
    return areas;
}

std::vector<uint8_t> TSimEventLog::IdentifyAnswer(const TDeviceDescriptor& descriptor) const
{
    std::vector<uint8_t> body{kAnswerSync, 0x80};
    // The old answer is 7 bytes: sync, answer code, three fixed bytes and the CRC.
    if (protocol_ == TSimEventLogProtocol::Old) {
        body.insert(body.end(), {0x31, 0x01, 0x01}); // the older answer carries no descriptor
        return WithModbus(body);
    }
    // The newer answer is 11 bytes: sync and code, then device code and variant as little-endian
    // words, then family, minor and build, then the CRC. family_ takes the place of the major
    // version.
    AppendLe16(body, descriptor.DeviceCode);
    AppendLe16(body, descriptor.Variant);
    body.push_back(static_cast<uint8_t>(family_));
    body.push_back(descriptor.Minor);
    body.push_back(descriptor.Build);
    return WithModbus(body);
}

std::optional<std::vector<uint8_t>> TSimEventLog::DirectoryAnswer(const std::vector<uint8_t>& memory) const
{
    const bool old = protocol_ == TSimEventLogProtocol::Old;
    if (old && family_ == 2)
        return std::nullopt; // family 2 has only the newer protocol
    std::vector<uint8_t> body{kAnswerSync, 0x81};
    for (const TArea& area : Areas(memory)) {
        AppendLe16(body, area.Id);
        // Old entries are 6 bytes (id, 16-bit start, 16-bit size) and keep only the low 16 bits of
        // each value. Newer entries are 10 bytes (id, 32-bit start, 32-bit size).
        if (old) {
            AppendLe16(body, static_cast<uint16_t>(area.Start));
            AppendLe16(body, static_cast<uint16_t>(area.Bytes.size()));
        } else {
            AppendLe32(body, area.Start);
            AppendLe32(body, static_cast<uint32_t>(area.Bytes.size()));
        }
    }
    return WithModbus(body);
}

std::vector<uint8_t> TSimEventLog::ChunkAnswer(const std::vector<uint8_t>& memory, uint16_t tableId,
                                               uint32_t address) const
{
    std::vector<uint8_t> body{kAnswerSync, 0x82};
    for (const TArea& area : Areas(memory)) {
        // Only an area with the requested id whose bytes include the address contributes. An
        // unknown id or an address past the area's end gives an answer with no data: just sync,
        // code and CRC.
        if (area.Id != tableId || address < area.Start || address - area.Start >= area.Bytes.size())
            continue;
        const size_t from = address - area.Start;
        // Takes up to chunkBytes_ bytes but stops at the area's end. With a 1600-byte events area,
        // 240-byte chunks and a request 1500 bytes in, 100 bytes come back.
        const size_t take = std::min<size_t>(chunkBytes_, area.Bytes.size() - from);
        body.insert(body.end(), area.Bytes.begin() + static_cast<std::ptrdiff_t>(from),
                    area.Bytes.begin() + static_cast<std::ptrdiff_t>(from + take));
    }
    return WithModbus(body);
}
