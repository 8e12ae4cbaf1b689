#include "ui/ZDevSettingsForm.h"

#include "editor/BuiltPages.h"
#include "editor/PageContext.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/SettingsPage.h"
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
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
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
    DemoTimer = new QTimer(this);
    DemoTimer->setObjectName(QStringLiteral("DemoTimer"));
    DemoTimer->setSingleShot(true);
    DemoTimer->setInterval(500);
    OnlineTimer = new QTimer(this);
    OnlineTimer->setObjectName(QStringLiteral("OnlineTimer"));
    OnlineTimer->setSingleShot(true);
    OnlineTimer->setInterval(500);
    InitialisePages();
    Navigator->ShowPage(QStringLiteral("InWorkTS"));
    SetWorkArea(0);
    ShowHelpPage(QStringLiteral("null.htm"));
}

TZDevSettingsForm::~TZDevSettingsForm() = default;

void TZDevSettingsForm::CreatePageFramework()
{
    PageContext = new TPageContext(this);
    PageContext->MapSource = [this] { return CurrentMap(); };
    PageContext->DeviceConnectedSource = [this] { return DeviceConnected(); };
    PageContext->EventLogClearer = [this]() -> TPageActionResult {
        if (!DeviceConnected())
            return {false, tr("нет связи с прибором")};
        if (!ClearEventLogHook || !ClearEventLogHook())
            return {false, tr("прибор не принял запись")};
        return {true, {}};
    };
    connect(PageContext, &TPageContext::Edited, this, [this] { PageEdited = true; });
    Pages = new TPageRegistry(DevSettingsPC, *PageContext, this);
    RegisterBuiltPages(*Pages);
    Navigator = new TSettingsNavigator({DevSettingsTV, SaveSettingsButton, TipBrowser}, Pages, PageContext, this);
    connect(Navigator, &TSettingsNavigator::PageStored, this, [this] { PageEdited = false; });
    connect(this, &TZDevSettingsForm::ControlHelpRequested, Navigator, &TSettingsNavigator::ControlEnter);
}

QToolButton* TZDevSettingsForm::ConnectToolButton() const
{
    return qobject_cast<QToolButton*>(findChild<QToolBar*>(QStringLiteral("MainToolBar"))->widgetForAction(MenuConnectAction));
}

void TZDevSettingsForm::SetWorkArea(int area)
{
    ApplyWorkArea(this, area);
}

void TZDevSettingsForm::ShowHelpFile(const QString& pathWithAnchor)
{
    const int hash = pathWithAnchor.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(hash < 0 ? pathWithAnchor : pathWithAnchor.left(hash));
    if (hash >= 0)
        url.setFragment(pathWithAnchor.mid(hash + 1));
    TipBrowser->setSource(url);
}

void TZDevSettingsForm::CategoryPanelExpand(TCategoryPanel* panel)
{
    if (auto* box = Pages->Find(QStringLiteral("SelectSubMenuTS")))
        box->GroupBox()->setTitle(panel->Caption());
    SetBaseCaption(panel->Caption() + QStringLiteral(" - Kelmo-R"));
    if (DisconnectHook)
        DisconnectHook();
    switch (panel->Tag()) {
    case 1:
    case 4: SetWorkArea(0); Navigator->ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    case 2: SetWorkArea(3); break;
    case 3: SetWorkArea(4); break;
    case 5: SetWorkArea(6); break;
    }
    if (WorkArea == 3 && EnterDeviceSettingsHook)
        EnterDeviceSettingsHook();
}

void TZDevSettingsForm::CategoryPanelCollapse(TCategoryPanel*)
{
    Navigator->ShowPage(QStringLiteral("InWorkTS"));
    SetWorkArea(0);
}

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
    if (link.startsWith(QLatin1String("#eventlog"))) {
        SetWorkArea(5);
        ReadEventLogAction->setData(link == QLatin1String("#eventlog2") ? 2 : 1);
        if (link == QLatin1String("#eventlog2"))
            ShowHelpFile(Navigator->HelpPagePath(QStringLiteral("EventLog2")));
        if (MenuOnlineAction->isChecked() && ReadEventLogAction->isEnabled())
            ReadEventLogAction->trigger();
    } else if (link == QLatin1String("#actionsrva") || link == QLatin1String("#actionstra")) {
        const QString page = link == QLatin1String("#actionsrva") ? QStringLiteral("RRvaActionsTS")
                                                                  : QStringLiteral("RTraActionsTS");
        Navigator->ShowPage(page);
        ShowHelpFile(Navigator->HelpPagePath(page));
        if (TSettingsPage* p = Pages->Find(page); p && p->HasLoad())
            p->PageLoad(*PageContext);
    } else if (link == QLatin1String("#firmware") || link == QLatin1String("#modulefirmware")) {
        SetWorkArea(link == QLatin1String("#firmware") ? 1 : 2);
        if (FirmwareAreaOpenedHook)
            FirmwareAreaOpenedHook();
    } else if (link == QLatin1String("#backupcreate") || link == QLatin1String("#backuprestore")) {
        Navigator->ShowPage(QStringLiteral("RBackupWizardTS"));
    }
}

