#pragma once

#include <QObject>
#include <QStringList>

class QTimer;
class QTreeWidgetItem;
class QWidget;
class TPageRegistry;
class TSettingsPage;
class TZDevSettingsForm;

// The settings tree and the page framework of the main window: builds the tree from
// a Menu.xml section, shows the page of the selected node, stores the page that is
// left, and points the help pane at the page's help.
class TSettingsNavigator : public QObject {
    Q_OBJECT
public:
    TSettingsNavigator(TZDevSettingsForm* form, TPageRegistry* pages);

    // fileName is <data folder>/Menu.xml; an empty language means the current one.
    void BuildSettingsTree(const QString& fileName, const QString& section, const QString& language = {});
    // Builds from the window's data folder for a section (the usual call).
    void BuildSettingsTree(const QString& section);
    void DevSettingsTVChanging(QTreeWidgetItem* node);
    void DevSettingsTVChange(QTreeWidgetItem* node);
    void SaveSettingsButtonClick();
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

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& caption);

    TZDevSettingsForm* m_form;
    TPageRegistry* m_pages;
    QStringList m_pageNames;
    QString m_section;
    int m_currentNode = -1;
    bool m_building = false;
    int m_loads = 0;
    int m_stores = 0;
    QTimer* m_balloonTimer = nullptr;
};
