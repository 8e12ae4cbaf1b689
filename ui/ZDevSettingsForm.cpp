/*
 * Builds and runs the main window. It has actions indexed by TWindowCommand, menus and a toolbar
 * that share those actions, a three-column splitter with the category accordion, the page stack
 * and the help browser, and a status bar with four text panels and a gauge. Pressing any command
 * emits CommandTriggered; the IWindowController set on the window supplies the map, the connection
 * state and the closing work. Category panels and their link labels change the work area through
 * SetWorkArea, which hands command and menu state to ApplyWorkArea. Construction order matters:
 * actions come before menus and toolbar, and the page framework needs the tree, stack, save button
 * and tip browser made by the central area.
 */
#include "ui/ZDevSettingsForm.h"

#include "editor/BuiltPages.h"
#include "editor/PageContext.h"
#include "editor/PageRegistry.h"
#include "editor/pages/RBackupWizardPage.h"
#include "editor/SettingsNavigator.h"
#include "editor/SettingsPage.h"
#include "editor/pages/REventLogViewPage.h"
#include "messages/Mui.h"
#include "shell/AboutBox.h"
#include "shell/AppSettingsForm.h"
#include "shell/AppSettingsStore.h"
#include "shell/BalloonTip.h"
#include "shell/Localization.h"
#include "ui/CategoryPanelGroup.h"
#include "shell/MessageBoxes.h"
#include "shell/UiTrace.h"
#include "ui/HelpWindow.h"
#include "ui/WorkAreas.h"

#include <QLabel>
#include <QTimer>

#include <QAction>
#include <QHelpEvent>
#include <QScrollArea>
#include <QToolTip>
#include <QTreeWidgetItem>
#include <QSettings>
#include <QCoreApplication>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

