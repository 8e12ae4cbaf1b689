/*
 * Builds a settings page as a widget holding one group box that takes all the height, with a
 * vertical layout inside it where the page puts its controls. Controls go into Body(). A control
 * sends ControlEntered only after WatchFocus was called on it.
 */
#include "editor/SettingsPage.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TSettingsPage::TSettingsPage(const QString& pageName, QWidget* parent) : QWidget(parent)
{
    setObjectName(pageName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_groupBox = new QGroupBox(this);
    // The last two characters of the page name are dropped and "GB" is added, so a page named
    // "AlarmTS" gets a group box named "AlarmGB".
    m_groupBox->setObjectName(pageName.left(pageName.size() - 2) + QStringLiteral("GB"));
    m_body = new QVBoxLayout(m_groupBox);
    layout->addWidget(m_groupBox, 1);
}

void TSettingsPage::SetNotice(const QString& text)
{
    // The label belongs to the group box and gets stretch 1, so the centred text fills the free
    // space of the body.
    auto* label = new QLabel(text, m_groupBox);
    label->setObjectName(objectName() + QStringLiteral("Notice"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    m_body->addWidget(label, 1);
}

void TSettingsPage::WatchFocus(QWidget* control)
{
    control->installEventFilter(this);
}

bool TSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only FocusIn is reported. The event is still passed to the base filter, which does not
    // consume it, so the control gets the focus as usual.
    if (event->type() == QEvent::FocusIn)
        if (auto* control = qobject_cast<QWidget*>(watched))
            emit ControlEntered(control);
    return QWidget::eventFilter(watched, event);
}
