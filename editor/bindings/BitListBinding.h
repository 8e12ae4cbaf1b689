#pragma once

#include "editor/bindings/FieldBinding.h"

class TCheckListBox;

// A check list over a bit mask of `width` bytes: item i is bit i, counted from the
// least significant bit of the first byte. A store writes the whole mask; bits past the
// items become 0.
class TBitListBinding : public TFieldBinding {
public:
    TBitListBinding(TCheckListBox* list, std::string block, std::size_t offset, std::size_t width,
                    std::vector<std::string> classes);

    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    TCheckListBox* m_list;
};
