/*
 * Links a line edit to a fixed-width text field. Cp1251Codec converts between the edit's UTF-8 and
 * the Windows-1251 bytes in the map. Load stops at the fill byte or a zero, and Store pads with
 * the fill byte.
 */
#include "editor/bindings/TextBinding.h"

#include "common/Cp1251Codec.h"

#include <QLineEdit>

#include <algorithm>

TTextBinding::TTextBinding(QLineEdit* edit, std::string block, std::size_t offset, std::size_t width,
                           std::vector<std::string> classes, std::uint8_t fill)
    : TFieldBinding(edit, std::move(block), offset, width, std::move(classes)), m_edit(edit), m_fill(fill)
{
    // Windows-1251 uses one byte per character, so limiting characters to the width keeps typed
    // text inside the field.
    m_edit->setMaxLength(int(width));
}

void TTextBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const std::vector<std::uint8_t> field = ReadField(map);
    // A zero ends the text even when the fill byte is something else: with fill 0xFF, the bytes
    // "AB", 0, "C" read as "AB".
    const auto end = std::find_if(field.begin(), field.end(), [this](std::uint8_t b) { return b == m_fill || b == 0; });
    const std::string text(field.begin(), end);
    m_edit->setText(QString::fromStdString(kelmo::Cp1251Codec::ToUtf8(text)));
}

void TTextBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const std::string encoded = kelmo::Cp1251Codec::FromUtf8(m_edit->text().toStdString());
    // The field starts as Width() fill bytes and the encoded text is laid over it, cut if longer.
    // With width 8, "Hall" is stored as four letters followed by four fill bytes.
    std::vector<std::uint8_t> field(Width(), m_fill);
    std::copy_n(encoded.begin(), std::min(encoded.size(), field.size()), field.begin());
    WriteField(map, field);
}
