/*
 * Records where a control lives in the memory map: block name, offset, width and the record
 * classes it accepts. It gives subclasses read and write helpers over that spot, and subclasses
 * build Load and Store on ReadField, FindField and WriteField. When, Showing and StoredByRule are
 * chained after construction. They set the capability, the companions and the rule flag that
 * TPageBindings checks.
 */
#include "editor/bindings/FieldBinding.h"

#include "configmodel/SarvoMemoryMap.h"

#include <QWidget>

#include <algorithm>

TFieldBinding::TFieldBinding(QWidget* widget, std::string block, std::size_t offset, std::size_t width,
                             std::vector<std::string> classes)
    : m_widget(widget), m_block(std::move(block)), m_offset(offset), m_width(width), m_classes(std::move(classes))
{
}

TFieldBinding::~TFieldBinding() = default;

TFieldBinding& TFieldBinding::When(TCapability capability)
{
    m_capability = capability;
    return *this;
}

TFieldBinding& TFieldBinding::Showing(std::vector<QWidget*> companions)
{
    m_companions = std::move(companions);
    return *this;
}

TFieldBinding& TFieldBinding::StoredByRule()
{
    m_storedByRule = true;
    return *this;
}

bool TFieldBinding::AppliesTo(const SarvoMap::TDeviceCapabilities& capabilities) const
{
    // No capability means the binding holds everywhere. Otherwise the member pointer picks one
    // bool flag of the capabilities struct.
    return !m_capability || capabilities.*m_capability;
}

void TFieldBinding::ShowFor(const SarvoMap::TDeviceCapabilities& capabilities) const
{
    // Unconditional bindings never change visibility, so other code decides what they show.
    if (!IsConditional())
        return;
    const bool shown = AppliesTo(capabilities);
    if (m_widget)
        m_widget->setVisible(shown);
    for (QWidget* companion : m_companions)
        companion->setVisible(shown);
}

std::vector<TBlockRequirement> TFieldBinding::Requirements() const
{
    // Width 0 still asks for one byte past the offset. Offset 4 with width 2 needs 6 bytes; offset
    // 4 with width 0 needs 5. The requirement is never read-only here.
    return {{m_block, m_offset + std::max<std::size_t>(m_width, 1), m_classes, false}};
}

std::optional<std::vector<std::uint8_t>> TFieldBinding::ReadBytes(const SarvoMap::TSarvoMemoryMap& map,
                                                                  const std::string& block, std::size_t offset,
                                                                  std::size_t width)
{
    const SarvoMap::TConfigBlockBase* found = map.Find(block);
    if (!found)
        return std::nullopt;
    const auto value = found->CurrentValue();
    // An offset equal to the size is accepted only for width 0, which gives an empty field. With
    // size 10, offset 8 and width 4 the read fails, since 12 > 10.
    if (offset > value.size() || (width != 0 && offset + width > value.size()))
        return std::nullopt;
    const auto field = value.subspan(offset, width == 0 ? value.size() - offset : width);
    return std::vector<std::uint8_t>(field.begin(), field.end());
}

bool TFieldBinding::WriteBytes(SarvoMap::TSarvoMemoryMap& map, const std::string& block, std::size_t offset,
                               std::span<const std::uint8_t> field)
{
    SarvoMap::TConfigBlockBase* found = map.Find(block);
    if (!found)
        return false;
    const auto current = found->CurrentValue();
    // The field's own length decides here. A field that would run past the end writes nothing and
    // never makes the block longer.
    if (offset + field.size() > current.size())
        return false;
    // The whole current value is copied and only the field's bytes are overlaid, so StoreValue
    // receives the full block with its other bytes unchanged.
    std::vector<std::uint8_t> bytes(current.begin(), current.end());
    std::copy(field.begin(), field.end(), bytes.begin() + std::ptrdiff_t(offset));
    found->StoreValue(bytes);
    return true;
}

std::optional<std::vector<std::uint8_t>> TFieldBinding::FindField(const SarvoMap::TSarvoMemoryMap& map) const
{
    return ReadBytes(map, m_block, m_offset, m_width);
}

std::vector<std::uint8_t> TFieldBinding::ReadField(const SarvoMap::TSarvoMemoryMap& map) const
{
    // The fallback holds at least one zero byte, so subclasses can read [0] even for width 0.
    return FindField(map).value_or(std::vector<std::uint8_t>(std::max<std::size_t>(m_width, 1), 0));
}

bool TFieldBinding::WriteField(SarvoMap::TSarvoMemoryMap& map, std::span<const std::uint8_t> field) const
{
    return WriteBytes(map, m_block, m_offset, field);
}
