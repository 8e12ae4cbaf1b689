#pragma once

#include "editor/bindings/FieldBinding.h"

class QAbstractButton;

// A check box over one byte: checked when the byte is not 0; stored as 1 or 0.
class TCheckBinding : public TFieldBinding {
public:
    TCheckBinding(QAbstractButton* box, std::string block, std::size_t offset, std::vector<std::string> classes);

    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    QAbstractButton* m_box;
};
