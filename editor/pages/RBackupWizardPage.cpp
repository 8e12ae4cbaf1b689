/*
 * A stacked-widget wizard that creates a backup of a device's radio registrations in a file or
 * writes one back. Each step is a page found by object name: StepC* for create and StepR* for
 * restore. NextClicked and PrevClicked dispatch on the current step's name, and each action shows
 * the next step and sets the three buttons. A TBackupSession is opened on the host's connection
 * when a type is confirmed. The parameter, save, browse and restore actions use that session.
 * Release finishes it before a new one is opened, and on Start and Finish. Most host hooks are
 * checked before each call, and the clock is always kept non-null.
 */
#include "editor/pages/RBackupWizardPage.h"

#include "editor/PageContext.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/pages/RadioGroup.h"
#include "link/SystemClock.h"
#include "messages/Mui.h"
#include "session/BackupSession.h"
#include "session/DeviceConnection.h"
#include "shell/FileDialogs.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Catalogue messages of the wizard.
constexpr int kCancelledMessage = 7;
constexpr int kConnectingMessage = 19;
constexpr int kConnectedMessage = 24;
constexpr int kNoAnswerMessage = 26;
constexpr int kFileExistsMessage = 4;
constexpr int kPanelDescription = 120;
constexpr int kReceiverDescription = 162;
constexpr int kModuleDescription = 257;
constexpr int kBackupFilterMessage = 289;
constexpr int kSearchingMessage = 298;
constexpr int kReadFailedMessage = 300;
constexpr int kWritingMessage = 301;
constexpr int kOpenTitleMessage = 348;
constexpr int kSaveTitleMessage = 352;

// The device has to settle after the step is shown and before it is spoken to.
constexpr uint32_t kSettleMs = 1000;
// Combo indexes of the two ModeBox items: index 0 is the first item, index 1 the second.
constexpr int kRpuMode = 0;
constexpr int kRtrMode = 1;
// Address counts offered: 1..4 for a module or in the first mode, 1..196 in the second mode.
constexpr int kModuleAddresses = 4;
constexpr int kRepeaterAddresses = 196;

// Built once. The index of a chosen item becomes m_kind, which is later cast to TBackupDeviceKind
// and compared with RppModule, so the order of the items must follow that enum.
const QStringList& DeviceTypes()
{
    static const QStringList types = {QStringLiteral("Сарво-305, Сарво-305М"), QStringLiteral("РПУ Сарво-ЗК М"),
                                      QStringLiteral("Модуль РПП для Сарво-305М")};
    return types;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QComboBox* ModeBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems({QStringLiteral("РПУ"), QStringLiteral("РТР")});
    // No mode is chosen at first; index -1 shows an empty box.
    box->setCurrentIndex(-1);
    return box;
}

// Addresses are text items "1".."count" that ParametersChanged reads back with toInt. The fill
// leaves no address chosen.
void FillAddresses(QComboBox* box, int count)
{
    box->clear();
    for (int address = 1; address <= count; ++address)
        box->addItem(QString::number(address));
    box->setCurrentIndex(-1);
}
} // namespace

TRBackupWizardPage::TRBackupWizardPage(TPageContext& context)
    : TSettingsPage(QStringLiteral("RBackupWizardTS")), m_context(context)
{
    // Each step is added to this widget by AddStep, and ShowStep finds it by name rather than by
    // index.
    m_wizard = new QStackedWidget(this);
    m_wizard->setObjectName(QStringLiteral("BackupWizard"));
    Body()->addWidget(m_wizard);
    BuildCreateSteps();
    BuildRestoreSteps();
    BuildButtons();
    Body()->addStretch(1);
    // Pause calls the clock without a check, so a real clock is set here until SetHost replaces
    // it.
    m_host.Clock = &TSystemClock::Instance();
    // All buttons stay off until Start shows a first step and a type is chosen.
    SetButtons(false, false, false);
}

