#pragma once

#include "editor/bindings/FieldBinding.h"

class QTimeEdit;

// A time picker over two bytes, hour then minute. Numbers past a day are shown as
// 23 and 59, the most a picker can show.
class TTimeBinding : public TFieldBinding {
public:
    TTimeBinding(QTimeEdit* picker, std::string block, std::size_t offset, std::vector<std::string> classes);

    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    QTimeEdit* m_picker;
};
