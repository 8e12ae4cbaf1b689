#pragma once

#include "editor/bindings/FieldBinding.h"

#include <QString>
#include <functional>

class TCheckListBox;

// The bell list over "table_bell": one item per radio device, named and locked by the
// device kind its registration byte in "backup_region4" gives (read only). A store
// writes the 192 device flags and keeps the bytes after them.
class TBellTableBinding : public TFieldBinding {
public:
    TBellTableBinding(TCheckListBox* list, std::function<QString(int)> message);

    std::vector<TBlockRequirement> Requirements() const override;
    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    TCheckListBox* m_list;
    std::function<QString(int)> m_message;
};