TRBackupWizardPage::~TRBackupWizardPage() = default;

void TRBackupWizardPage::SetHost(THost host)
{
    m_host = std::move(host);
    // An empty clock in the new host falls back to the system clock, so Pause never calls through
    // null.
    if (m_host.Clock == nullptr)
        m_host.Clock = &TSystemClock::Instance();
}

QWidget* TRBackupWizardPage::AddStep(const QString& name, const QString& text)
{
    // Each step is a direct child of the stacked widget, which is what ShowStep's direct-children
    // search relies on.
    auto* step = new QWidget(m_wizard);
    step->setObjectName(name);
    auto* layout = new QVBoxLayout(step);
    layout->addWidget(WrappedLabel(text, step));
    m_wizard->addWidget(step);
    return step;
}

void TRBackupWizardPage::BuildCreateSteps()
{
    QWidget* c1 = AddStep(QStringLiteral("StepC1"), tr("Режим создания резервной копии."));
    m_createType = new TRadioGroup(QStringLiteral("BackupWizRG1"), tr("Выберите тип прибора"), DeviceTypes(), c1);
    m_createDescription = WrappedLabel(QString(), c1);
    m_createDescription->setObjectName(QStringLiteral("BackupWizDescr1"));
    c1->layout()->addWidget(m_createType);
    c1->layout()->addWidget(m_createDescription);
    connect(m_createType, &TRadioGroup::Clicked, this, &TRBackupWizardPage::TypeChosen);

    AddStep(QStringLiteral("StepC2"), tr("Устанавливается связь с прибором и считывание сведений о регистрации. "
                                         "Пожалуйста подождите..."));
    BuildParameters(AddStep(QStringLiteral("StepC3"),
                            tr("Сведения о регистрации успешно считаны. Укажите дополнительные параметры необходимые "
                               "для сохранения файла и нажмите 'Далее'.")));
    AddStep(QStringLiteral("StepC4"), tr("В приборе нет сведений о регистрации радиоустройств. "
                                         "Нажмите 'Готово'."));
    AddStep(QStringLiteral("StepC5"), tr("Не удалось установить связь с прибором или считать сведения о регистрации. "
                                         "Проверьте подключение и нажмите '< Назад', чтобы повторить попытку."));
    AddStep(QStringLiteral("StepC6"), tr("Резервная копия успешно создана. Нажмите 'Готово'."));
}

