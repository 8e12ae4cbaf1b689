#include "editor/pages/RDisplayFilterPage.h"

#include "configmodel/PanelSettingsCodec.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/CheckListBox.h"
#include "editor/pages/PageBlocks.h"

#include <QVBoxLayout>

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kBlock[] = "display_event_filter";
constexpr int kCategories = 8;
constexpr int kFirstCategoryMessage = 494;
constexpr std::size_t kFilterBytes = 2;

} // namespace

TRDisplayFilterPage::TRDisplayFilterPage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RDisplayFilterTS"), parent)
{
    DisplayFilterList = new TCheckListBox(GroupBox());
    DisplayFilterList->setObjectName(QStringLiteral("DisplayFilterList"));
    Body()->addWidget(DisplayFilterList, 1);
    Track(DisplayFilterList);
    FillItems();
}

void TRDisplayFilterPage::FillItems()
{
    // The category names come from the catalogue, which follows the chosen language.
    DisplayFilterList->clear();
    for (int i = 0; i < kCategories; ++i)
        DisplayFilterList->AddCheckItem(QStringLiteral("%1. %2").arg(i + 1).arg(Message(kFirstCategoryMessage + i)));
}

void TRDisplayFilterPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    FillItems();
    const std::vector<bool> flags = PS::FlagsFromMask(PageBlocks::Read(map, kBlock), kCategories);
    for (int i = 0; i < kCategories; ++i)
        DisplayFilterList->SetChecked(i, flags[std::size_t(i)]);
}

void TRDisplayFilterPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    std::vector<bool> flags(std::size_t(DisplayFilterList->count()));
    for (int i = 0; i < DisplayFilterList->count(); ++i)
        flags[std::size_t(i)] = DisplayFilterList->IsChecked(i);
    PageBlocks::Store(map, kBlock, PS::MaskFromFlags(flags, kFilterBytes));
}
