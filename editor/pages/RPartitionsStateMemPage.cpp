/*
 * Shows one switch that remembers the state of every partition and a six-column list of 48
 * partition check boxes, both bound to the partition_memory_mask record. While the switch is on,
 * the list is disabled, and AfterLoad applies that rule to the loaded state.
 */
#include "editor/pages/RPartitionsStateMemPage.h"

#include "editor/CheckListBox.h"
#include "editor/bindings/BitListBinding.h"
#include "editor/bindings/CheckBinding.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

constexpr int kPartitions = 48;
constexpr char kBlock[] = "partition_memory_mask";
const std::vector<std::string> kRecord{"TPartitionsMemoryMask"};

} // namespace

TRPartitionsStateMemPage::TRPartitionsStateMemPage(QWidget* parent)
    : TPanelSettingsPage(QStringLiteral("RPartitionsStateMemTS"), parent)
{
    PartStateMemSwitchOnChB = new QCheckBox(tr("Запоминать состояние всех разделов"), GroupBox());
    PartStateMemSwitchOnChB->setObjectName(QStringLiteral("PartStateMemSwitchOnChB"));
    PartitionsStateMemList = new TCheckListBox(GroupBox());
    PartitionsStateMemList->setObjectName(QStringLiteral("PartitionsStateMemList"));
    PartitionsStateMemList->SetColumns(6);
    // Items are numbered from 1, so item 0 of the list is partition 1; 48 items in 6 columns fill
    // 8 rows.
    for (int i = 1; i <= kPartitions; ++i)
        PartitionsStateMemList->AddCheckItem(QString::number(i));
    Body()->addWidget(PartStateMemSwitchOnChB);
    Body()->addWidget(PartitionsStateMemList, 1);
    Bind<TCheckBinding>(PartStateMemSwitchOnChB, kBlock, 0, kRecord);
    // The switch and the list share one record: the switch is at position 0 and the partition list
    // at position 1.
    Bind<TBitListBinding>(PartitionsStateMemList, kBlock, 1, 6, kRecord);
    connect(PartStateMemSwitchOnChB, &QCheckBox::toggled, this, &TRPartitionsStateMemPage::PartStateMemSwitchOnChBClick);
}

// Runs the handler again so a loaded switch state disables the list without a click.
void TRPartitionsStateMemPage::AfterLoad(TPageContext&, const TCapabilities&)
{
    PartStateMemSwitchOnChBClick();
}

void TRPartitionsStateMemPage::PartStateMemSwitchOnChBClick()
{
    PartitionsStateMemList->setEnabled(!PartStateMemSwitchOnChB->isChecked());
}