QString TZDevSettingsForm::ProgramFolder() const
{
    return TLocalization::Instance().ProgramFolder();
}

QAction* TZDevSettingsForm::NewAction(const QString& name, const QString& caption, const QString& hint,
                                      QKeySequence shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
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
    FileOpenAction = NewAction(QStringLiteral("FileOpenAction"), tr("Открыть"), tr("Открыть файл"), QKeySequence::Open);
    FileSaveAction = NewAction(QStringLiteral("FileSaveAction"), tr("Сохранить"), tr("Сохранить в файл"), QKeySequence::Save);
    OpenFirmwareFileAction = NewAction(QStringLiteral("OpenFirmwareFileAction"), tr("Открыть файл ПО..."));
    ExportHtmlAction = NewAction(QStringLiteral("ExportHtmlAction"), tr("Экспорт в HTML..."));
    ExportExcelAction = NewAction(QStringLiteral("ExportExcelAction"), tr("Экспорт в Excel..."));
    ExitAction = NewAction(QStringLiteral("ExitAction"), tr("Выход"), {}, QKeySequence::Quit);
    MenuDemoAction = NewAction(QStringLiteral("MenuDemoAction"), tr("Демо"));
    MenuOnlineAction = NewAction(QStringLiteral("MenuOnlineAction"), tr("Онлайн"));
    MenuConnectAction = NewAction(QStringLiteral("MenuConnectAction"), tr("Установить связь"), {}, QKeySequence(Qt::Key_F5));
    MenuDisconnectAction = NewAction(QStringLiteral("MenuDisconnectAction"), tr("Разорвать связь"));
    MenuReadAction = NewAction(QStringLiteral("MenuReadAction"), tr("Считать из прибора"), tr("Считать настройки из прибора"), QKeySequence(Qt::CTRL | Qt::Key_R));
    MenuWriteAction = NewAction(QStringLiteral("MenuWriteAction"), tr("Записать в прибор"), tr("Записать настройки в прибор"), QKeySequence(Qt::CTRL | Qt::Key_W));
    SetFactorySettingsAction = NewAction(QStringLiteral("SetFactorySettingsAction"), tr("Восстановить заводские настройки"));
    WriteFirmwareAction = NewAction(QStringLiteral("WriteFirmwareAction"), tr("Записать ПО"));
    ReadEventLogAction = NewAction(QStringLiteral("ReadEventLogAction"), tr("Считать журнал событий"));
    FilterAction = NewAction(QStringLiteral("FilterAction"), tr("Фильтр..."));
    ShowAllAction = NewAction(QStringLiteral("ShowAllAction"), tr("Показать все"));
    AppSettingsAction = NewAction(QStringLiteral("AppSettingsAction"), tr("Настройка программы..."));
    ShowHelpAction = NewAction(QStringLiteral("ShowHelpAction"), tr("Вызов справки"), tr("Справка"), QKeySequence::HelpContents);
    MailAction = NewAction(QStringLiteral("MailAction"), tr("Написать в службу поддержки"));
    WebAction = NewAction(QStringLiteral("WebAction"), tr("Сайт производителя"));
    AboutAction = NewAction(QStringLiteral("AboutAction"), tr("О программе"));

    m_modeGroup = new QActionGroup(this);
    for (QAction* mode : {MenuDemoAction, MenuOnlineAction}) {
        mode->setCheckable(true);
        m_modeGroup->addAction(mode);
    }

    // Device actions stay disabled until a device or configuration is there to act on.
    for (QAction* a : {FileOpenAction, FileSaveAction, OpenFirmwareFileAction, ExportHtmlAction, ExportExcelAction,
                       MenuConnectAction, MenuDisconnectAction, MenuReadAction, MenuWriteAction,
                       SetFactorySettingsAction, WriteFirmwareAction, ReadEventLogAction, FilterAction, ShowAllAction})
        a->setEnabled(false);

    connect(ExitAction, &QAction::triggered, this, &QWidget::close);
    connect(ShowHelpAction, &QAction::triggered, this, &TZDevSettingsForm::ShowHelpActionExecute);
    connect(AppSettingsAction, &QAction::triggered, this, &TZDevSettingsForm::AppSettingsActionExecute);
    connect(MailAction, &QAction::triggered, this, [this] { TAboutBox::SendMailToSupport(m_versionTag); });
    connect(WebAction, &QAction::triggered, this, [] { TAboutBox::OpenWebSite(); });
    connect(AboutAction, &QAction::triggered, this, [this] {
        if (m_about)
            m_about->exec();
    });
}

