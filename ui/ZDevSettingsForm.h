#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>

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
class QTimer;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// The main window: menus and toolbar, the category panels on the left, the settings
// pages in the middle, the help pane on the right and the status bar.
class TZDevSettingsForm : public QMainWindow {
    Q_OBJECT
public:
    TZDevSettingsForm(TAppSettingsForm* settings, TAboutBox* about, const QString& versionTag,
                      QWidget* parent = nullptr);
    ~TZDevSettingsForm() override;

    // Actions of the menus and the toolbar, by their names.
    QAction* FileOpenAction = nullptr;
    QAction* FileSaveAction = nullptr;
    QAction* OpenFirmwareFileAction = nullptr;
    QAction* ExportHtmlAction = nullptr;
    QAction* ExportExcelAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* MenuDemoAction = nullptr;
    QAction* MenuOnlineAction = nullptr;
    QAction* MenuConnectAction = nullptr;
    QAction* MenuDisconnectAction = nullptr;
    QAction* MenuReadAction = nullptr;
    QAction* MenuWriteAction = nullptr;
    QAction* SetFactorySettingsAction = nullptr;
    QAction* WriteFirmwareAction = nullptr;
    QAction* ReadEventLogAction = nullptr;
    QAction* FilterAction = nullptr;
    QAction* ShowAllAction = nullptr;
    QAction* AppSettingsAction = nullptr;
    QAction* ShowHelpAction = nullptr;
    QAction* MailAction = nullptr;
    QAction* WebAction = nullptr;
    QAction* AboutAction = nullptr;
    QMenu* DeviceMenu = nullptr;
    QMenu* FilterMenu = nullptr;
    QMenu* DConnectBM = nullptr;
    QMenu* ConnectBMMenu = nullptr;
    QToolButton* ToolButton21 = nullptr;
    QToolButton* ToolButton22 = nullptr;
    QAction* ToolButton21Action = nullptr;
    QAction* ToolButton22Action = nullptr;
    QToolButton* ConnectToolButton() const;

    TCategoryPanelGroup* CategoryPanelGroup1 = nullptr;
    TCategoryPanel* CategoryPanel1 = nullptr;
    TCategoryPanel* CategoryPanel2 = nullptr;
    TCategoryPanel* CategoryPanel3 = nullptr;
    TCategoryPanel* CategoryPanel4 = nullptr;
    TCategoryPanel* CategoryPanel5 = nullptr;
    QTreeWidget* DevSettingsTV = nullptr;
    QStackedWidget* DevSettingsPC = nullptr;
    QPushButton* SaveSettingsButton = nullptr;
    QTextBrowser* TipBrowser = nullptr;
    QProgressBar* MainProgressGauge = nullptr;
    QTimer* DemoTimer = nullptr;
    QTimer* OnlineTimer = nullptr;
    // The help window, created when help is first asked for.
    THelpWindow* HelpWindow = nullptr;

    // The settings pages, what they work on, and the framework that shows them.
    TPageContext* PageContext = nullptr;
    TPageRegistry* Pages = nullptr;
    TSettingsNavigator* Navigator = nullptr;
    int WorkArea = 0;

    // The window caption: the base (application or category) and, while a configuration
    // file is open, " - " and the file's device and version.
    void SetBaseCaption(const QString& caption);
    void SetCaptionSuffix(const QString& suffix);
    QString CaptionSuffix() const { return m_captionSuffix; }

    // Fixed lists of the pages, the caption format and the partition property names,
    // and the hint of every check list; again after the program settings dialog.
    void InitialisePages();
    // Message 1: "<device name> <firmware version>" for the caption and status bar.
    QString CaptionFormat;
    // The names of the partition properties (message 275 split at "/").
    QStringList PartitionPropertyNames;

    // Switches the actions, menus, page and help of a work area.
    void SetWorkArea(int area);
    // Link labels of the category panels.
    void LinkLabelClick(const QString& link);

    // Status bar panels 0..3 (progress and results, device, gauge, spare).
    QLabel* StatusPanel(int index) const;
    void SetStatusText(int panel, const QString& text);

    // Shows a page of the help folder ("null.htm", "RMainSettings.htm#Anchor").
    void ShowHelpPage(const QString& relativePath);
    // Shows a help page given by its full path, optionally with "#anchor".
    void ShowHelpFile(const QString& pathWithAnchor);
    QString ProgramFolder() const;

    // Asks message 258 before closing; tests answer through TMessageBoxes.
    bool ConfirmClose();

    void SaveWindowState() const;
    void RestoreWindowState();

    TAppSettingsForm* AppSettingsForm() const { return m_settings; }

    // The configuration being edited and whether a device is connected; the connection
    // control supplies both. Pages read and store blocks of CurrentMap() (null: no map).
    std::function<SarvoMap::TSarvoMemoryMap*()> CurrentMapSource;
    std::function<bool()> DeviceConnectedSource;
    // True while an exchange with the device runs; the window does not close then.
    std::function<bool()> ExchangeRunningSource;
    SarvoMap::TSarvoMemoryMap* CurrentMap() const { return CurrentMapSource ? CurrentMapSource() : nullptr; }
    bool DeviceConnected() const { return DeviceConnectedSource && DeviceConnectedSource(); }
    // Empties the connected panel's event log (the event-log work supplies it); false on failure.
    std::function<bool()> ClearEventLogHook;

    // Window flags of the settings transfer: show a box after a read, a control of the
    // visible page was changed, the configuration is the Demo default.
    bool InformAfterRead = true;
    bool PageEdited = false;
    bool DemoConfiguration = false;

    // Runs after a firmware link opened its area (lists the files at hand).
    std::function<void()> FirmwareAreaOpenedHook;
    // Runs when a category is entered: ends an open connection (set by the connection control).
    std::function<void()> DisconnectHook;
    // Starts the Demo timer or the Online connection on entering the settings area.
    std::function<void()> EnterDeviceSettingsHook;
    // The rest of closing once message 258 was answered Yes (pending edits, unsaved
    // changes, disconnect).
    std::function<void()> CloseHook;

signals:
    // Dialogs ask the main window to show help for one of their controls.
    void ControlHelpRequested(QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A close asked for during an exchange goes ahead once the exchange has ended.
    void CloseWhenIdle();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateCentralArea();
    void CreateCategoryPanels(QWidget* column);
    QAction* NewAction(const QString& name, const QString& caption, const QString& hint = {},
                       QKeySequence shortcut = {});
    void ShowHelpActionExecute();
    void AppSettingsActionExecute();
    void CategoryPanelExpand(TCategoryPanel* panel);
    void CategoryPanelCollapse(TCategoryPanel* panel);
    void CreatePageFramework();
    QWidget* NewLinkLabel(const QString& link, const QString& caption);

    TAppSettingsForm* m_settings = nullptr;
    TAboutBox* m_about = nullptr;
    QString m_versionTag;
    QList<QLabel*> m_statusPanels;
    QString m_baseCaption;
    QString m_captionSuffix;
    QActionGroup* m_modeGroup = nullptr;
    bool m_closePending = false;    // a close waits for the running exchange
    bool m_confirmingClose = false; // the closing question is open
};
