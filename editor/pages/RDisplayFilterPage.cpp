/*
 * Shows eight numbered check items bound to bits of the "display_event_filter" setting. Before
 * each load, `BeforeLoad` replaces the numbers with the catalogue names in the current language.
 */
#include "editor/pages/RDisplayFilterPage.h"

#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/bindings/BitListBinding.h"

#include <QVBoxLayout>

namespace {

constexpr int kCategories = 8;
// The category names use consecutive messages, from 494 through 501.
constexpr int kFirstCategoryMessage = 494;

} // namespace

TRDisplayFilterPage::TRDisplayFilterPage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RDisplayFilterTS"), parent)
{
    DisplayFilterList = new TCheckListBox(GroupBox());
    DisplayFilterList->setObjectName(QStringLiteral("DisplayFilterList"));
    // These placeholder items must exist, because `BeforeLoad` renames them by index.
    for (int i = 0; i < kCategories; ++i)
        DisplayFilterList->AddCheckItem(QString::number(i + 1));
    Body()->addWidget(DisplayFilterList, 1);
    Bind<TBitListBinding>(DisplayFilterList, "display_event_filter", 0, 2, std::vector<std::string>{"Word"});
}

// Item 0, for example, becomes "1. " followed by message 494.
void TRDisplayFilterPage::BeforeLoad(TPageContext& context, const TCapabilities&)
{
    // The category names come from the catalogue, which follows the chosen language.
    for (int i = 0; i < kCategories; ++i)
        DisplayFilterList->item(i)->setText(
            QStringLiteral("%1. %2").arg(i + 1).arg(context.Message(kFirstCategoryMessage + i)));
}
