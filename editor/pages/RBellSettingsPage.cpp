#include "editor/pages/RBellSettingsPage.h"

#include "configmodel/PanelSettingsCodec.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/CheckListBox.h"
#include "editor/pages/PageBlocks.h"

#include <QVBoxLayout>

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kBellBlock[] = "table_bell";
constexpr char kRegistrationBlock[] = "backup_region4";

std::uint8_t ByteAt(const std::vector<std::uint8_t>& bytes, int index)
{
    return index < int(bytes.size()) ? bytes[std::size_t(index)] : 0;
}

} // namespace

TRBellSettingsPage::TRBellSettingsPage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RBellSettingsTS"), parent)
{
    BellLB = new TCheckListBox(GroupBox());
    BellLB->setObjectName(QStringLiteral("BellLB"));
    BellLB->SetColumns(4);
    Body()->addWidget(BellLB, 1);
    Track(BellLB);
}

void TRBellSettingsPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    const std::vector<std::uint8_t> registration = PageBlocks::Read(map, kRegistrationBlock);
    const std::vector<std::uint8_t> bell = PageBlocks::Read(map, kBellBlock);
    BellLB->clear();
    for (int i = 0; i < PS::kRadioDevices; ++i) {
        const PS::TBellItem item = PS::BellItemOf(i, ByteAt(registration, i), ByteAt(bell, i));
        QString text = Message(item.NameMessage);
        if (item.Named)
            text += QLatin1Char(' ') + QString::number(item.DeviceNumber);
        BellLB->AddCheckItem(text, item.Checked, item.Enabled);
    }
}

void TRBellSettingsPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    if (BellLB->count() != PS::kRadioDevices)
        return;
    std::vector<std::uint8_t> flags(PS::kRadioDevices);
    for (int i = 0; i < PS::kRadioDevices; ++i)
        flags[std::size_t(i)] = BellLB->IsChecked(i) ? 1 : 0;
    PageBlocks::Store(map, kBellBlock, flags);
}
