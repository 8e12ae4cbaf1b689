/*
 * Offers three work modes for a receiver and applies a choice by rebuilding the settings tree or
 * by refusing it. Device knowledge comes only through callbacks: whether the configuration is the
 * Demo default, the connected device's descriptor, and the tree rebuild. Loading sets captions,
 * repeater visibility and the selected item, and m_remembered holds the shown choice so a refused
 * click can put it back.
 */
#include "radiogui/RRvaWorkModePage.h"

#include "editor/PageContext.h"
#include "editor/pages/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kReceiverCode = 18;
constexpr int kReceiverMessage = 294;
constexpr int kModuleMessage = 295;
constexpr int kRepeaterMessage = 296;
constexpr int kUnsupportedMode = 297;
constexpr int kItemReceiver = 0;
constexpr int kItemModule = 1;
constexpr int kItemRepeater = 2;
} // namespace

TRRvaWorkModePage::TRRvaWorkModePage() : TSettingsPage(QStringLiteral("RRvaWorkModeTS"))
{
    m_group = new TRadioGroup(QStringLiteral("RvaModeRG"), tr("Режим работы"),
                              {QString(), QString(), QString()}, GroupBox());
    Body()->addWidget(m_group);
    Body()->addStretch(1);
    connect(m_group, &TRadioGroup::Clicked, this, &TRRvaWorkModePage::RvaModeRGClick);
}

std::optional<int> TRRvaWorkModePage::ReceiverVersion() const
{
    const std::optional<TDeviceDescriptor> device =
        ConnectedDeviceSource ? ConnectedDeviceSource() : std::optional<TDeviceDescriptor>{};
    // Only a device with code 18 counts as a receiver; Major 10 and Minor 2 give 102, Major 3 and
    // Minor 5 give 35.
    if (!device || device->DeviceCode != kReceiverCode)
        return std::nullopt;
    // The version as one byte, as the receivers' firmware counts it.
    return static_cast<uint8_t>(device->Major * 10 + device->Minor);
}

void TRRvaWorkModePage::ShowItems(bool withRepeater, int selected)
{
    m_group->Button(kItemReceiver)->setText(m_context ? m_context->Message(kReceiverMessage) : QString());
    m_group->Button(kItemModule)->setText(m_context ? m_context->Message(kModuleMessage) : QString());
    m_group->Button(kItemRepeater)->setText(m_context ? m_context->Message(kRepeaterMessage) : QString());
    m_group->Button(kItemRepeater)->setVisible(withRepeater);
    // Filling the group selects without running the click handler.
    m_group->SetItemIndex(selected);
    m_remembered = selected;
}

void TRRvaWorkModePage::PageLoad(TPageContext& context)
{
    m_context = &context;
    if (DemoConfigurationSource && DemoConfigurationSource()) {
        ShowItems(true, kItemReceiver);
        return;
    }
    const std::optional<int> v = ReceiverVersion();
    // Without a connected receiver the group keeps what it showed.
    if (!v)
        return;
    // Firmware 100-103 hides the repeater item.
    const bool withRepeater = !(*v >= 100 && *v <= 103);
    // 100 and above selects the receiver, below 40 the module, and 40-99 selects nothing (-1).
    const int selected = *v >= 100 ? kItemReceiver : (*v < 40 ? kItemModule : -1);
    ShowItems(withRepeater, selected);
}

void TRRvaWorkModePage::RvaModeRGClick(int item)
{
    // Indexed by item: receiver, module, repeater.
    static const QString kSections[] = {QStringLiteral("QVM-RPU-NEW"), QStringLiteral("QVM-MRO"),
                                        QStringLiteral("QVM-RTR")};
    if (item < kItemReceiver || item > kItemRepeater)
        return;
    if (DemoConfigurationSource && DemoConfigurationSource()) {
        // Set before the rebuild as well: if the rebuild reloads the page, PageLoad resets
        // m_remembered to the receiver item.
        m_remembered = item;
        if (SectionBuilder)
            SectionBuilder(kSections[item]);
        // The rebuilt tree shows this page again from its first item: the choice stays.
        m_group->SetItemIndex(item);
        m_remembered = item;
        return;
    }
    const std::optional<int> v = ReceiverVersion();
    if (!v)
        return;
    // Below 40 only the module is allowed and above 99 the module is not: version 35 refuses the
    // repeater, version 102 refuses the module.
    const bool refused = (*v < 40 && item != kItemModule) || (*v > 99 && item == kItemModule);
    if (refused) {
        if (Refusal)
            Refusal(m_context ? m_context->Message(kUnsupportedMode) : QString());
        // A refused click puts back the item shown before it.
        m_group->SetItemIndex(m_remembered);
        return;
    }
    // Only firmware above 103 rebuilds the tree, and never for the module; otherwise the choice is
    // only recorded.
    if (*v > 103 && item != kItemModule && SectionBuilder)
        SectionBuilder(kSections[item]);
    m_remembered = item;
    m_group->SetItemIndex(item);
}
