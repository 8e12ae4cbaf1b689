/*
 * Builds an accordion of category panels, each a bold header button above a contents area that
 * stays hidden until the panel is expanded. A header click emits HeaderClicked, which the group
 * routes to Toggle. Toggle collapses a panel that is open; otherwise Expand first collapses every
 * other panel, so through the group at most one panel is open. Panels are inserted above a
 * trailing stretch item, and Relayout gives the open panel all the spare height or, with none
 * open, gives it to that stretch. Toggle and Expand emit PanelCollapsed and PanelExpanded;
 * CollapseAll emits neither.
 */
#include "ui/CategoryPanelGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

TCategoryPanel::TCategoryPanel(const QString& name, const QString& caption, int tag, QWidget* parent)
    : QWidget(parent), m_tag(tag)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new QToolButton(this);
    m_header->setObjectName(name + QStringLiteral("Header"));
    m_header->setText(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setAutoRaise(false);
    m_header->setMinimumHeight(28);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    layout->addWidget(m_header);
    m_contents = new QWidget(this);
    m_contentsLayout = new QVBoxLayout(m_contents);
    m_contentsLayout->setContentsMargins(6, 4, 4, 4);
    // Stretch 1 lets the contents area take the panel's extra height whenever the group stretches
    // the panel.
    layout->addWidget(m_contents, 1);
    // A new panel starts collapsed, matching the right arrow set on its header above.
    m_contents->setVisible(false);
    // The panel passes itself along, so one group slot can serve every panel.
    connect(m_header, &QToolButton::clicked, this, [this] { emit HeaderClicked(this); });
}

QString TCategoryPanel::Caption() const
{
    return m_header->text();
}

void TCategoryPanel::SetExpanded(bool expanded)
{
    m_expanded = expanded;
    m_contents->setVisible(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
}

TCategoryPanelGroup::TCategoryPanelGroup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CategoryPanelGroup1"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
}

TCategoryPanel* TCategoryPanelGroup::AddPanel(const QString& name, const QString& caption, int tag)
{
    auto* panel = new TCategoryPanel(name, caption, tag, this);
    // The new panel goes before the trailing stretch: with two panels the layout holds three
    // items, so the new panel lands at index 2 and the stretch moves to index 3.
    m_layout->insertWidget(m_layout->count() - 1, panel);
    m_panels.push_back(panel);
    connect(panel, &TCategoryPanel::HeaderClicked, this, &TCategoryPanelGroup::Toggle);
    return panel;
}

TCategoryPanel* TCategoryPanelGroup::PanelByTag(int tag) const
{
    for (TCategoryPanel* panel : m_panels)
        if (panel->Tag() == tag)
            return panel;
    return nullptr;
}

TCategoryPanel* TCategoryPanelGroup::Expanded() const
{
    for (TCategoryPanel* panel : m_panels)
        if (panel->IsExpanded())
            return panel;
    return nullptr;
}

void TCategoryPanelGroup::Toggle(TCategoryPanel* panel)
{
    if (panel->IsExpanded()) {
        panel->SetExpanded(false);
        Relayout();
        emit PanelCollapsed(panel);
    } else {
        Expand(panel);
    }
}

void TCategoryPanelGroup::Expand(TCategoryPanel* panel)
{
    // Closing the others first keeps at most one panel open whenever panels are expanded through
    // the group.
    for (TCategoryPanel* other : m_panels)
        if (other != panel && other->IsExpanded())
            other->SetExpanded(false);
    panel->SetExpanded(true);
    Relayout();
    emit PanelExpanded(panel);
}

void TCategoryPanelGroup::CollapseAll()
{
    // Nothing is emitted here, unlike Toggle and Expand.
    for (TCategoryPanel* panel : m_panels)
        panel->SetExpanded(false);
    Relayout();
}

void TCategoryPanelGroup::Relayout()
{
    // The expanded panel takes all the height the headers leave; with none expanded
    // the headers stack at the top.
    const bool any = Expanded() != nullptr;
    // Layout index i matches panel i because panels are only inserted in order ahead of the
    // stretch.
    for (int i = 0; i < int(m_panels.size()); ++i)
        m_layout->setStretch(i, m_panels[i]->IsExpanded() ? 1 : 0);
    // The trailing stretch sits right after the panels, at index m_panels.size(); it takes the
    // spare height only when no panel is open.
    m_layout->setStretch(int(m_panels.size()), any ? 0 : 1);
}
