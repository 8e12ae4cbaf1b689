/*
 * Implements the radio group: each item becomes a radio button whose button-group id equals its
 * index in the items list. The id makes checkedId the selected index, and -1 when no button is
 * checked. User clicks come out as Clicked, and each button's focus-in event is forwarded as
 * Entered by an event filter installed on every button.
 */
#include "editor/pages/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& name, const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Buttons are named after the group plus their index, for example "TelComm0", "TelComm1".
        button->setObjectName(name + QString::number(i));
        button->installEventFilter(this);
        // The id equals the index, so m_buttons->button(index) and checkedId map directly to item
        // indexes.
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
    // idClicked fires only on user clicks, which is why SetItemIndex's setChecked calls do not
    // emit Clicked.
    connect(m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to show "no selection".
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton*>(m_buttons->button(index));
}

int TRadioGroup::Count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on, so focus handling continues normally.
    if (event->type() == QEvent::FocusIn)
        emit Entered();
    return QGroupBox::eventFilter(watched, event);
}