void TZDevSettingsForm::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&Файл"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addActions({FileOpenAction, FileSaveAction, OpenFirmwareFileAction});
    file->addSeparator();
    file->addActions({ExportHtmlAction, ExportExcelAction});
    file->addSeparator();
    file->addAction(ExitAction);

    QMenu* mode = menuBar()->addMenu(tr("&Режим"));
    mode->setObjectName(QStringLiteral("ModeMenu"));
    mode->addActions({MenuDemoAction, MenuOnlineAction});

    DeviceMenu = menuBar()->addMenu(tr("&Прибор"));
    DeviceMenu->setObjectName(QStringLiteral("DeviceMenu"));
    DeviceMenu->addAction(MenuConnectAction);
    DConnectBM = DeviceMenu->addMenu(tr("Установить связь"));
    DConnectBM->setObjectName(QStringLiteral("DConnectBM"));
    int tag = 1;
    for (const QString& module : {tr("Модуль РПП"), tr("Банк слов голосового модуля"), tr("Голосовой модуль")}) {
        QAction* item = DConnectBM->addAction(module);
        item->setData(tag++);
    }
    DConnectBM->menuAction()->setVisible(false);
    ConnectBMMenu = new QMenu(this);
    ConnectBMMenu->setObjectName(QStringLiteral("ConnectBMMenu"));
    ConnectBMMenu->addActions(DConnectBM->actions());
    DeviceMenu->addAction(MenuDisconnectAction);
    DeviceMenu->addSeparator();
    DeviceMenu->addActions({MenuReadAction, MenuWriteAction, SetFactorySettingsAction});
    DeviceMenu->addSeparator();
    DeviceMenu->addActions({WriteFirmwareAction, ReadEventLogAction});
    DeviceMenu->menuAction()->setVisible(false);

    FilterMenu = menuBar()->addMenu(tr("Ф&ильтр"));
    FilterMenu->setObjectName(QStringLiteral("FilterMenu"));
    FilterMenu->addActions({FilterAction, ShowAllAction});
    FilterMenu->menuAction()->setVisible(false);

    QMenu* service = menuBar()->addMenu(tr("&Сервис"));
    service->setObjectName(QStringLiteral("ServiceMenu"));
    service->addAction(AppSettingsAction);

    QMenu* help = menuBar()->addMenu(tr("&Справка"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(ShowHelpAction);
    help->addSeparator();
    help->addActions({MailAction, WebAction});
    help->addSeparator();
    help->addAction(AboutAction);
}

void TZDevSettingsForm::CreateToolBar()
{
    QToolBar* bar = addToolBar(tr("Панель инструментов"));
    bar->setObjectName(QStringLiteral("MainToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions({FileOpenAction, FileSaveAction});
    ToolButton21 = new QToolButton(bar);
    ToolButton21->setObjectName(QStringLiteral("ToolButton21"));
    ToolButton21->setEnabled(false);
    ToolButton21->setAutoRaise(true);
    ToolButton21Action = bar->addWidget(ToolButton21);
    bar->addActions({MenuConnectAction, MenuDisconnectAction, MenuReadAction, MenuWriteAction, WriteFirmwareAction,
                     ReadEventLogAction});
    ToolButton22 = new QToolButton(bar);
    ToolButton22->setObjectName(QStringLiteral("ToolButton22"));
    ToolButton22->setEnabled(false);
    ToolButton22->setAutoRaise(true);
    ToolButton22Action = bar->addWidget(ToolButton22);
    bar->addActions({FilterAction, ShowAllAction});
    bar->addSeparator();
    bar->addAction(ShowHelpAction);
}

void TZDevSettingsForm::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("MainStatusBar"));
    bar->setSizeGripEnabled(true);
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
    MainProgressGauge = new QProgressBar(m_statusPanels[2]);
    MainProgressGauge->setObjectName(QStringLiteral("MainProgressGauge"));
    MainProgressGauge->setTextVisible(false);
    MainProgressGauge->setValue(0);
    auto* gaugeLayout = new QVBoxLayout(m_statusPanels[2]);
    gaugeLayout->setContentsMargins(1, 1, 1, 1);
    gaugeLayout->addWidget(MainProgressGauge);
}

QLabel* TZDevSettingsForm::StatusPanel(int index) const
{
    return index >= 0 && index < m_statusPanels.size() ? m_statusPanels[index] : nullptr;
}

void TZDevSettingsForm::SetStatusText(int panel, const QString& text)
{
    if (QLabel* label = StatusPanel(panel)) {
        label->setText(text);
        UiTrace::Note(QStringLiteral("status%1").arg(panel), text);
    }
}

void TZDevSettingsForm::CreateCategoryPanels(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    CategoryPanelGroup1 = new TCategoryPanelGroup(column);
    layout->addWidget(CategoryPanelGroup1);
    CategoryPanel4 = CategoryPanelGroup1->AddPanel(QStringLiteral("CategoryPanel4"), tr("Журнал событий"), 4);
    CategoryPanel3 = CategoryPanelGroup1->AddPanel(QStringLiteral("CategoryPanel3"), tr("Резервная копия"), 3);
    CategoryPanel2 = CategoryPanelGroup1->AddPanel(QStringLiteral("CategoryPanel2"), tr("Настройка прибора"), 2);
    CategoryPanel5 = CategoryPanelGroup1->AddPanel(QStringLiteral("CategoryPanel5"), tr("Радиосеть"), 5);
    CategoryPanel1 = CategoryPanelGroup1->AddPanel(QStringLiteral("CategoryPanel1"), tr("Обновление ПО"), 1);

    DevSettingsTV = new QTreeWidget;
    DevSettingsTV->setObjectName(QStringLiteral("DevSettingsTV"));
    DevSettingsTV->setHeaderHidden(true);
    DevSettingsTV->setTextElideMode(Qt::ElideRight);
    // Captions cut by a narrow column show whole in their tooltip.
    DevSettingsTV->viewport()->installEventFilter(this);
    CategoryPanel2->Contents()->addWidget(DevSettingsTV);

    CategoryPanel4->Contents()->addWidget(NewLinkLabel(QStringLiteral("#eventlog"), tr("Чтение журнала событий")));
    CategoryPanel4->Contents()->addWidget(
        NewLinkLabel(QStringLiteral("#eventlog2"), tr("Чтение журнала событий в режиме настройки прибора")));
    CategoryPanel3->Contents()->addWidget(NewLinkLabel(QStringLiteral("#backupcreate"), tr("Создание")));
    CategoryPanel3->Contents()->addWidget(NewLinkLabel(QStringLiteral("#backuprestore"), tr("Восстановление")));
    CategoryPanel5->Contents()->addWidget(NewLinkLabel(QStringLiteral("#actionsrva"), tr("Действия с РПУ")));
    CategoryPanel5->Contents()->addWidget(NewLinkLabel(QStringLiteral("#actionstra"), tr("Действия с РПД")));
    CategoryPanel1->Contents()->addWidget(NewLinkLabel(QStringLiteral("#firmware"), tr("Обновление ПО прибора")));
    CategoryPanel1->Contents()->addWidget(
        NewLinkLabel(QStringLiteral("#modulefirmware"), tr("Обновление ПО встроенных модулей (ВМ)")));
    for (TCategoryPanel* panel : {CategoryPanel4, CategoryPanel3, CategoryPanel5, CategoryPanel1})
        panel->Contents()->addStretch(1);
    connect(CategoryPanelGroup1, &TCategoryPanelGroup::PanelExpanded, this, &TZDevSettingsForm::CategoryPanelExpand);
    connect(CategoryPanelGroup1, &TCategoryPanelGroup::PanelCollapsed, this, &TZDevSettingsForm::CategoryPanelCollapse);
}

void TZDevSettingsForm::CreateCentralArea()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("MainSplitter"));
    auto* column = new QWidget;
    column->setMinimumWidth(170);
    CreateCategoryPanels(column);
    splitter->addWidget(column);

    auto* pagesColumn = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pagesColumn);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    DevSettingsPC = new QStackedWidget;
    DevSettingsPC->setObjectName(QStringLiteral("DevSettingsPC"));
    // A page wider or taller than the room left for it scrolls rather than forcing the
    // window's minimum size up.
    auto* pageScroller = new QScrollArea;
    pageScroller->setObjectName(QStringLiteral("DevSettingsScroller"));
    pageScroller->setWidgetResizable(true);
    pageScroller->setFrameShape(QFrame::NoFrame);
    pageScroller->setWidget(DevSettingsPC);
    pagesLayout->addWidget(pageScroller, 1);
    SaveSettingsButton = new QPushButton(tr("Сохранить изменения"));
    SaveSettingsButton->setObjectName(QStringLiteral("SaveSettingsButton"));
    SaveSettingsButton->setEnabled(false);
    pagesLayout->addWidget(SaveSettingsButton, 0, Qt::AlignRight);
    splitter->addWidget(pagesColumn);

    TipBrowser = new QTextBrowser;
    TipBrowser->setObjectName(QStringLiteral("TipBrowser"));
    TipBrowser->setOpenExternalLinks(false);
    TipBrowser->setMinimumWidth(140);
    splitter->addWidget(TipBrowser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({220, 420, 220});
    setCentralWidget(splitter);
}