void TRBackupWizardPage::BuildParameters(QWidget* step)
{
    auto* group = new QGroupBox(tr("Параметры"), step);
    auto* form = new QFormLayout(group);
    m_objectNumber = new QLineEdit(group);
    m_objectNumber->setObjectName(QStringLiteral("WizObjNumEdit"));
    // Allows up to five digits, including none; whether the number is complete is judged later by
    // IsObjectNumber.
    m_objectNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), group));
    m_address = new QComboBox(group);
    m_address->setObjectName(QStringLiteral("WizRpuRtrAdr"));
    m_mode = ModeBox(QStringLiteral("WizRpuRtrSelect"), group);
    m_defaultName = new QLineEdit(group);
    m_defaultName->setObjectName(QStringLiteral("WizDefaultFileName"));
    m_defaultName->setReadOnly(true);
    m_configCode = new QLineEdit(group);
    m_configCode->setObjectName(QStringLiteral("WizConfigCode"));
    m_configCode->setReadOnly(true);
    // The caption is a wrapping label beside the box: a check box's own text does not wrap
    // and would hold the page wider than its column in a small window.
    const QString useDefaultText = tr("Использовать имя файла и путь сохранения по умолчанию");
    m_useDefaultName = new QCheckBox(group);
    m_useDefaultName->setObjectName(QStringLiteral("WizUseDefaultFileName"));
    m_useDefaultName->setAccessibleName(useDefaultText);
    m_useDefaultName->setChecked(true);
    m_useDefaultNameCaption = WrappedLabel(useDefaultText, group);
    // The filter makes a click on the caption toggle the box, as eventFilter shows.
    m_useDefaultNameCaption->installEventFilter(this);
    auto* useDefaultRow = new QHBoxLayout;
    useDefaultRow->addWidget(m_useDefaultName, 0, Qt::AlignTop);
    useDefaultRow->addWidget(m_useDefaultNameCaption, 1);

    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, group);
        form->addRow(label, field);
        return label;
    };
    addRow(tr("Номер объекта (системы)"), m_objectNumber);
    QLabel* addressLabel = addRow(tr("Адрес прибора в системе"), m_address);
    QLabel* modeLabel = addRow(tr("Режим работы в системе"), m_mode);
    addRow(tr("Имя файла резервной копии"), m_defaultName);
    QLabel* codeLabel = addRow(tr("Код конфигурации"), m_configCode);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->addRow(useDefaultRow);
    // Rows hidden for a panel (address and configuration code) and for a panel or module (mode);
    // PrepareParameters applies them.
    m_radioRows = {addressLabel, m_address, codeLabel, m_configCode};
    m_modeRow = {modeLabel, m_mode};
    step->layout()->addWidget(group);

    connect(m_objectNumber, &QLineEdit::textEdited, this, &TRBackupWizardPage::ParametersChanged);
    connect(m_address, &QComboBox::activated, this, &TRBackupWizardPage::ParametersChanged);
    connect(m_mode, &QComboBox::activated, this, [this](int mode) {
        // Choosing a mode refills the addresses (196 for the second mode, 4 otherwise). The refill
        // clears the chosen address, so ParametersChanged sees address 0 and keeps Next off until
        // an address is picked.
        FillAddresses(m_address, mode == kRtrMode ? kRepeaterAddresses : kModuleAddresses);
        m_address->setEnabled(true);
        ParametersChanged();
    });
}

void TRBackupWizardPage::BuildRestoreSteps()
{
    QWidget* r1 = AddStep(QStringLiteral("StepR1"), tr("Режим восстановления резервной копии."));
    m_restoreType = new TRadioGroup(QStringLiteral("BackupWizRG2"), tr("Выберите тип прибора"), DeviceTypes(), r1);
    m_restoreDescription = WrappedLabel(QString(), r1);
    m_restoreDescription->setObjectName(QStringLiteral("BackupWizDescr2"));
    r1->layout()->addWidget(m_restoreType);
    r1->layout()->addWidget(m_restoreDescription);
    connect(m_restoreType, &TRadioGroup::Clicked, this, &TRBackupWizardPage::TypeChosen);

    AddStep(QStringLiteral("StepR2"), tr("Устанавливается связь с прибором. Пожалуйста подождите..."));
    QWidget* r3 = AddStep(QStringLiteral("StepR3"), tr("Связь с прибором установлена. Укажите файл резервной копии и "
                                                       "нажмите кнопку 'Далее'."));
    auto* row = new QHBoxLayout;
    m_backupFile = new QLineEdit(r3);
    m_backupFile->setObjectName(QStringLiteral("WizBackupFileName"));
    m_backupFile->setReadOnly(true);
    m_browse = new QPushButton(tr("Обзор..."), r3);
    m_browse->setObjectName(QStringLiteral("BrowseBackupFileBtn"));
    row->addWidget(m_backupFile, 1);
    row->addWidget(m_browse);
    // The cast reaches addLayout; the step's layout is the QVBoxLayout that AddStep made.
    static_cast<QVBoxLayout*>(r3->layout())->addLayout(row);
    m_restoreModeLabel = new QLabel(tr("Режим работы в системе"), r3);
    m_restoreMode = ModeBox(QStringLiteral("WizRpuRtrSelect2"), r3);
    r3->layout()->addWidget(m_restoreModeLabel);
    r3->layout()->addWidget(m_restoreMode);
    connect(m_browse, &QPushButton::clicked, this, &TRBackupWizardPage::BrowseClicked);
    // A new mode drops any loaded file; see RestoreModeChosen.
    connect(m_restoreMode, &QComboBox::activated, this, &TRBackupWizardPage::RestoreModeChosen);

    AddStep(QStringLiteral("StepR4"), tr("В приборе нет сведений о регистрации радиоустройств. Нажмите 'Готово'."));
    AddStep(QStringLiteral("StepR5"), tr("Не удалось установить связь с прибором. Проверьте подключение и нажмите "
                                         "'< Назад', чтобы повторить попытку."));
    AddStep(QStringLiteral("StepR6"), tr("Резервная копия успешно восстановлена. Нажмите 'Готово'."));
    AddStep(QStringLiteral("StepR7"), tr("Не удалось записать сведения о регистрации в прибор."));
    AddStep(QStringLiteral("StepR8"), tr("Запись сведений о регистрации в прибор. Пожалуйста подождите..."));
}

