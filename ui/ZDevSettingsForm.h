#pragma once

#include <QMainWindow>
#include <QStringList>
#include "ui/ProgramSettings.h"
#include "ui/WindowCommand.h"
#include "ui/WindowController.h"
#include "ui/WorkAreas.h"

#include <array>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class TAboutBox;
class TAppSettingsForm;
class TCategoryPanel;
class TCategoryPanelGroup;
class THelpWindow;
class TPageContext;
class TPageRegistry;
class TSettingsNavigator;

// The main window: menus and toolbar, the category panels on the left, the settings
// pages in the middle, the help pane on the right and the status bar. It is a view:
// user commands leave it as signals, and controllers change it through the narrow
// interface below; its widgets stay its own.
class TZDevSettingsForm : public QMainWindow {
    Q_OBJECT
public:
    TZDevSettingsForm(TAppSettingsForm* settings, TAboutBox* about, const QString& versionTag,
                      QWidget* parent = nullptr);
    ~TZDevSettingsForm() override;

    // The owner of the map and the device; not owned, may be reset to null.
    void SetController(IWindowController* controller) { m_controller = controller; }

    // The state of a command's menu item and toolbar button.
    void SetCommandEnabled(TWindowCommand command, bool enabled);
    bool CommandEnabled(TWindowCommand command) const;
    void SetCommandVisible(TWindowCommand command, bool visible);
    bool CommandVisible(TWindowCommand command) const;
    void SetCommandChecked(TWindowCommand command, bool checked);
    bool CommandChecked(TWindowCommand command) const;
    // A number the command carries: the way "read the event log" reads (1 direct, 2 in
    // the configuration mode), the module "connect" was chosen for (1 receiver module,
    // 2 word bank, 3 voice module; 0 none).
    void SetCommandTag(TWindowCommand command, int tag);
    int CommandTag(TWindowCommand command) const;
    // Runs a command as if the user chose it (nothing happens while it is disabled).
    void TriggerCommand(TWindowCommand command);
    void SetMenuVisible(TWindowMenu menu, bool visible);
    bool MenuVisible(TWindowMenu menu) const;
    // In the module-firmware area the connect button drops down the list of modules.
    void SetConnectOffersModules(bool modules);
    // The two toolbar separators between the file, device and filter groups.
    void SetToolbarSpacers(bool first, bool second);
    // Only settings pages have edits to keep.
    void SetSaveSettingsShown(bool shown);

    // The categories of the left column.
    void OpenCategory(TCategory category);
    void CloseCategories();
    TCategory OpenedCategory() const;
    void SetCategoriesEnabled(bool enabled);

    // The window caption: the base (application or category) and, while a configuration
    // file is open, " - " and the file's device and version.
    void SetBaseCaption(const QString& caption);
    void SetCaptionSuffix(const QString& suffix);
    QString CaptionSuffix() const { return m_captionSuffix; }

    // Fixed lists of the pages, the caption format and the partition property names,
    // and the hint of every check list; again after the program settings dialog.
    void InitialisePages();
    // Message 1: "<device name> <firmware version>" for the caption and status bar.
    QString CaptionFormat() const { return m_captionFormat; }
    // The names of the partition properties (message 275 split at "/").
    QStringList PartitionPropertyNames() const { return m_partitionPropertyNames; }

    // Switches the actions, menus, page and help of a work area.
    void SetWorkArea(TWorkArea area);
    TWorkArea WorkArea() const { return m_workArea; }
    // Link labels of the category panels.
    void LinkLabelClick(const QString& link);

    // Status bar panels 0..3 (progress and results, device, gauge, spare).
    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;
    // The progress gauge over status panel 2.
    void SetGaugeMaximum(int maximum);
    void SetGaugeValue(int value);
    int GaugeValue() const;
    int GaugeMaximum() const;

    // The settings tree: whether a node is chosen, and choosing the first one.
    bool SettingSelected() const;
    void SelectFirstSetting();

