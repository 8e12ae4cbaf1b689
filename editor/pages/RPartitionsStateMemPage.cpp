#include "editor/pages/RPartitionsStateMemPage.h"

#include "configmodel/PanelSettingsCodec.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/CheckListBox.h"
#include "editor/pages/PageBlocks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kBlock[] = "partition_memory_mask";
constexpr int kPartitions = 48;
constexpr std::size_t kMaskBytes = 6;

} // namespace

TRPartitionsStateMemPage::TRPartitionsStateMemPage(QWidget* parent)
    : TPanelSettingsPage(QStringLiteral("RPartitionsStateMemTS"), parent)
{
    PartStateMemSwitchOnChB = new QCheckBox(tr("Запоминать состояние всех разделов"), GroupBox());
    PartStateMemSwitchOnChB->setObjectName(QStringLiteral("PartStateMemSwitchOnChB"));
    PartitionsStateMemList = new TCheckListBox(GroupBox());
    PartitionsStateMemList->setObjectName(QStringLiteral("PartitionsStateMemList"));
    PartitionsStateMemList->SetColumns(6);
    for (int i = 1; i <= kPartitions; ++i)
        PartitionsStateMemList->AddCheckItem(QString::number(i));
    Body()->addWidget(PartStateMemSwitchOnChB);
    Body()->addWidget(PartitionsStateMemList, 1);
    Track(static_cast<QAbstractButton*>(PartStateMemSwitchOnChB));
    Track(PartitionsStateMemList);
    connect(PartStateMemSwitchOnChB, &QCheckBox::toggled, this, &TRPartitionsStateMemPage::PartStateMemSwitchOnChBClick);
}

void TRPartitionsStateMemPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    const std::vector<std::uint8_t> bytes = PageBlocks::Read(map, kBlock);
    PartStateMemSwitchOnChB->setChecked(!bytes.empty() && bytes[0] != 0);
    const std::span<const std::uint8_t> mask =
        bytes.empty() ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(bytes).subspan(1);
    const std::vector<bool> flags = PS::FlagsFromMask(mask, kPartitions);
    for (int i = 0; i < kPartitions; ++i)
        PartitionsStateMemList->SetChecked(i, flags[std::size_t(i)]);
    PartStateMemSwitchOnChBClick();
}

void TRPartitionsStateMemPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    std::vector<bool> flags(kPartitions);
    for (int i = 0; i < kPartitions; ++i)
        flags[std::size_t(i)] = PartitionsStateMemList->IsChecked(i);
    std::vector<std::uint8_t> record{static_cast<std::uint8_t>(PartStateMemSwitchOnChB->isChecked() ? 1 : 0)};
    const std::vector<std::uint8_t> mask = PS::MaskFromFlags(flags, kMaskBytes);
    record.insert(record.end(), mask.begin(), mask.end());
    PageBlocks::Store(map, kBlock, record);
}

void TRPartitionsStateMemPage::PartStateMemSwitchOnChBClick()
{
    PartitionsStateMemList->setEnabled(!PartStateMemSwitchOnChB->isChecked());
}