void TRBackupWizardPage::BuildButtons()
{
    // On the left, where a narrow page column still shows them without scrolling.
    auto* row = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    m_prev = button(QStringLiteral("WizPrev"), tr("< Назад"));
    m_next = button(QStringLiteral("WizNext"), tr("Далее >"));
    m_finish = button(QStringLiteral("WizFinish"), tr("Готово"));
    row->addStretch(1);
    Body()->addLayout(row);
    connect(m_prev, &QPushButton::clicked, this, &TRBackupWizardPage::PrevClicked);
    connect(m_next, &QPushButton::clicked, this, &TRBackupWizardPage::NextClicked);
    connect(m_finish, &QPushButton::clicked, this, &TRBackupWizardPage::FinishClicked);
}

bool TRBackupWizardPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a release on the caption, and only while the box is enabled, toggles it; the event is
    // still passed on.
    if (watched == m_useDefaultNameCaption && event->type() == QEvent::MouseButtonRelease &&
        m_useDefaultName->isEnabled())
        m_useDefaultName->toggle();
    return TSettingsPage::eventFilter(watched, event);
}

QString TRBackupWizardPage::CurrentStep() const
{
    // With no step shown, the result is empty, and neither Next nor Back matches any step.
    return m_wizard->currentWidget() ? m_wizard->currentWidget()->objectName() : QString();
}

