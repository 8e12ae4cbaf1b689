/*
 * Binds four check boxes to four receiver slots, each slot being a pair of one-byte blocks: a
 * receiver number and a flag. Load reads both byte sets, and the codec decides each box's enabled
 * and checked state. Store rebuilds the box states from the screen, and the codec merges them into
 * the current flag bytes. Store then writes the flag block of each slot. The binding's own field
 * is only the first flag block; every other block is reached by name.
 */
#include "editor/pages/LinSlotsBinding.h"

#include "configmodel/PanelSettingsCodec.h"

#include <QCheckBox>
#include <QGroupBox>

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kNumberPrefix[] = "rpu_sys_num_";
constexpr char kFlagPrefix[] = "old_new_rpu_";

std::string SlotBlock(const char* prefix, int slot)
{
    // Slots count from 0 but block names from 1: slot 0 with kNumberPrefix gives "rpu_sys_num_1".
    return prefix + std::to_string(slot + 1);
}

PS::TSlotBytes ReadSlots(const SarvoMap::TSarvoMemoryMap& map, const char* prefix)
{
    PS::TSlotBytes bytes{};
    for (int slot = 0; slot < PS::kReceiverSlots; ++slot)
        bytes[slot] = TFieldBinding::ReadBytes(map, SlotBlock(prefix, slot), 0, 1).value_or(std::vector<std::uint8_t>{0})[0];
    return bytes;
}

} // namespace

// The box array and the codec's slot arrays are indexed together, so their sizes must agree.
static_assert(TLinSlotsBinding::kSlots == PS::kReceiverSlots);

TLinSlotsBinding::TLinSlotsBinding(QGroupBox* group, std::array<QCheckBox*, kSlots> boxes)
    : TFieldBinding(group, SlotBlock(kFlagPrefix, 0), 0, 1, {"Byte"}), m_group(group), m_boxes(boxes)
{
}

std::vector<TBlockRequirement> TLinSlotsBinding::Requirements() const
{
    std::vector<TBlockRequirement> all;
    for (int slot = 0; slot < kSlots; ++slot) {
        all.push_back({SlotBlock(kNumberPrefix, slot), 1, {"Byte"}, true});
        all.push_back({SlotBlock(kFlagPrefix, slot), 1, {"Byte"}, false});
    }
    return all;
}

void TLinSlotsBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const auto boxes = PS::LinBoxesFromSlots(ReadSlots(map, kNumberPrefix), ReadSlots(map, kFlagPrefix));
    for (int i = 0; i < kSlots; ++i) {
        m_boxes[i]->setEnabled(boxes[i].Enabled);
        m_boxes[i]->setChecked(boxes[i].Checked);
    }
}

void TLinSlotsBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    std::array<PS::TLinBox, kSlots> boxes{};
    for (int i = 0; i < kSlots; ++i)
        boxes[i] = {m_boxes[i]->isEnabledTo(m_group), m_boxes[i]->isChecked()};
    // Both byte sets are read again at store time, not reused from Load, so the merge starts from
    // what the map holds now.
    const PS::TSlotBytes values =
        PS::SlotsFromLinBoxes(ReadSlots(map, kNumberPrefix), ReadSlots(map, kFlagPrefix), boxes);
    for (int slot = 0; slot < kSlots; ++slot)
        WriteBytes(map, SlotBlock(kFlagPrefix, slot), 0, std::span<const std::uint8_t>(&values[slot], 1));
}