void TZDevSettingsForm::ShowHelpPage(const QString& relativePath)
{
    const int hash = relativePath.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? relativePath : relativePath.left(hash);
    QUrl url = QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("help/") + file);
    if (hash >= 0)
        url.setFragment(relativePath.mid(hash + 1));
    TipBrowser->setSource(url);
}

void TZDevSettingsForm::ShowHelpActionExecute()
{
    // The program's own HTML help; a Windows help file would not open here.
    const QString contents =
        THelpWindow::ContentsPage(ProgramFolder(), TLocalization::Instance().RegisteredLanguage());
    if (contents.isEmpty()) {
        TMessageBoxes::Warning(this, TMessageBoxes::Text({11}));
        return;
    }
    if (!HelpWindow)
        HelpWindow = new THelpWindow(this);
    HelpWindow->ShowPage(contents);
}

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

void TZDevSettingsForm::InitialisePages()
{
    CaptionFormat = QString::fromStdString(Mui::MessageText(1));
    PartitionPropertyNames = QString::fromStdString(Mui::MessageText(275)).split(QLatin1Char('/'));
    Pages->InitialisePages();
}

void TZDevSettingsForm::AppSettingsActionExecute()
{
    if (!m_settings)
        return;
    const int answer = m_settings->exec();
    InitialisePages();
    if (answer != QDialog::Accepted)
        return;
    if (m_settings->DefaultModeCmB->currentIndex() == 0)
        MenuDemoAction->setChecked(true);
    else
        MenuOnlineAction->setChecked(true);
}

