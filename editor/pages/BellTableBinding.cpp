/*
 * Fills a check list from the bell table and writes its checks back. Load reads each radio
 * device's registration byte and bell byte, and the codec turns each pair into the item's caption
 * message, device number, check and lock. Store turns the list's checks back into one 0/1 flag per
 * device and writes them as the binding's own field, which starts at offset 0 of the bell block.
 */
#include "editor/pages/BellTableBinding.h"

#include "configmodel/PanelSettingsCodec.h"
#include "editor/CheckListBox.h"

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kBellBlock[] = "table_bell";
constexpr char kRegistrationBlock[] = "backup_region4";

} // namespace

TBellTableBinding::TBellTableBinding(TCheckListBox* list, std::function<QString(int)> message)
    : TFieldBinding(list, kBellBlock, 0, PS::kRadioDevices, {"TTableBell"}), m_list(list),
      m_message(std::move(message))
{
}

std::vector<TBlockRequirement> TBellTableBinding::Requirements() const
{
    return {{kBellBlock, std::size_t(PS::kRadioDevices), {"TTableBell"}, false},
            {kRegistrationBlock,
             std::size_t(PS::kRadioDevices),
             {"TBackupRegion4Wrapper", "TBackupRegionWrapper256"},
             true}};
}

void TBellTableBinding::Load(const SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    // A missing registration block reads as kRadioDevices zero bytes, so every item is still
    // built, each from a zero registration byte.
    const std::vector<std::uint8_t> registration =
        ReadBytes(map, kRegistrationBlock, 0, PS::kRadioDevices).value_or(std::vector<std::uint8_t>(PS::kRadioDevices));
    const std::vector<std::uint8_t> bell = ReadField(map);
    m_list->clear();
    for (int i = 0; i < PS::kRadioDevices; ++i) {
        const PS::TBellItem item = PS::BellItemOf(i, registration[std::size_t(i)], bell[std::size_t(i)]);
        QString text = m_message(item.NameMessage);
        // Only named items get the device number after a space; device number 5 adds " 5" to the
        // message text.
        if (item.Named)
            text += QLatin1Char(' ') + QString::number(item.DeviceNumber);
        m_list->AddCheckItem(text, item.Checked, item.Enabled);
    }
}

void TBellTableBinding::Store(SarvoMap::TSarvoMemoryMap& map, const SarvoMap::TDeviceCapabilities&)
{
    // The count check also keeps IsChecked from being asked about rows that a partial or foreign
    // fill did not create.
    if (m_list->count() != PS::kRadioDevices)
        return; // never loaded: nothing on screen to store
    std::vector<std::uint8_t> flags(PS::kRadioDevices);
    for (int i = 0; i < PS::kRadioDevices; ++i)
        flags[std::size_t(i)] = m_list->IsChecked(i) ? 1 : 0;
    // Every device flag is written as 1 or 0 whatever it held before; the codec's enabled state
    // plays no part in a store.
    WriteField(map, flags);
}
