/*
 * Builds a four-column check list that fills the page body and binds it to the bell table, whose
 * item names come from catalogue messages.
 */
#include "editor/pages/RBellSettingsPage.h"

#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/pages/BellTableBinding.h"

#include <QVBoxLayout>

TRBellSettingsPage::TRBellSettingsPage(TPageContext& context, QWidget* parent)
    : TPanelSettingsPage(QStringLiteral("RBellSettingsTS"), parent)
{
    BellLB = new TCheckListBox(GroupBox());
    BellLB->setObjectName(QStringLiteral("BellLB"));
    BellLB->SetColumns(4);
    Body()->addWidget(BellLB, 1);
    // The lambda keeps a reference to `context`, so the context must outlive this binding.
    Bind<TBellTableBinding>(BellLB, [&context](int number) { return context.Message(number); });
}
