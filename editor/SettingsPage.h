#pragma once

#include <QWidget>

class QGroupBox;
class QVBoxLayout;
class TPageBindings;
class TPageContext;

// One settings page: a tab sheet named "<Key>TS" whose contents sit in a group box
// "<Key>GB". Pages that edit settings override PageLoad and PageStore; both work on the
// context's current memory map and do nothing without one.
class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    TSettingsPage(const QString& pageName, QWidget* parent = nullptr);

    QString PageName() const { return objectName(); }
    QGroupBox* GroupBox() const { return m_groupBox; }
    QVBoxLayout* Body() const { return m_body; }

    virtual bool HasLoad() const { return false; }
    virtual bool HasStore() const { return false; }
    virtual void PageLoad(TPageContext& context) { Q_UNUSED(context); }
    virtual void PageStore(TPageContext& context) { Q_UNUSED(context); }
    // The page's fields bound to blocks; none on pages that edit no settings.
    virtual const TPageBindings* Bindings() const { return nullptr; }

    // One-time set-up of fixed lists and grids that do not depend on a configuration;
    // run when the window is created and after the program settings were confirmed.
    virtual void InitialisePage() {}

    // Adds a plain text under the group box (pages without operations).
    void SetNotice(const QString& text);

    // Makes `control` report focus-in as ControlEntered (the help pane follows the focus).
    void WatchFocus(QWidget* control);

signals:
    // A control of the page was changed by the user: the window's page-edited flag.
    void ControlChanged();
    // A control of the page got the focus: the help pane shows its anchor.
    void ControlEntered(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* m_groupBox = nullptr;
    QVBoxLayout* m_body = nullptr;
};
