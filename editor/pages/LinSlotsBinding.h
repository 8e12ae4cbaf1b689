#pragma once

#include "editor/bindings/FieldBinding.h"

#include <array>

class QCheckBox;
class QGroupBox;

// The boxes "РПУ 1".."РПУ 4" over the receiver slots: slot i holds a receiver number in
// "rpu_sys_num_<i>" and its extended-LIN flag in "old_new_rpu_<i>". Box n is enabled
// when some slot holds receiver n and edits the flag of that slot (the last one when
// several do); the flags of other slots are kept.
class TLinSlotsBinding : public TFieldBinding {
public:
    static constexpr int kSlots = 4;

    TLinSlotsBinding(QGroupBox* group, std::array<QCheckBox*, kSlots> boxes);

    std::vector<TBlockRequirement> Requirements() const override;
    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    QGroupBox* m_group;
    std::array<QCheckBox*, kSlots> m_boxes;
};