void TRBackupWizardPage::ShowStep(const QString& name)
{
    // An unknown name leaves the current step showing.
    if (QWidget* step = m_wizard->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        m_wizard->setCurrentWidget(step);
}

void TRBackupWizardPage::SetButtons(bool prev, bool next, bool finish)
{
    m_prev->setEnabled(prev);
    m_next->setEnabled(next);
    m_finish->setEnabled(finish);
}

void TRBackupWizardPage::SetStatus(int panel, const QString& text)
{
    // Panel 0 carries the step messages and panel 1 the device line. Without a Status hook the
    // text is dropped.
    if (m_host.Status)
        m_host.Status(panel, text);
}

void TRBackupWizardPage::Pause(uint32_t ms)
{
    // The host handles pending events first, so the step just shown appears before the blocking
    // sleep.
    if (m_host.PumpMessages)
        m_host.PumpMessages();
    m_host.Clock->Sleep(ms);
}

void TRBackupWizardPage::ShowDeviceLine()
{
    TDeviceConnection* connection = m_host.Connection ? m_host.Connection() : nullptr;
    // No line is shown without a connection or for the module kind.
    if (connection == nullptr || m_kind == static_cast<int>(TBackupDeviceKind::RppModule))
        return;
    SetStatus(1, QString::fromStdString(Mui::FormatMessage(
                     1, {Mui::MessageText(connection->DeviceNameMessage()), connection->FirmwareVersionText()})));
}

void TRBackupWizardPage::Start(bool restore, const QString& caption)
{
    // Any session left from an earlier run is finished before the mode changes.
    Release();
    m_restore = restore;
    GroupBox()->setTitle(caption);
    ShowStep(restore ? QStringLiteral("StepR1") : QStringLiteral("StepC1"));
    ClearChoices();
    SetButtons(false, false, false);
    SetStatus(0, QString());
    SetStatus(1, QString());
}

void TRBackupWizardPage::Release()
{
    if (!m_session)
        return;
    // Finish is called before the session is destroyed, so the device sees the end of the session.
    m_session->Finish();
    m_session.reset();
}

void TRBackupWizardPage::ClearChoices()
{
    // A kind of -1 means no type is chosen; CreateConnect and RestoreConnect return at once on it.
    m_kind = -1;
    m_createType->SetItemIndex(-1);
    m_restoreType->SetItemIndex(-1);
    m_createDescription->clear();
    m_restoreDescription->clear();
    m_address->clear();
}

void TRBackupWizardPage::TypeChosen(int index)
{
    // Indexed by the chosen type, in the order of DeviceTypes.
    static constexpr int kDescriptions[] = {kPanelDescription, kReceiverDescription, kModuleDescription};
    // Only the three listed types are accepted; any other index leaves the choice and Next as they
    // were.
    if (index < 0 || index > 2)
        return;
    m_kind = index;
    (m_restore ? m_restoreDescription : m_createDescription)->setText(m_context.Message(kDescriptions[index]));
    // The description goes to the group of the current mode, and Next is enabled as soon as a type
    // is chosen.
    m_next->setEnabled(true);
}

void TRBackupWizardPage::NextClicked()
{
    const QString step = CurrentStep();
    // Next acts only on the two input steps of each mode and does nothing on the others.
    if (step == QLatin1String("StepC1"))
        CreateConnect();
    else if (step == QLatin1String("StepC3"))
        CreateSave();
    else if (step == QLatin1String("StepR1"))
        RestoreConnect();
    else if (step == QLatin1String("StepR3"))
        RestoreWrite();
}

void TRBackupWizardPage::PrevClicked()
{
    const QString step = CurrentStep();
    if (step == QLatin1String("StepC3")) {
        ShowStep(QStringLiteral("StepC1"));
        // Back from the parameters keeps the chosen type, so Next is on when a type was chosen.
        SetButtons(false, m_kind >= 0, false);
    } else if (step == QLatin1String("StepC5")) {
        ShowStep(QStringLiteral("StepC1"));
        // Back from a failure retries the connection at once; CreateConnect moves straight on from
        // StepC1 to StepC2.
        CreateConnect();
    } else if (step == QLatin1String("StepC6")) {
        ShowStep(QStringLiteral("StepC3"));
        // Rechecking the parameters enables Next again, since the session and the fields are
        // unchanged.
        ParametersChanged();
    } else if (step == QLatin1String("StepR3") || step == QLatin1String("StepR5")) {
        ShowStep(QStringLiteral("StepR1"));
        RestoreConnect();
    } else if (step == QLatin1String("StepR6") || step == QLatin1String("StepR7")) {
        ShowStep(QStringLiteral("StepR3"));
        // Next returns only when a file is still loaded.
        SetButtons(true, !m_backupFile->text().isEmpty(), true);
    }
}

void TRBackupWizardPage::FinishClicked()
{
    // The wizard stays in the same mode and goes back to its first step, with the session finished
    // and the choices cleared.
    ShowStep(m_restore ? QStringLiteral("StepR1") : QStringLiteral("StepC1"));
    Release();
    SetStatus(1, QString());
    ClearChoices();
    SetButtons(false, false, false);
}

// --- create -----------------------------------------------------------------------

void TRBackupWizardPage::CreateConnect()
{
    TDeviceConnection* connection = m_host.Connection ? m_host.Connection() : nullptr;
    if (connection == nullptr || m_kind < 0)
        return;
    ShowStep(QStringLiteral("StepC2"));
    SetButtons(false, false, false);
    SetStatus(0, m_context.Message(kSearchingMessage));
    // The searching step is shown and the device is left to settle before the old session is
    // finished and a new one is opened.
    Pause(kSettleMs);
    Release();
    m_session = std::make_unique<TBackupSession>(*connection, m_host.DataFolder().toStdString());
    // Busy is raised only around Prepare, the one blocking exchange of this step.
    if (m_host.Busy)
        m_host.Busy(true);
    const TBackupPrepareResult prepared = m_session->Prepare(static_cast<TBackupDeviceKind>(m_kind), true);
    if (m_host.Busy)
        m_host.Busy(false);
    // The device line is shown whenever the device answered, even when reading then failed.
    if (prepared.State != TBackupPreparation::NotConnected)
        ShowDeviceLine();
    switch (prepared.State) {
    case TBackupPreparation::NotConnected:
        // The no-answer text is shown only when Prepare reports that message. Any other cause
        // leaves the searching text from above in panel 0.
        if (prepared.Message == kNoAnswerMessage)
            SetStatus(0, m_context.Message(kNoAnswerMessage));
        ShowStep(QStringLiteral("StepC5"));
        SetButtons(true, false, true);
        return;
    case TBackupPreparation::ReadFailed:
        SetStatus(0, m_context.Message(kReadFailedMessage));
        ShowStep(QStringLiteral("StepC5"));
        SetButtons(true, false, true);
        return;
    case TBackupPreparation::NoRegistrations:
        ShowStep(QStringLiteral("StepC4"));
        SetButtons(false, false, true);
        return;
    case TBackupPreparation::Ready:
        if (m_host.ResetGauge)
            m_host.ResetGauge();
        // On success the status shows the message that Prepare chose.
        SetStatus(0, m_context.Message(prepared.Message));
        PrepareParameters();
        return;
    }
}

void TRBackupWizardPage::PrepareParameters()
{
    // Panel: address, code and mode rows are hidden. Module: mode is hidden and four addresses are
    // offered at once. Receiver: all rows are shown, with the address off until a mode is picked.
    const bool panel = m_session->IsPanel();
    const bool module = m_session->Kind() == TBackupDeviceKind::RppModule;
    for (QWidget* widget : m_radioRows)
        widget->setVisible(!panel);
    for (QWidget* widget : m_modeRow)
        widget->setVisible(!panel && !module);
    m_configCode->setText(QString::number(m_session->ConfigurationCode()));
    m_mode->setCurrentIndex(-1);
    if (module) {
        FillAddresses(m_address, kModuleAddresses);
        m_address->setEnabled(true);
    } else {
        m_address->clear();
        m_address->setEnabled(false);
    }
    m_objectNumber->clear();
    m_defaultName->clear();
    ShowStep(QStringLiteral("StepC3"));
    // Next stays off until ParametersChanged finds the parameters complete.
    SetButtons(true, false, true);
    m_objectNumber->setFocus();
}

void TRBackupWizardPage::ParametersChanged()
{
    if (!m_session)
        return;
    const QString object = m_objectNumber->text();
    const bool needsAddress = !m_session->IsPanel();
    // With no address chosen the address is 0; the item "3" gives 3.
    const int address = m_address->currentIndex() >= 0 ? m_address->currentText().toInt() : 0;
    // A panel needs only a valid object number; any other kind also needs an address above 0.
    const bool complete = SarvoMap::TBackupFileName::IsObjectNumber(object.toStdString()) &&
                          (!needsAddress || address > 0);
    if (!complete) {
        // A partial number leaves the last name shown, and only an empty one clears it; Next goes
        // off either way.
        if (object.isEmpty())
            m_defaultName->clear();
        m_next->setEnabled(false);
        return;
    }
    const SarvoMap::TCalendarDate today = m_host.Today ? m_host.Today() : SarvoMap::TCalendarDate::Now();
    // The name comes from today's date, the object, the address and whether the second mode is
    // chosen; the session then keeps the same numbers.
    m_defaultName->setText(QString::fromStdString(m_session->DefaultFileName(
        today, object.toStdString(), static_cast<unsigned>(address), m_mode->currentIndex() == kRtrMode)));
    m_session->SetObjectNumber(static_cast<uint16_t>(object.toUInt()));
    m_session->SetAddress(static_cast<uint16_t>(address));
    m_next->setEnabled(true);
}

QString TRBackupWizardPage::ChosenTarget()
{
    const QString folder = m_host.BackupFolder ? m_host.BackupFolder() : QString();
    // The default folder is created even when the dialog below then picks another place.
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(m_defaultName->text());
    // When the box is checked, the default path is used without a dialog.
    if (m_useDefaultName->isChecked())
        return target;
    TFileDialogs::TRequest request;
    request.Save = true;
    request.Title = m_context.Message(kSaveTitleMessage);
    request.Folder = folder;
    request.ProposedName = m_defaultName->text();
    request.DefaultSuffix = QStringLiteral("rrg");
    // Only the part of the catalogue filter before the first '|' is passed to the dialog.
    request.Filters = {m_context.Message(kBackupFilterMessage).section(QLatin1Char('|'), 0, 0)};
    // An empty Path means the dialog was cancelled, which CreateSave reports as such.
    return TFileDialogs::Choose(this, request).Path;
}

void TRBackupWizardPage::CreateSave()
{
    const QString target = ChosenTarget();
    if (target.isEmpty()) {
        // A cancel keeps StepC3 and its buttons, so the user can try again.
        SetStatus(0, m_context.Message(kCancelledMessage));
        return;
    }
    // The default name repeats for the same device, object and day: an earlier backup
    // of the day is replaced only when the installer says so.
    const bool exists = QFileInfo::exists(target);
    if (exists && m_useDefaultName->isChecked() &&
        !TMessageBoxes::WarningQuestion(this, m_context.Message(kFileExistsMessage))) {
        SetStatus(0, m_context.Message(kCancelledMessage));
        return;
    }
    // A save dialog asked about replacing by itself.
    const TSessionResult saved = m_session->Save(target.toStdString(), true);
    SetStatus(0, m_context.Message(saved.Message));
    // A failed save stays on StepC3 with the session's message, so the user can retry.
    if (!saved.Ok)
        return;
    ShowStep(QStringLiteral("StepC6"));
    SetButtons(true, false, true);
}

// --- restore ----------------------------------------------------------------------

void TRBackupWizardPage::RestoreConnect()
{
    TDeviceConnection* connection = m_host.Connection ? m_host.Connection() : nullptr;
    if (connection == nullptr || m_kind < 0)
        return;
    ShowStep(QStringLiteral("StepR2"));
    SetButtons(false, false, false);
    SetStatus(0, m_context.Message(kConnectingMessage));
    Pause(kSettleMs);
    Release();
    m_session = std::make_unique<TBackupSession>(*connection, m_host.DataFolder().toStdString());
    if (m_host.Busy)
        m_host.Busy(true);
    const TBackupPrepareResult prepared = m_session->Prepare(static_cast<TBackupDeviceKind>(m_kind), false);
    if (m_host.Busy)
        m_host.Busy(false);
    // Unlike create, every NotConnected result here shows the no-answer message.
    if (prepared.State == TBackupPreparation::NotConnected) {
        SetStatus(0, m_context.Message(kNoAnswerMessage));
        ShowStep(QStringLiteral("StepR5"));
        SetButtons(true, false, true);
        return;
    }
    ShowDeviceLine();
    // Any state other than Ready, including a read failure, leads to the no-registrations step
    // StepR4.
    if (prepared.State != TBackupPreparation::Ready) {
        ShowStep(QStringLiteral("StepR4"));
        SetButtons(false, false, true);
        return;
    }
    // A receiver must choose a mode before browsing; other kinds can browse at once.
    const bool receiver = m_session->Kind() == TBackupDeviceKind::Receiver;
    m_backupFile->clear();
    m_restoreMode->setCurrentIndex(-1);
    m_restoreMode->setVisible(receiver);
    m_restoreModeLabel->setVisible(receiver);
    m_browse->setEnabled(!receiver);
    SetStatus(0, m_context.Message(kConnectedMessage));
    ShowStep(QStringLiteral("StepR3"));
    SetButtons(true, false, true);
}

void TRBackupWizardPage::RestoreModeChosen()
{
    // The proposed file pattern depends on the mode, so a new mode drops the loaded file and turns
    // Next off until another file is loaded.
    m_backupFile->clear();
    m_next->setEnabled(false);
    m_browse->setEnabled(m_restoreMode->currentIndex() >= 0);
}

void TRBackupWizardPage::BrowseClicked()
{
    if (!m_session)
        return;
    QString proposed;
    switch (m_session->Kind()) {
    case TBackupDeviceKind::Receiver:
        // The proposed name is a wildcard pattern; the second mode proposes "qvm_rtr*".
        proposed = m_restoreMode->currentIndex() == kRtrMode ? QStringLiteral("qvm_rtr*") : QStringLiteral("qvm_rpu*");
        break;
    case TBackupDeviceKind::RppModule: proposed = QStringLiteral("qvm_rpp*"); break;
    case TBackupDeviceKind::Panel:
        // A panel's pattern starts with the DevPrefix of the session's map.
        proposed = QString::fromStdString(m_session->Map()->DevPrefix()) + QLatin1Char('*');
        break;
    }
    TFileDialogs::TRequest request;
    request.Title = m_context.Message(kOpenTitleMessage);
    request.Folder = m_host.BackupFolder ? m_host.BackupFolder() : QString();
    request.ProposedName = proposed;
    request.Filters = {m_context.Message(kBackupFilterMessage).section(QLatin1Char('|'), 0, 0)};
    const QString path = TFileDialogs::Choose(this, request).Path;
    if (path.isEmpty()) {
        SetStatus(0, m_context.Message(kCancelledMessage));
        return;
    }
    // The session checks the file; on failure the shown name is left as it was and Next goes off.
    const TSessionResult loaded = m_session->Load(path.toStdString());
    if (!loaded.Ok) {
        // The status bar names the cause: the file is not one for this device, or broken.
        SetStatus(0, m_context.Message(loaded.Message) + QLatin1Char(' ') + QString::fromStdString(loaded.Cause));
        m_next->setEnabled(false);
        return;
    }
    // Native separators are used only for display; the session was given the path as the dialog
    // returned it.
    m_backupFile->setText(QDir::toNativeSeparators(path));
    SetStatus(0, m_context.Message(loaded.Message));
    m_next->setEnabled(true);
}

void TRBackupWizardPage::RestoreWrite()
{
    // The writing step is shown and the device is left to settle before the blocking Restore runs.
    ShowStep(QStringLiteral("StepR8"));
    SetButtons(false, false, false);
    SetStatus(0, m_context.Message(kWritingMessage));
    Pause(kSettleMs);
    if (m_host.Busy)
        m_host.Busy(true);
    const TSessionResult restored = m_session->Restore();
    if (m_host.Busy)
        m_host.Busy(false);
    // The gauge is reset whatever the result.
    if (m_host.ResetGauge)
        m_host.ResetGauge();
    SetStatus(0, m_context.Message(restored.Message));
    // Either result leaves Back enabled, and Back returns to StepR3 with the file still loaded.
    ShowStep(restored.Ok ? QStringLiteral("StepR6") : QStringLiteral("StepR7"));
    SetButtons(true, false, true);
}
