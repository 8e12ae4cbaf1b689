/*
 * Links a spin box or a slider, whichever the constructor received, to one byte. Value and
 * SetValue use m_spin when it is set. An optional codec set through Codec converts in both
 * directions between the stored byte and the control's value.
 */
#include "editor/bindings/NumberBinding.h"

#include <QAbstractSlider>
#include <QSpinBox>

#include <algorithm>

TNumberBinding::TNumberBinding(QSpinBox* spin, std::string block, std::size_t offset, std::vector<std::string> classes)
    : TFieldBinding(spin, std::move(block), offset, 1, std::move(classes)), m_spin(spin)
{
}

TNumberBinding::TNumberBinding(QAbstractSlider* slider, std::string block, std::size_t offset,
                               std::vector<std::string> classes)
    : TFieldBinding(slider, std::move(block), offset, 1, std::move(classes)), m_slider(slider)
{
}

TNumberBinding& TNumberBinding::Codec(TDecode decode, TEncode encode)
{
    m_decode = std::move(decode);
    m_encode = std::move(encode);
    return *this;
}

void TNumberBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const std::uint8_t byte = ReadField(map)[0];
    // Without a decoder the raw byte (0 to 255) goes to the control. Qt limits setValue to the
    // control's range, so a byte above the maximum shows at the maximum.
    SetValue(m_decode ? m_decode(byte) : byte);
}

void TNumberBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const int value = Value();
    // Without an encoder the value is limited rather than wrapped: -3 stores 0 and 300 stores 255.
    // An encoder such as the volume one stores level 5 as 48 + 10 = 58.
    const std::uint8_t byte = m_encode ? m_encode(value) : static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    WriteField(map, std::span<const std::uint8_t>(&byte, 1));
}

int TNumberBinding::Value() const
{
    return m_spin ? m_spin->value() : m_slider->value();
}

void TNumberBinding::SetValue(int value)
{
    if (m_spin)
        m_spin->setValue(value);
    else
        m_slider->setValue(value);
}
