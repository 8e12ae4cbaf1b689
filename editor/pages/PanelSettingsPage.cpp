#include "editor/pages/PanelSettingsPage.h"

#include "editor/CheckListBox.h"
#include "editor/pages/RadioGroup.h"
#include "messages/Mui.h"
#include "ui/ZDevSettingsForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>

void TPanelSettingsPage::PageLoad(TZDevSettingsForm* form)
{
    SarvoMap::TSarvoMemoryMap* map = form ? form->CurrentMap() : nullptr;
    if (!map)
        return;
    const QScopedValueRollback<bool> loading(m_loading, true);
    LoadFrom(*map, form);
}

void TPanelSettingsPage::PageStore(TZDevSettingsForm* form)
{
    SarvoMap::TSarvoMemoryMap* map = form ? form->CurrentMap() : nullptr;
    if (!map)
        return;
    const QScopedValueRollback<bool> storing(m_loading, true);
    StoreInto(*map);
}

void TPanelSettingsPage::Track(QComboBox* control)
{
    WatchFocus(control);
    connect(control, &QComboBox::activated, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QSpinBox* control)
{
    WatchFocus(control);
    connect(control, &QSpinBox::valueChanged, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(QAbstractButton* control)
{
    WatchFocus(control);
    connect(control, &QAbstractButton::clicked, this, &TPanelSettingsPage::Changed);
}

void TPanelSettingsPage::Track(TRadioGroup* control)
{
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

void TPanelSettingsPage::Changed()
{
    if (!m_loading)
        emit ControlChanged();
}

QString TPanelSettingsPage::Message(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}
