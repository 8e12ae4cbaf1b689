/*
 * Links a check list to a bit-mask field. Load spreads the field's bits over the items through
 * FlagsFromMask. Store gathers the items back into a mask of Width() bytes through MaskFromFlags.
 */
#include "editor/bindings/BitListBinding.h"

#include "configmodel/PanelSettingsCodec.h"
#include "editor/CheckListBox.h"

namespace PS = SarvoMap::PanelSettings;

TBitListBinding::TBitListBinding(TCheckListBox* list, std::string block, std::size_t offset, std::size_t width,
                                 std::vector<std::string> classes)
    : TFieldBinding(list, std::move(block), offset, width, std::move(classes)), m_list(list)
{
}

void TBitListBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    // ReadField gives zeros when the block is missing, so every item then shows unchecked; a first
    // byte of 0x05 checks items 0 and 2.
    const std::vector<bool> flags = PS::FlagsFromMask(ReadField(map), m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        m_list->SetChecked(i, flags[std::size_t(i)]);
}

void TBitListBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    std::vector<bool> flags(std::size_t(m_list->count()));
    for (int i = 0; i < m_list->count(); ++i)
        flags[std::size_t(i)] = m_list->IsChecked(i);
    // The mask size comes from Width(), not the item count, so the write always covers the whole
    // field.
    WriteField(map, PS::MaskFromFlags(flags, Width()));
}
