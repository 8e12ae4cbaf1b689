/*
 * Links a radio group or a combo box to one byte. Each constructor sets one of the two pointers,
 * and Index, Count and SetIndex use whichever is set. Mask and Codec are chained after
 * construction and change how Load turns the byte into an index and how Store turns it back.
 */
#include "editor/bindings/ChoiceBinding.h"

#include "editor/pages/RadioGroup.h"

#include <QComboBox>

TChoiceBinding::TChoiceBinding(TRadioGroup* group, std::string block, std::size_t offset,
                               std::vector<std::string> classes)
    : TFieldBinding(group, std::move(block), offset, 1, std::move(classes)), m_group(group)
{
}

TChoiceBinding::TChoiceBinding(QComboBox* combo, std::string block, std::size_t offset,
                               std::vector<std::string> classes)
    : TFieldBinding(combo, std::move(block), offset, 1, std::move(classes)), m_combo(combo)
{
}

TChoiceBinding& TChoiceBinding::Mask(std::uint8_t mask)
{
    m_mask = mask;
    return *this;
}

TChoiceBinding& TChoiceBinding::Codec(TDecode decode, TEncode encode)
{
    m_decode = std::move(decode);
    m_encode = std::move(encode);
    return *this;
}

void TChoiceBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    m_loaded = ReadField(map)[0];
    // A decoder wins over the mask. With mask 0x0F and byte 0x23 the index is 3.
    const int index = m_decode ? m_decode(m_loaded) : int(m_loaded & m_mask);
    // An index past the items becomes -1, so nothing is selected and Store leaves the byte alone.
    // For example, byte 7 with four items shows no choice, and m_loaded still holds the 7.
    SetIndex(index < Count() ? index : -1);
}

void TChoiceBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    const int index = Index();
    if (index < 0)
        return; // nothing chosen: the stored byte, known to no item, stays
    // Without an encoder the index becomes the whole byte, so bits hidden by the mask are cleared:
    // 0x23 loaded with mask 0x0F is stored as 0x03.
    const std::uint8_t byte = m_encode ? m_encode(index) : static_cast<std::uint8_t>(index);
    WriteField(map, std::span<const std::uint8_t>(&byte, 1));
}

int TChoiceBinding::Index() const
{
    // The group is checked first; the combo is used only when no group was given.
    return m_group ? m_group->ItemIndex() : m_combo->currentIndex();
}

int TChoiceBinding::Count() const
{
    return m_group ? m_group->Count() : m_combo->count();
}

void TChoiceBinding::SetIndex(int index)
{
    if (m_group)
        m_group->SetItemIndex(index);
    else
        m_combo->setCurrentIndex(index);
}
