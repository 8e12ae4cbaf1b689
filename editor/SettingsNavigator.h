#pragma once

#include "editor/MenuFile.h"

#include <QObject>
#include <QStringList>

class QPushButton;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TPageContext;
class TPageRegistry;

// The window's controls the settings framework drives.
struct TNavigatorControls {
    QTreeWidget* Tree = nullptr;
    QPushButton* SaveButton = nullptr;
    QTextBrowser* HelpPane = nullptr;
};

// The settings tree and the page framework: builds the tree from a Menu.xml section,
// shows the page of the selected node, stores the page that is left, and points the
// help pane at the page's help.
class TSettingsNavigator : public QObject {
    Q_OBJECT
public:
    TSettingsNavigator(const TNavigatorControls& controls, TPageRegistry* pages, TPageContext* context,
                       QObject* parent = nullptr);

    // fileName is <data folder>/Menu.xml; an empty language means the current one.
    void BuildSettingsTree(const QString& fileName, const QString& section, const QString& language = {});
    // Builds from the program's data folder for a section (the usual call).
    void BuildSettingsTree(const QString& section);
    void DevSettingsTVChanging(QTreeWidgetItem* node);
    void DevSettingsTVChange(QTreeWidgetItem* node);
    // The save button: stores the page shown and gives the page control the focus.
    void SaveSettingsButtonClick();
    // Stores the page shown (before a write, a file save, or leaving the page).
    void StoreCurrentPage();
    // Re-runs the change handler for the selected node (after a read, open or reset).
    void ReloadCurrentPage();
    // Shows a page without a tree node (the pages of the work areas).
    void ShowPage(const QString& pageName);

    QString HelpPagePath(const QString& pageKey) const;
    void ControlEnter(QWidget* control);
    // The page name of the selected node, or of the page shown.
    QString CurrentPageName() const;

    const QStringList& PageNames() const { return m_pageNames; }
    int CurrentNodeIndex() const { return m_currentNode; }
    QString CurrentSection() const { return m_section; }
    int AbsoluteIndex(QTreeWidgetItem* node) const;
    QTimer* BalloonTimer() const { return m_balloonTimer; }

    // Counts of loads and stores, for tests of the framework.
    int LoadCount() const { return m_loads; }
    int StoreCount() const { return m_stores; }

signals:
    // A page was stored into the configuration: nothing on screen is pending.
    void PageStored();

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void AddItems(QTreeWidgetItem* parent, const std::vector<TMenuItem>& items);
    // Points the help pane at a page unless it shows that page already.
    void ShowHelp(const QString& pathWithAnchor);

    TNavigatorControls m_controls;
    TPageRegistry* m_pages;
    TPageContext* m_context;
    QStringList m_pageNames;
    QString m_section;
    int m_currentNode = -1;
    bool m_building = false;
    int m_loads = 0;
    int m_stores = 0;
    QTimer* m_balloonTimer = nullptr;
};
