#pragma once

#include "editor/bindings/FieldBinding.h"

class QLineEdit;

// A text edit over a Windows-1251 name of `width` bytes, the way the panels keep texts:
// read up to the first fill byte or zero, stored cut to the field and padded with the
// fill byte. The edit takes no more characters than the field holds.
class TTextBinding : public TFieldBinding {
public:
    TTextBinding(QLineEdit* edit, std::string block, std::size_t offset, std::size_t width,
                 std::vector<std::string> classes, std::uint8_t fill = 0);

    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    QLineEdit* m_edit;
    std::uint8_t m_fill;
};