    // Shows a page of the help folder ("null.htm", "RMainSettings.htm#Anchor").
    void ShowHelpPage(const QString& relativePath);
    // Shows a help page given by its full path, optionally with "#anchor".
    void ShowHelpFile(const QString& pathWithAnchor);
    QString ProgramFolder() const;

    // Asks message 258 before closing; tests answer through TMessageBoxes.
    bool ConfirmClose();

    void SaveWindowState() const;
    void RestoreWindowState();

    // The settings of the program settings dialog (the defaults without one).
    TProgramSettings ProgramSettings() const;

    // The settings pages, what they work on, and the framework that shows them.
    TPageContext* PageContext() const { return m_pageContext; }
    TPageRegistry* Pages() const { return m_pages; }
    TSettingsNavigator* Navigator() const { return m_navigator; }

    // A control of the visible page was changed and not yet stored or replaced by a read.
    bool PageEdited() const { return m_pageEdited; }
    void SetPageEdited(bool edited) { m_pageEdited = edited; }

    SarvoMap::TSarvoMemoryMap* CurrentMap() const;
    bool DeviceConnected() const;

signals:
    // The user chose a command of the menus or the toolbar.
    void CommandTriggered(TWindowCommand command);
    // A category was entered: an open connection ends.
    void CategoryEntered();
    // The settings category was entered: Demo loads its configuration, Online connects.
    void DeviceSettingsEntered();
    // A firmware link opened its area: the files at hand may be listed.
    void FirmwareAreaOpened();
    // The page in the middle changed (null: none).
    void PageChanged(QWidget* page);
    // Dialogs ask the main window to show help for one of their controls.
    void ControlHelpRequested(QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ExchangeRunning() const;
    // A close asked for during an exchange goes ahead once the exchange has ended.
    void CloseWhenIdle();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateCentralArea();
    void CreateCategoryPanels(QWidget* column);
    QAction* NewAction(TWindowCommand command, const QString& name, const QString& caption, const QString& hint = {},
                       QKeySequence shortcut = {});
    QAction* Action(TWindowCommand command) const;
    QAction* MenuAction(TWindowMenu menu) const;
    QToolButton* ConnectToolButton() const;
    void ShowHelpActionExecute();
    void AppSettingsActionExecute();
    void CategoryPanelExpand(TCategoryPanel* panel);
    void CategoryPanelCollapse(TCategoryPanel* panel);
    void CreatePageFramework();
    // The event-log list's popup menu offers the filters and "show all".
    void OfferFiltersOn(QWidget* page);
    QWidget* NewLinkLabel(const QString& link, const QString& caption);

    TAppSettingsForm* m_settings = nullptr;
    TAboutBox* m_about = nullptr;
    IWindowController* m_controller = nullptr;
    QString m_versionTag;
    std::array<QAction*, kWindowCommandCount> m_actions{};
    QMenu* m_deviceMenu = nullptr;
    QMenu* m_filterMenu = nullptr;
    QMenu* m_moduleConnectMenu = nullptr;
    QMenu* m_moduleConnectPopup = nullptr;
    QAction* m_spacer1 = nullptr;
    QAction* m_spacer2 = nullptr;
    TCategoryPanelGroup* m_categories = nullptr;
    QTreeWidget* m_settingsTree = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    QPushButton* m_saveSettingsButton = nullptr;
    QTextBrowser* m_tipBrowser = nullptr;
    QProgressBar* m_gauge = nullptr;
    // The help window, created when help is first asked for.
    THelpWindow* m_helpWindow = nullptr;
    TPageContext* m_pageContext = nullptr;
    TPageRegistry* m_pages = nullptr;
    TSettingsNavigator* m_navigator = nullptr;
    TWorkArea m_workArea = WorkAreaNone;
    QString m_captionFormat;
    QStringList m_partitionPropertyNames;
    bool m_pageEdited = false;
    QList<QLabel*> m_statusPanels;
    QString m_baseCaption;
    QString m_captionSuffix;
    QActionGroup* m_modeGroup = nullptr;
    bool m_closePending = false;    // a close waits for the running exchange
    bool m_confirmingClose = false; // the closing question is open
};
