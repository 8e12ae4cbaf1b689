/*
 * Links a check button to one byte through the base field helpers. A missing block reads as
 * unchecked, and a store into it writes nothing.
 */
#include "editor/bindings/CheckBinding.h"

#include <QAbstractButton>

TCheckBinding::TCheckBinding(QAbstractButton* box, std::string block, std::size_t offset,
                             std::vector<std::string> classes)
    : TFieldBinding(box, std::move(block), offset, 1, std::move(classes)), m_box(box)
{
}

void TCheckBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    m_box->setChecked(ReadField(map)[0] != 0);
}

void TCheckBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    // Any nonzero byte loads as checked but is written back as 1, so a stored 2 becomes 1 when the
    // page is stored.
    const std::uint8_t byte = m_box->isChecked() ? 1 : 0;
    WriteField(map, std::span<const std::uint8_t>(&byte, 1));
}
