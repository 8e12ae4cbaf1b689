/*
 * Declares the left column's accordion. Each TCategoryPanel holds a header button, a contents
 * widget whose vertical layout callers fill through Contents(), an integer tag and an expanded
 * flag. TCategoryPanelGroup keeps the panels, looks them up by tag and reports each expansion or
 * collapse through PanelExpanded and PanelCollapsed.
 */
#pragma once

#include <QWidget>
#include <vector>

class QToolButton;
class QVBoxLayout;

// One collapsible panel of the left column: a header button and its contents.
class TCategoryPanel : public QWidget {
    Q_OBJECT
public:
    TCategoryPanel(const QString& name, const QString& caption, int tag, QWidget* parent = nullptr);

    QString Caption() const;
    // The tag is the integer given at construction; the main window passes TCategory values here,
    // and PanelByTag searches by it.
    int Tag() const { return m_tag; }
    bool IsExpanded() const { return m_expanded; }
    QVBoxLayout* Contents() const { return m_contentsLayout; }
    QToolButton* Header() const { return m_header; }

    void SetExpanded(bool expanded);

signals:
    void HeaderClicked(TCategoryPanel* panel);

private:
    QToolButton* m_header = nullptr;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_contentsLayout = nullptr;
    int m_tag = 0;
    bool m_expanded = false;
};

// The accordion of category panels: at most one is expanded, and it fills the column.
class TCategoryPanelGroup : public QWidget {
    Q_OBJECT
public:
    explicit TCategoryPanelGroup(QWidget* parent = nullptr);

    TCategoryPanel* AddPanel(const QString& name, const QString& caption, int tag);
    // Null when no panel carries the tag; the main window's OpenCategory relies on that to ignore
    // None and unknown categories.
    TCategoryPanel* PanelByTag(int tag) const;
    // Null while every panel is collapsed, which the main window's OpenedCategory turns into
    // TCategory::None.
    TCategoryPanel* Expanded() const;
    const std::vector<TCategoryPanel*>& Panels() const { return m_panels; }

    void Expand(TCategoryPanel* panel);
    void CollapseAll();

signals:
    void PanelExpanded(TCategoryPanel* panel);
    void PanelCollapsed(TCategoryPanel* panel);

private:
    void Toggle(TCategoryPanel* panel);
    void Relayout();

    QVBoxLayout* m_layout = nullptr;
    std::vector<TCategoryPanel*> m_panels;
};
