#pragma once

#include "editor/bindings/FieldBinding.h"

#include <functional>

class QAbstractSlider;
class QSpinBox;

// A spin box or slider over one byte. The control's range is the field's range: a
// stored number outside it is shown at the nearest end. A value codec translates
// between the byte and the control where they differ (volume 48 + 2 × level).
class TNumberBinding : public TFieldBinding {
public:
    using TDecode = std::function<int(std::uint8_t)>;
    using TEncode = std::function<std::uint8_t(int)>;

    TNumberBinding(QSpinBox* spin, std::string block, std::size_t offset, std::vector<std::string> classes);
    TNumberBinding(QAbstractSlider* slider, std::string block, std::size_t offset, std::vector<std::string> classes);

    TNumberBinding& Codec(TDecode decode, TEncode encode);

    void Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;
    void Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities& capabilities) override;

private:
    int Value() const;
    void SetValue(int value);

    QSpinBox* m_spin = nullptr;
    QAbstractSlider* m_slider = nullptr;
    TDecode m_decode;
    TEncode m_encode;
};
