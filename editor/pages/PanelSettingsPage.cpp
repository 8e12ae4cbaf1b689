/*
 * Loads and stores a panel settings page through its bindings, with hooks before and after load
 * and after store. It also turns the user's edits of each tracked control into one ControlChanged
 * signal. Load and store both hold m_loading true for their whole run, so Changed swallows any
 * signals that writes into controls set off. The rollback restores the earlier value when the
 * scope ends. TrackControl picks the Track overload from the widget's run-time type. Every
 * overload but the radio group's calls WatchFocus; the radio group reports focus through its own
 * Entered signal.
 */
#include "editor/pages/PanelSettingsPage.h"

#include "configmodel/DeviceCapabilities.h"
#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/pages/RadioGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>

void TPanelSettingsPage::PageLoad(TPageContext& context)
{
    SarvoMap::TSarvoMemoryMap* map = context.Map();
    // Without a map there is nothing to show, and the hooks are skipped too.
    if (!map)
        return;
    // The flag is held across both hooks as well, so controls that BeforeLoad or AfterLoad set do
    // not count as edits.
    const QScopedValueRollback<bool> loading(m_loading, true);
    // Capabilities are copied once, and the same value reaches every hook and binding of this
    // load.
    const TCapabilities capabilities = context.Capabilities();
    BeforeLoad(context, capabilities);
    m_bindings.Load(*map, capabilities);
    AfterLoad(context, capabilities);
}

void TPanelSettingsPage::PageStore(TPageContext& context)
{
    SarvoMap::TSarvoMemoryMap* map = context.Map();
    if (!map)
        return;
    // Store raises the same flag, so a binding or rule that writes back into a control does not
    // mark the page edited.
    const QScopedValueRollback<bool> storing(m_loading, true);
    const TCapabilities capabilities = context.Capabilities();
    m_bindings.Store(*map, capabilities);
    // StoreRules runs after the bindings, so it sees, and may overwrite, what they have just
    // stored.
    StoreRules(*map, capabilities);
}

void TPanelSettingsPage::BeforeLoad(TPageContext&, const TCapabilities&) {}

void TPanelSettingsPage::AfterLoad(TPageContext&, const TCapabilities&) {}

void TPanelSettingsPage::StoreRules(SarvoMap::TSarvoMemoryMap&, const TCapabilities&) {}

void TPanelSettingsPage::Track(QComboBox* control)
{
    WatchFocus(control);
    // activated fires only on a user's choice, not on setCurrentIndex, so loads never reach
    // Changed through a combo box.
    connect(control, &QComboBox::activated, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QSpinBox* control)
{
    WatchFocus(control);
    // valueChanged also fires on programmatic changes; m_loading is what keeps those from
    // counting.
    connect(control, &QSpinBox::valueChanged, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QAbstractButton* control)
{
    WatchFocus(control);
    connect(control, &QAbstractButton::clicked, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(TRadioGroup* control)
{
    // The radio group gets no WatchFocus; its Entered signal is forwarded as the focus report
    // instead.
    connect(control, &TRadioGroup::Entered, this, [this, control] { emit ControlEntered(control); });
    connect(control, &TRadioGroup::Clicked, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(TCheckListBox* control)
{
    WatchFocus(control);
    connect(control, &TCheckListBox::CheckChanged, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QSlider* control)
{
    WatchFocus(control);
    connect(control, &QSlider::valueChanged, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QTimeEdit* control)
{
    WatchFocus(control);
    connect(control, &QTimeEdit::timeChanged, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QWidget* control)
{
    WatchFocus(control);
}

void TPanelSettingsPage::TrackControl(QWidget* control)
{
    // The first cast that matches wins, so a widget that is of several of these kinds is tracked
    // as the earliest one. A null control matches nothing and is ignored.
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        Track(group);
    else if (auto* list = qobject_cast<TCheckListBox*>(control))
        Track(list);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        Track(combo);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        Track(spin);
    else if (auto* time = qobject_cast<QTimeEdit*>(control))
        Track(time);
    else if (auto* slider = qobject_cast<QSlider*>(control))
        Track(slider);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        Track(button);
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The cast selects the QWidget overload, which only watches focus. textEdited then counts
        // user typing but not setText.
        Track(static_cast<QWidget*>(edit));
        connect(edit, &QLineEdit::textEdited, this, &TPanelSettingsPage::Changed);
    } else if (control)
        Track(control);
}

void TPanelSettingsPage::Changed()
{
    // Edits that arrive during a load or store are dropped.
    if (!m_loading)
        emit ControlChanged();
}