TZDevSettingsForm::TZDevSettingsForm(TAppSettingsForm* settings, TAboutBox* about, const QString& versionTag,
                                     QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_about(about), m_versionTag(versionTag)
{
    setObjectName(QStringLiteral("ZDevSettingsForm"));
    SetBaseCaption(QStringLiteral("Kelmo-R"));
    resize(800, 600);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateCentralArea();
    CreateStatusBar();
    CreatePageFramework();
    InitialisePages();
    m_navigator->ShowPage(QStringLiteral("InWorkTS"));
    SetWorkArea(WorkAreaNone);
    ShowHelpPage(QStringLiteral("null.htm"));
}

TZDevSettingsForm::~TZDevSettingsForm()
{
    // QWidget deletes the children after this body, when the window is no longer a
    // TZDevSettingsForm: a controller among them must know that before its destructor runs.
    if (m_controller != nullptr)
        m_controller->WindowDestroyed();
    // Cleared so that any call arriving while the children are destroyed finds no controller and
    // gets the null or false answers of CurrentMap, DeviceConnected and ExchangeRunning.
    m_controller = nullptr;
}

void TZDevSettingsForm::CreatePageFramework()
{
    // Pages reach the window only through these callbacks, which ask the controller at call time
    // for the map and the connection state and to clear the event log.
    m_pageContext = new TPageContext(this);
    m_pageContext->MapSource = [this] { return CurrentMap(); };
    m_pageContext->DeviceConnectedSource = [this] { return DeviceConnected(); };
    // The connection check comes first, so without a device the controller is never asked; a
    // missing controller counts the same as a refused clear.
    m_pageContext->EventLogClearer = [this]() -> TPageActionResult {
        if (!DeviceConnected())
            return {false, tr("нет связи с прибором")};
        if (!m_controller || !m_controller->ClearEventLog())
            return {false, tr("прибор не принял запись")};
        return {true, {}};
    };
    // m_pageEdited is raised by any page edit and lowered when the navigator reports that a page
    // was stored.
    connect(m_pageContext, &TPageContext::Edited, this, [this] { m_pageEdited = true; });
    m_pages = new TPageRegistry(m_pageStack, *m_pageContext, this);
    RegisterBuiltPages(*m_pages);
    m_navigator = new TSettingsNavigator({m_settingsTree, m_saveSettingsButton, m_tipBrowser}, m_pages, m_pageContext,
                                         this);
    connect(m_navigator, &TSettingsNavigator::PageStored, this, [this] { m_pageEdited = false; });
    connect(this, &TZDevSettingsForm::ControlHelpRequested, m_navigator, &TSettingsNavigator::ControlEnter);
    // On each page switch, filter actions are offered if the new page is the event log, and then
    // listeners learn which widget is current.
    connect(m_pageStack, &QStackedWidget::currentChanged, this, [this] {
        QWidget* page = m_pageStack->currentWidget();
        OfferFiltersOn(page);
        emit PageChanged(page);
    });
}

void TZDevSettingsForm::OfferFiltersOn(QWidget* page)
{
    auto* eventLog = qobject_cast<TREventLogViewPage*>(page);
    // The filter actions are added to the event-log view only once: a view that already has
    // actions is left alone, so revisiting the page does not add them twice.
    if (!eventLog || !eventLog->EventLogView()->actions().isEmpty())
        return;
    eventLog->EventLogView()->setContextMenuPolicy(Qt::ActionsContextMenu);
    eventLog->EventLogView()->addActions({Action(TWindowCommand::Filter), Action(TWindowCommand::ShowAll)});
}

// This method, DeviceConnected and ExchangeRunning answer null or false while no controller is
// set.
SarvoMap::TSarvoMemoryMap* TZDevSettingsForm::CurrentMap() const
{
    return m_controller ? m_controller->CurrentMap() : nullptr;
}

bool TZDevSettingsForm::DeviceConnected() const
{
    return m_controller && m_controller->DeviceConnected();
}

bool TZDevSettingsForm::ExchangeRunning() const
{
    return m_controller && m_controller->ExchangeRunning();
}

// Indexes the array by the enum value; CreateActions fills a slot for each of the 22 commands, so
// every call made after it returns a live action.
QAction* TZDevSettingsForm::Action(TWindowCommand command) const
{
    return m_actions[static_cast<int>(command)];
}

void TZDevSettingsForm::SetCommandEnabled(TWindowCommand command, bool enabled)
{
    Action(command)->setEnabled(enabled);
}

bool TZDevSettingsForm::CommandEnabled(TWindowCommand command) const
{
    return Action(command)->isEnabled();
}

void TZDevSettingsForm::SetCommandVisible(TWindowCommand command, bool visible)
{
    Action(command)->setVisible(visible);
}

bool TZDevSettingsForm::CommandVisible(TWindowCommand command) const
{
    return Action(command)->isVisible();
}

void TZDevSettingsForm::SetCommandChecked(TWindowCommand command, bool checked)
{
    Action(command)->setChecked(checked);
}

bool TZDevSettingsForm::CommandChecked(TWindowCommand command) const
{
    return Action(command)->isChecked();
}

// The tag rides in the action's data and tells a handler which variant was asked for, such as 1 or
// 2 for ReadEventLog or the module number for Connect.
void TZDevSettingsForm::SetCommandTag(TWindowCommand command, int tag)
{
    Action(command)->setData(tag);
}

int TZDevSettingsForm::CommandTag(TWindowCommand command) const
{
    // An action whose data was never set yields 0 here.
    return Action(command)->data().toInt();
}

void TZDevSettingsForm::TriggerCommand(TWindowCommand command)
{
    Action(command)->trigger();
}

// Returns the action that stands for the whole menu in the menu bar, so hiding it hides the menu's
// entry.
QAction* TZDevSettingsForm::MenuAction(TWindowMenu menu) const
{
    switch (menu) {
    case TWindowMenu::Device: return m_deviceMenu->menuAction();
    case TWindowMenu::Filter: return m_filterMenu->menuAction();
    case TWindowMenu::ModuleConnect: return m_moduleConnectMenu->menuAction();
    }
    return nullptr;
}

void TZDevSettingsForm::SetMenuVisible(TWindowMenu menu, bool visible)
{
    MenuAction(menu)->setVisible(visible);
}

bool TZDevSettingsForm::MenuVisible(TWindowMenu menu) const
{
    return MenuAction(menu)->isVisible();
}

// The toolbar is found by object name on each call and asked for the button it made for Connect;
// if Connect is not on MainToolBar, widgetForAction gives null.
QToolButton* TZDevSettingsForm::ConnectToolButton() const
{
    return qobject_cast<QToolButton*>(
        findChild<QToolBar*>(QStringLiteral("MainToolBar"))->widgetForAction(Action(TWindowCommand::Connect)));
}

// With modules, the Connect button gets the module popup in MenuButtonPopup mode, so its arrow
// opens the list; without them, the menu is removed.
void TZDevSettingsForm::SetConnectOffersModules(bool modules)
{
    ConnectToolButton()->setMenu(modules ? m_moduleConnectPopup : nullptr);
    ConnectToolButton()->setPopupMode(modules ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// The spacers are the disabled buttons placed between the file and device groups and between the
// device and filter groups of the toolbar.
void TZDevSettingsForm::SetToolbarSpacers(bool first, bool second)
{
    m_spacer1->setVisible(first);
    m_spacer2->setVisible(second);
}

void TZDevSettingsForm::SetSaveSettingsShown(bool shown)
{
    m_saveSettingsButton->setVisible(shown);
}

// Expands the panel whose tag equals the category's value; None or an unknown value finds no panel
// and changes nothing.
void TZDevSettingsForm::OpenCategory(TCategory category)
{
    if (TCategoryPanel* panel = m_categories->PanelByTag(static_cast<int>(category)))
        m_categories->Expand(panel);
}

void TZDevSettingsForm::CloseCategories()
{
    m_categories->CollapseAll();
}

TCategory TZDevSettingsForm::OpenedCategory() const
{
    const TCategoryPanel* panel = m_categories->Expanded();
    // Tags are the TCategory values given in CreateCategoryPanels, so the cast back is direct.
    return panel ? static_cast<TCategory>(panel->Tag()) : TCategory::None;
}

void TZDevSettingsForm::SetCategoriesEnabled(bool enabled)
{
    m_categories->setEnabled(enabled);
}

bool TZDevSettingsForm::SettingSelected() const
{
    return m_settingsTree->currentItem() != nullptr;
}

// Does nothing while the tree is empty.
void TZDevSettingsForm::SelectFirstSetting()
{
    if (QTreeWidgetItem* first = m_settingsTree->topLevelItem(0))
        m_settingsTree->setCurrentItem(first);
}

// Every area switch goes through here, keeping m_workArea in step with the commands;
// CategoryPanelExpand reads m_workArea right after.
void TZDevSettingsForm::SetWorkArea(TWorkArea area)
{
    m_workArea = area;
    ApplyWorkArea(*this, area);
}

// Splits at the first '#': the part before becomes a local-file URL and the rest its fragment, so
// "/p/help/a.htm#x" opens a.htm at anchor x. Unlike ShowHelpPage, the path is used as given, not
// joined to the help folder.
void TZDevSettingsForm::ShowHelpFile(const QString& pathWithAnchor)
{
    const int hash = pathWithAnchor.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(hash < 0 ? pathWithAnchor : pathWithAnchor.left(hash));
    if (hash >= 0)
        url.setFragment(pathWithAnchor.mid(hash + 1));
    m_tipBrowser->setSource(url);
}

// Titles the submenu page and the window from the caption, then picks the area by tag. Firmware
// (1) and event log (4) stay in area None on the submenu page until a link is chosen; settings (2)
// enters area 3, backup (3) area 4 and radio (5) area 6. CategoryEntered is emitted before the
// switch, and DeviceSettingsEntered only when the area ends up as device settings.
void TZDevSettingsForm::CategoryPanelExpand(TCategoryPanel* panel)
{
    if (auto* box = m_pages->Find(QStringLiteral("SelectSubMenuTS")))
        box->GroupBox()->setTitle(panel->Caption());
    SetBaseCaption(panel->Caption() + QStringLiteral(" - Kelmo-R"));
    emit CategoryEntered();
    switch (panel->Tag()) {
    case 1:
    case 4: SetWorkArea(WorkAreaNone); m_navigator->ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    case 2: SetWorkArea(WorkAreaDeviceSettings); break;
    case 3: SetWorkArea(WorkAreaBackup); break;
    case 5: SetWorkArea(WorkAreaRadioNetwork); break;
    }
    if (m_workArea == WorkAreaDeviceSettings)
        emit DeviceSettingsEntered();
}

// Any collapse returns to the "InWorkTS" page and area None, the state the constructor leaves.
void TZDevSettingsForm::CategoryPanelCollapse(TCategoryPanel*)
{
    m_navigator->ShowPage(QStringLiteral("InWorkTS"));
    SetWorkArea(WorkAreaNone);
}

// The link doubles as the object name with '#' removed, so "#eventlog" gives LinkLabel_eventlog;
// the caption is HTML-escaped so its text cannot be read as markup.
QWidget* TZDevSettingsForm::NewLinkLabel(const QString& link, const QString& caption)
{
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(link, caption.toHtmlEscaped()));
    label->setObjectName(QStringLiteral("LinkLabel_") + QString(link).remove(QLatin1Char('#')));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Long captions wrap inside a narrow column instead of being cut.
    label->setWordWrap(true);
    label->setToolTip(caption);
    connect(label, &QLabel::linkActivated, this, &TZDevSettingsForm::LinkLabelClick);
    return label;
}

void TZDevSettingsForm::LinkLabelClick(const QString& link)
{
    // Both event-log links enter the event-log area, and the ReadEventLog tag tells them apart: 2
    // for "#eventlog2", 1 otherwise. The read starts at once only in Online mode and when the area
    // left the action enabled.
    if (link.startsWith(QLatin1String("#eventlog"))) {
        SetWorkArea(WorkAreaEventLog);
        SetCommandTag(TWindowCommand::ReadEventLog, link == QLatin1String("#eventlog2") ? 2 : 1);
        // Only the second link replaces the help page that ApplyWorkArea chose for the event-log
        // area.
        if (link == QLatin1String("#eventlog2"))
            ShowHelpFile(m_navigator->HelpPagePath(QStringLiteral("EventLog2")));
        if (CommandChecked(TWindowCommand::Online) && CommandEnabled(TWindowCommand::ReadEventLog))
            TriggerCommand(TWindowCommand::ReadEventLog);
    } else if (link == QLatin1String("#actionsrva") || link == QLatin1String("#actionstra")) {
        // The same page name serves the navigator and the help lookup.
        const QString page = link == QLatin1String("#actionsrva") ? QStringLiteral("RRvaActionsTS")
                                                                  : QStringLiteral("RTraActionsTS");
        m_navigator->ShowPage(page);
        ShowHelpFile(m_navigator->HelpPagePath(page));
        // The page reloads from the context each time its link is used, if it has a load step.
        if (TSettingsPage* p = m_pages->Find(page); p && p->HasLoad())
            p->PageLoad(*m_pageContext);
    } else if (link == QLatin1String("#firmware") || link == QLatin1String("#modulefirmware")) {
        // Firmware links only switch the area and then announce it through FirmwareAreaOpened for
        // whoever fills the area.
        SetWorkArea(link == QLatin1String("#firmware") ? WorkAreaDeviceFirmware : WorkAreaModuleFirmware);
        emit FirmwareAreaOpened();
    } else if (link == QLatin1String("#backupcreate") || link == QLatin1String("#backuprestore")) {
        // The wizard page is shown first, then started in create or restore mode with a matching
        // caption; a page of another type is shown but not started.
        m_navigator->ShowPage(QStringLiteral("RBackupWizardTS"));
        const bool restore = link == QLatin1String("#backuprestore");
        if (auto* wizard = qobject_cast<TRBackupWizardPage*>(m_pages->Find(QStringLiteral("RBackupWizardTS"))))
            wizard->Start(restore, restore ? tr("Восстановление") : tr("Создание"));
    }
}

QString TZDevSettingsForm::ProgramFolder() const
{
    return TLocalization::Instance().ProgramFolder();
}

// Stores the action in its command's slot and routes its trigger to CommandTriggered with that
// command; an empty hint or an empty shortcut leaves the action without one.
QAction* TZDevSettingsForm::NewAction(TWindowCommand command, const QString& name, const QString& caption,
                                      const QString& hint, QKeySequence shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    m_actions[static_cast<int>(command)] = action;
    connect(action, &QAction::triggered, this, [this, command] { emit CommandTriggered(command); });
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void TZDevSettingsForm::CreateActions()
{
    using C = TWindowCommand;
    NewAction(C::FileOpen, QStringLiteral("FileOpenAction"), tr("Открыть"), tr("Открыть файл"), QKeySequence::Open);
    NewAction(C::FileSave, QStringLiteral("FileSaveAction"), tr("Сохранить"), tr("Сохранить в файл"), QKeySequence::Save);
    NewAction(C::OpenFirmwareFile, QStringLiteral("OpenFirmwareFileAction"), tr("Открыть файл ПО..."));
    NewAction(C::ExportHtml, QStringLiteral("ExportHtmlAction"), tr("Экспорт в HTML..."));
    NewAction(C::ExportExcel, QStringLiteral("ExportExcelAction"), tr("Экспорт в Excel..."));
    NewAction(C::Exit, QStringLiteral("ExitAction"), tr("Выход"), {}, QKeySequence::Quit);
    NewAction(C::Demo, QStringLiteral("MenuDemoAction"), tr("Демо"));
    NewAction(C::Online, QStringLiteral("MenuOnlineAction"), tr("Онлайн"));
    NewAction(C::Connect, QStringLiteral("MenuConnectAction"), tr("Установить связь"), {}, QKeySequence(Qt::Key_F5));
    NewAction(C::Disconnect, QStringLiteral("MenuDisconnectAction"), tr("Разорвать связь"));
    NewAction(C::Read, QStringLiteral("MenuReadAction"), tr("Считать из прибора"), tr("Считать настройки из прибора"), QKeySequence(Qt::CTRL | Qt::Key_R));
    NewAction(C::Write, QStringLiteral("MenuWriteAction"), tr("Записать в прибор"), tr("Записать настройки в прибор"), QKeySequence(Qt::CTRL | Qt::Key_W));
    NewAction(C::FactorySettings, QStringLiteral("SetFactorySettingsAction"), tr("Восстановить заводские настройки"));
    NewAction(C::WriteFirmware, QStringLiteral("WriteFirmwareAction"), tr("Записать ПО"));
    NewAction(C::ReadEventLog, QStringLiteral("ReadEventLogAction"), tr("Считать журнал событий"));
    NewAction(C::Filter, QStringLiteral("FilterAction"), tr("Фильтр..."));
    NewAction(C::ShowAll, QStringLiteral("ShowAllAction"), tr("Показать все"));
    NewAction(C::AppSettings, QStringLiteral("AppSettingsAction"), tr("Настройка программы..."));
    NewAction(C::ShowHelp, QStringLiteral("ShowHelpAction"), tr("Вызов справки"), tr("Справка"), QKeySequence::HelpContents);
    NewAction(C::Mail, QStringLiteral("MailAction"), tr("Написать в службу поддержки"));
    NewAction(C::Web, QStringLiteral("WebAction"), tr("Сайт производителя"));
    NewAction(C::About, QStringLiteral("AboutAction"), tr("О программе"));

    // The group makes Demo and Online exclusive: checking one unchecks the other.
    m_modeGroup = new QActionGroup(this);
    for (C mode : {C::Demo, C::Online}) {
        Action(mode)->setCheckable(true);
        m_modeGroup->addAction(Action(mode));
    }

    // Device actions stay disabled until a device or configuration is there to act on.
    for (C command : {C::FileOpen, C::FileSave, C::OpenFirmwareFile, C::ExportHtml, C::ExportExcel, C::Connect,
                      C::Disconnect, C::Read, C::Write, C::FactorySettings, C::WriteFirmware, C::ReadEventLog,
                      C::Filter, C::ShowAll})
        SetCommandEnabled(command, false);

    // Besides the CommandTriggered signal every action emits, these commands are also handled
    // inside the window.
    connect(Action(C::Exit), &QAction::triggered, this, &QWidget::close);
    connect(Action(C::ShowHelp), &QAction::triggered, this, &TZDevSettingsForm::ShowHelpActionExecute);
    connect(Action(C::AppSettings), &QAction::triggered, this, &TZDevSettingsForm::AppSettingsActionExecute);
    connect(Action(C::Mail), &QAction::triggered, this, [this] { TAboutBox::SendMailToSupport(m_versionTag); });
    connect(Action(C::Web), &QAction::triggered, this, [] { TAboutBox::OpenWebSite(); });
    // Nothing happens when no about box was given.
    connect(Action(C::About), &QAction::triggered, this, [this] {
        if (m_about)
            m_about->exec();
    });
}

void TZDevSettingsForm::CreateMenus()
{
    using C = TWindowCommand;
    QMenu* file = menuBar()->addMenu(tr("&Файл"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addActions({Action(C::FileOpen), Action(C::FileSave), Action(C::OpenFirmwareFile)});
    file->addSeparator();
    file->addActions({Action(C::ExportHtml), Action(C::ExportExcel)});
    file->addSeparator();
    file->addAction(Action(C::Exit));

    QMenu* mode = menuBar()->addMenu(tr("&Режим"));
    mode->setObjectName(QStringLiteral("ModeMenu"));
    mode->addActions({Action(C::Demo), Action(C::Online)});

    m_deviceMenu = menuBar()->addMenu(tr("&Прибор"));
    m_deviceMenu->setObjectName(QStringLiteral("DeviceMenu"));
    m_deviceMenu->addAction(Action(C::Connect));
    // The module sub-menu starts hidden; ApplyWorkArea shows it only in the module-firmware area.
    m_moduleConnectMenu = m_deviceMenu->addMenu(tr("Установить связь"));
    m_moduleConnectMenu->setObjectName(QStringLiteral("DConnectBM"));
    // Items get tags 1, 2 and 3 in list order; each lambda captures its tag by value, stores it on
    // Connect and raises Connect, so a handler tells the module by CommandTag(Connect).
    int tag = 1;
    for (const QString& module : {tr("Модуль РПП"), tr("Банк слов голосового модуля"), tr("Голосовой модуль")}) {
        QAction* item = m_moduleConnectMenu->addAction(module);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] {
            SetCommandTag(TWindowCommand::Connect, tag);
            emit CommandTriggered(TWindowCommand::Connect);
        });
        ++tag;
    }
    m_moduleConnectMenu->menuAction()->setVisible(false);
    // The toolbar popup holds the same item actions as the sub-menu, so both trigger the same
    // handlers.
    m_moduleConnectPopup = new QMenu(this);
    m_moduleConnectPopup->setObjectName(QStringLiteral("ConnectBMMenu"));
    m_moduleConnectPopup->addActions(m_moduleConnectMenu->actions());
    m_deviceMenu->addAction(Action(C::Disconnect));
    m_deviceMenu->addSeparator();
    m_deviceMenu->addActions({Action(C::Read), Action(C::Write), Action(C::FactorySettings)});
    m_deviceMenu->addSeparator();
    m_deviceMenu->addActions({Action(C::WriteFirmware), Action(C::ReadEventLog)});
    // The device and filter menus start hidden until a work area shows them.
    m_deviceMenu->menuAction()->setVisible(false);

    m_filterMenu = menuBar()->addMenu(tr("Ф&ильтр"));
    m_filterMenu->setObjectName(QStringLiteral("FilterMenu"));
    m_filterMenu->addActions({Action(C::Filter), Action(C::ShowAll)});
    m_filterMenu->menuAction()->setVisible(false);

    QMenu* service = menuBar()->addMenu(tr("&Сервис"));
    service->setObjectName(QStringLiteral("ServiceMenu"));
    service->addAction(Action(C::AppSettings));

    QMenu* help = menuBar()->addMenu(tr("&Справка"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(Action(C::ShowHelp));
    help->addSeparator();
    help->addActions({Action(C::Mail), Action(C::Web)});
    help->addSeparator();
    help->addAction(Action(C::About));
}

void TZDevSettingsForm::CreateToolBar()
{
    using C = TWindowCommand;
    QToolBar* bar = addToolBar(tr("Панель инструментов"));
    bar->setObjectName(QStringLiteral("MainToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions({Action(C::FileOpen), Action(C::FileSave)});
    // Spacers are disabled, auto-raised blank buttons; the toolbar actions that addWidget returns
    // are kept, so SetToolbarSpacers can hide them.
    auto* spacer1 = new QToolButton(bar);
    spacer1->setObjectName(QStringLiteral("ToolButton21"));
    spacer1->setEnabled(false);
    spacer1->setAutoRaise(true);
    m_spacer1 = bar->addWidget(spacer1);
    bar->addActions({Action(C::Connect), Action(C::Disconnect), Action(C::Read), Action(C::Write),
                     Action(C::WriteFirmware), Action(C::ReadEventLog)});
    auto* spacer2 = new QToolButton(bar);
    spacer2->setObjectName(QStringLiteral("ToolButton22"));
    spacer2->setEnabled(false);
    spacer2->setAutoRaise(true);
    m_spacer2 = bar->addWidget(spacer2);
    bar->addActions({Action(C::Filter), Action(C::ShowAll)});
    bar->addSeparator();
    bar->addAction(Action(C::ShowHelp));
}

void TZDevSettingsForm::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("MainStatusBar"));
    bar->setSizeGripEnabled(true);
    // Each panel is capped at its listed width. Panels 2 and 3 are fixed at 107 and 50, panels 0
    // and 1 may shrink to 100, and panel 0 takes any spare room up to 403.
    const int widths[] = {403, 300, 107, 50};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Narrow windows shrink the texts, never hide the panels: the full text is the tooltip.
        panel->setMinimumWidth(i == 2 || i == 3 ? widths[i] : 100);
        panel->setMaximumWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel, i == 0 ? 1 : 0);
        m_statusPanels << panel;
    }
    // The gauge covers panel 2, as wide and as high as the panel.
    m_gauge = new QProgressBar(m_statusPanels[2]);
    m_gauge->setObjectName(QStringLiteral("MainProgressGauge"));
    m_gauge->setTextVisible(false);
    m_gauge->setValue(0);
    auto* gaugeLayout = new QVBoxLayout(m_statusPanels[2]);
    gaugeLayout->setContentsMargins(1, 1, 1, 1);
    gaugeLayout->addWidget(m_gauge);
}

// Panel numbers out of range are ignored; each text set is also noted to UiTrace under
// "status<n>".
void TZDevSettingsForm::SetStatusText(int panel, const QString& text)
{
    if (panel >= 0 && panel < m_statusPanels.size()) {
        QLabel* label = m_statusPanels[panel];
        label->setText(text);
        UiTrace::Note(QStringLiteral("status%1").arg(panel), text);
    }
}

QString TZDevSettingsForm::StatusText(int panel) const
{
    // Out-of-range panels read as an empty string.
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

void TZDevSettingsForm::SetGaugeMaximum(int maximum)
{
    // The range always starts at 0; with a maximum of 0, QProgressBar shows a busy indicator
    // instead of a fill.
    m_gauge->setRange(0, maximum);
}

void TZDevSettingsForm::SetGaugeValue(int value)
{
    m_gauge->setValue(value);
}

int TZDevSettingsForm::GaugeValue() const
{
    return m_gauge->value();
}

int TZDevSettingsForm::GaugeMaximum() const
{
    return m_gauge->maximum();
}

// Panels are added in the order the column shows them, each tagged with its TCategory value. The
// settings panel holds only the tree; the others hold link labels followed by a stretch that keeps
// the labels at the top.
void TZDevSettingsForm::CreateCategoryPanels(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_categories = new TCategoryPanelGroup(column);
    layout->addWidget(m_categories);
    TCategoryPanel* eventLog = m_categories->AddPanel(QStringLiteral("CategoryPanel4"), tr("Журнал событий"), 4);
    TCategoryPanel* backup = m_categories->AddPanel(QStringLiteral("CategoryPanel3"), tr("Резервная копия"), 3);
    TCategoryPanel* settings = m_categories->AddPanel(QStringLiteral("CategoryPanel2"), tr("Настройка прибора"), 2);
    TCategoryPanel* radio = m_categories->AddPanel(QStringLiteral("CategoryPanel5"), tr("Радиосеть"), 5);
    TCategoryPanel* firmware = m_categories->AddPanel(QStringLiteral("CategoryPanel1"), tr("Обновление ПО"), 1);

    m_settingsTree = new QTreeWidget;
    m_settingsTree->setObjectName(QStringLiteral("DevSettingsTV"));
    m_settingsTree->setHeaderHidden(true);
    m_settingsTree->setTextElideMode(Qt::ElideRight);
    // Captions cut by a narrow column show whole in their tooltip.
    m_settingsTree->viewport()->installEventFilter(this);
    settings->Contents()->addWidget(m_settingsTree);

    eventLog->Contents()->addWidget(NewLinkLabel(QStringLiteral("#eventlog"), tr("Чтение журнала событий")));
    eventLog->Contents()->addWidget(
        NewLinkLabel(QStringLiteral("#eventlog2"), tr("Чтение журнала событий в режиме настройки прибора")));
    backup->Contents()->addWidget(NewLinkLabel(QStringLiteral("#backupcreate"), tr("Создание")));
    backup->Contents()->addWidget(NewLinkLabel(QStringLiteral("#backuprestore"), tr("Восстановление")));
    radio->Contents()->addWidget(NewLinkLabel(QStringLiteral("#actionsrva"), tr("Действия с РПУ")));
    radio->Contents()->addWidget(NewLinkLabel(QStringLiteral("#actionstra"), tr("Действия с РПД")));
    firmware->Contents()->addWidget(NewLinkLabel(QStringLiteral("#firmware"), tr("Обновление ПО прибора")));
    firmware->Contents()->addWidget(
        NewLinkLabel(QStringLiteral("#modulefirmware"), tr("Обновление ПО встроенных модулей (ВМ)")));
    for (TCategoryPanel* panel : {eventLog, backup, radio, firmware})
        panel->Contents()->addStretch(1);
    connect(m_categories, &TCategoryPanelGroup::PanelExpanded, this, &TZDevSettingsForm::CategoryPanelExpand);
    connect(m_categories, &TCategoryPanelGroup::PanelCollapsed, this, &TZDevSettingsForm::CategoryPanelCollapse);
}

void TZDevSettingsForm::CreateCentralArea()
{
    // Three columns: categories (at least 170 wide, no stretch), pages (takes all extra width) and
    // help (at least 140, no stretch), starting at 220, 420 and 220.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("MainSplitter"));
    auto* column = new QWidget;
    column->setMinimumWidth(170);
    CreateCategoryPanels(column);
    splitter->addWidget(column);

    auto* pagesColumn = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pagesColumn);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    m_pageStack = new QStackedWidget;
    m_pageStack->setObjectName(QStringLiteral("DevSettingsPC"));
    // A page wider or taller than the room left for it scrolls rather than forcing the
    // window's minimum size up.
    auto* pageScroller = new QScrollArea;
    pageScroller->setObjectName(QStringLiteral("DevSettingsScroller"));
    pageScroller->setWidgetResizable(true);
    pageScroller->setFrameShape(QFrame::NoFrame);
    pageScroller->setWidget(m_pageStack);
    pagesLayout->addWidget(pageScroller, 1);
    m_saveSettingsButton = new QPushButton(tr("Сохранить изменения"));
    m_saveSettingsButton->setObjectName(QStringLiteral("SaveSettingsButton"));
    // Starts disabled; the button is handed to the navigator in CreatePageFramework, and
    // SetSaveSettingsShown shows it only in the device-settings area.
    m_saveSettingsButton->setEnabled(false);
    pagesLayout->addWidget(m_saveSettingsButton, 0, Qt::AlignRight);
    splitter->addWidget(pagesColumn);

    m_tipBrowser = new QTextBrowser;
    m_tipBrowser->setObjectName(QStringLiteral("TipBrowser"));
    // Links in the tip browser are not passed to an external browser.
    m_tipBrowser->setOpenExternalLinks(false);
    m_tipBrowser->setMinimumWidth(140);
    splitter->addWidget(m_tipBrowser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({220, 420, 220});
    setCentralWidget(splitter);
}

// The path is taken relative to the help folder beside the program, with an anchor after '#'
// becoming the fragment as in ShowHelpFile: "null.htm" opens <program folder>help/null.htm.
void TZDevSettingsForm::ShowHelpPage(const QString& relativePath)
{
    const int hash = relativePath.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? relativePath : relativePath.left(hash);
    QUrl url = QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("help/") + file);
    if (hash >= 0)
        url.setFragment(relativePath.mid(hash + 1));
    m_tipBrowser->setSource(url);
}

void TZDevSettingsForm::ShowHelpActionExecute()
{
    // The program's own HTML help; a Windows help file would not open here.
    const QString contents =
        THelpWindow::ContentsPage(ProgramFolder(), TLocalization::Instance().RegisteredLanguage());
    // With neither the language's contents page nor the Russian fallback present, a warning is
    // shown and no window is made.
    if (contents.isEmpty()) {
        TMessageBoxes::Warning(this, TMessageBoxes::Text({11}));
        return;
    }
    // Made on first use as this window's child and reused afterwards; its first page stays its
    // contents page.
    if (!m_helpWindow)
        m_helpWindow = new THelpWindow(this);
    m_helpWindow->ShowPage(contents);
}

// Base caption and suffix are kept apart, so either can change without losing the other; the title
// is the base, or base + " - " + suffix when the suffix is not empty.
void TZDevSettingsForm::SetBaseCaption(const QString& caption)
{
    m_baseCaption = caption;
    SetCaptionSuffix(m_captionSuffix);
}

void TZDevSettingsForm::SetCaptionSuffix(const QString& suffix)
{
    m_captionSuffix = suffix;
    setWindowTitle(suffix.isEmpty() ? m_baseCaption : m_baseCaption + QStringLiteral(" - ") + suffix);
}

// Stores message 1 and message 275, the latter split at '/', and then has the registry initialise
// its pages; this runs again after each close of the settings dialog.
void TZDevSettingsForm::InitialisePages()
{
    m_captionFormat = QString::fromStdString(Mui::MessageText(1));
    m_partitionPropertyNames = QString::fromStdString(Mui::MessageText(275)).split(QLatin1Char('/'));
    m_pages->InitialisePages();
}

// Reads the dialog's current fields; with no dialog, the result keeps its defaults: empty folders,
// false and 0.
TProgramSettings TZDevSettingsForm::ProgramSettings() const
{
    TProgramSettings values;
    if (!m_settings)
        return values;
    values.FirmwareFolder = m_settings->FirmwarePath->text();
    values.ConfigurationFolder = m_settings->UserConfPath->text();
    values.ReportFolder = m_settings->LogReportPath->text();
    values.BackupFolder = m_settings->RegBackupPath->text();
    values.ShowAllFirmware = m_settings->ShowAllSoftChB->isChecked();
    values.DemoSystem = m_settings->DefaultSystemCmb->currentIndex();
    return values;
}

void TZDevSettingsForm::AppSettingsActionExecute()
{
    if (!m_settings)
        return;
    // Pages are re-initialised after every close of the dialog, accepted or not; only an accepted
    // dialog changes the mode.
    const int answer = m_settings->exec();
    InitialisePages();
    if (answer != QDialog::Accepted)
        return;
    // Index 0 of the default-mode box selects Demo and any other index Online, and the action
    // group unchecks the other; setChecked does not emit triggered, so no CommandTriggered
    // follows.
    if (m_settings->DefaultModeCmB->currentIndex() == 0)
        SetCommandChecked(TWindowCommand::Demo, true);
    else
        SetCommandChecked(TWindowCommand::Online, true);
}

bool TZDevSettingsForm::ConfirmClose()
{
    // The question is asked with No as its default, and its result is taken as the confirmation.
    return TMessageBoxes::Question(this, TMessageBoxes::Text({258}), /*defaultNo=*/true);
}

bool TZDevSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    // For the item under the cursor this shows its own tooltip, or its full text when it has none;
    // over empty space the event goes on to default handling.
    if (event->type() == QEvent::ToolTip && watched == m_settingsTree->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (QTreeWidgetItem* item = m_settingsTree->itemAt(help->pos())) {
            const QString tip = item->toolTip(0).isEmpty() ? item->text(0) : item->toolTip(0);
            QToolTip::showText(help->globalPos(), tip, m_settingsTree->viewport());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// One timer checks every 100 ms until the exchange ends, then closes again; m_closePending stops
// repeated requests from starting more timers. close() goes back through closeEvent, so the
// closing question is still asked.
void TZDevSettingsForm::CloseWhenIdle()
{
    if (m_closePending)
        return;
    m_closePending = true;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (ExchangeRunning())
            return;
        poll->deleteLater();
        m_closePending = false;
        close();
    });
    poll->start(100);
}

void TZDevSettingsForm::closeEvent(QCloseEvent* event)
{
    HideBalloonTip();
    // Events run between the packets of a transfer; closing then would free the
    // configuration the transfer is filling.
    // The request is not lost, though: it is taken up once the exchange has ended.
    if (ExchangeRunning()) {
        event->ignore();
        CloseWhenIdle();
        return;
    }
    // A second request while the closing question is open must not ask it again.
    if (m_confirmingClose) {
        event->ignore();
        return;
    }
    // The flag is up only while the modal question is open, so a close request that arrives from
    // its event loop is dropped.
    m_confirmingClose = true;
    const bool confirmed = ConfirmClose();
    m_confirmingClose = false;
    if (!confirmed) {
        event->ignore();
        return;
    }
    // The controller offers what is unsaved; changes the installer wanted kept and that
    // were not written or saved keep the window open.
    if (m_controller && !m_controller->FinishClosing()) {
        event->ignore();
        return;
    }
    // Geometry is stored only when a close actually goes through.
    SaveWindowState();
    event->accept();
}

// The window's size and place are kept apart from the program settings: that key holds
// only what start-up and the settings dialog write. Categories start collapsed.
void TZDevSettingsForm::SaveWindowState() const
{
    // The value is kept under the version tag, so each version keeps its own geometry.
    QSettings state(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                    QStringLiteral("KelmoR-window"));
    state.setValue(m_versionTag + QStringLiteral("/WindowGeometry"), saveGeometry());
}

void TZDevSettingsForm::RestoreWindowState()
{
    QSettings state(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                    QStringLiteral("KelmoR-window"));
    const QVariant geometry = state.value(m_versionTag + QStringLiteral("/WindowGeometry"));
    // A missing value leaves the size set in the constructor.
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
}