bool TZDevSettingsForm::ConfirmClose()
{
    return TMessageBoxes::Question(this, TMessageBoxes::Text({258}), /*defaultNo=*/true);
}

bool TZDevSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched == DevSettingsTV->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (QTreeWidgetItem* item = DevSettingsTV->itemAt(help->pos())) {
            const QString tip = item->toolTip(0).isEmpty() ? item->text(0) : item->toolTip(0);
            QToolTip::showText(help->globalPos(), tip, DevSettingsTV->viewport());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TZDevSettingsForm::CloseWhenIdle()
{
    if (m_closePending)
        return;
    m_closePending = true;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (ExchangeRunningSource && ExchangeRunningSource())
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
    if (ExchangeRunningSource && ExchangeRunningSource()) {
        event->ignore();
        CloseWhenIdle();
        return;
    }
    // A second request while the closing question is open must not ask it again.
    if (m_confirmingClose) {
        event->ignore();
        return;
    }
    m_confirmingClose = true;
    const bool confirmed = ConfirmClose();
    m_confirmingClose = false;
    if (!confirmed) {
        event->ignore();
        return;
    }
    if (CloseHook)
        CloseHook();
    SaveWindowState();
    event->accept();
}

// The window's size and place are kept apart from the program settings: that key holds
// only what start-up and the settings dialog write. Categories start collapsed.
void TZDevSettingsForm::SaveWindowState() const
{
    QSettings state(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                    QStringLiteral("KelmoR-window"));
    state.setValue(m_versionTag + QStringLiteral("/WindowGeometry"), saveGeometry());
}

void TZDevSettingsForm::RestoreWindowState()
{
    QSettings state(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                    QStringLiteral("KelmoR-window"));
    const QVariant geometry = state.value(m_versionTag + QStringLiteral("/WindowGeometry"));
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
}
