/*
 * Connects the settings window to one device link and one configuration session, and routes the
 * window's connect, disconnect, Demo and Online commands to them. The constructor builds the link,
 * the session, two single-shot timers, a port-event poll and the helper action objects. Connecting
 * dispatches on the work area to one of four connect methods. Each wraps the link's exchange in
 * SetBusy and sends port faults through PortFailed, which disconnects and schedules the Demo
 * timer. m_busy is shared state: it gates the event poll, new connects, event-log clearing and the
 * handling of device removal. The session's origin (File, Demo, Device, None) decides whether
 * AfterConnect keeps the configuration in memory or reads it from the device.
 */
#include "connection/ConnectionControl.h"

#include "connection/BackupWizardHost.h"
#include "connection/ConfigurationFileActions.h"
#include "connection/EventLogActions.h"
#include "connection/FirmwareActions.h"
#include "connection/SettingsTransfer.h"
#include "radiogui/RadioNetworkActions.h"
#include "eventlog/EventLogClearer.h"

#include "configmodel/MapCatalogue.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "link/DeviceIdentity.h"
#include "link/AtmUsbPipe.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/pages/RChangeSoftPage.h"
#include "link/LinkType.h"
#include "link/Port.h"
#include "link/SarvoDevice.h"
#include "link/SystemClock.h"
#include "messages/Mui.h"
#include "session/ConfigSession.h"
#include "session/DeviceConnection.h"
#include "shell/MessageBoxes.h"
#include "ui/WorkAreas.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>

using SarvoMap::TMapCatalogue;
using SarvoMap::TSarvoMemoryMap;

namespace {


// Looks up a numbered message through Mui and converts it from std::string. The status texts and
// question boxes below use it.
QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

// The timer is owned by parent and defaults to 500 ms. A later start(ms), as in
// StartDemoTimer(300), replaces that interval.
QTimer* NewSingleShot(const QString& name, QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(500);
    return timer;
}

} // namespace

TConnectionControl::TConnectionControl(TZDevSettingsForm* form, TPortFactory portFactory, TClock* clock)
    : QObject(form), m_form(form)
{
    // With no clock supplied, a system clock owned here is used. m_ownClock keeps it alive as long
    // as the controller, which also holds the link that uses it.
    if (!clock) {
        m_ownClock = std::make_unique<TSystemClock>();
        clock = m_ownClock.get();
    }
    // portFactory is called exactly once; the link keeps both the port and the clock.
    m_link = std::make_unique<TDeviceConnection>(portFactory(), clock);
    m_config = std::make_unique<TConfigSession>(DataFolder().toStdString());
    // Removal arrives from the port; it is handled from the event loop, after the
    // exchange that noticed it has unwound.
    m_link->SetRemovalHandler([this] { QTimer::singleShot(0, this, &TConnectionControl::DeviceRemoved); });
    // Ports report removals between exchanges only when asked.
    m_eventPoll = new QTimer(this);
    m_eventPoll->setObjectName(QStringLiteral("PortEventTimer"));
    // m_busy is true while an exchange runs, so polling never interleaves with one.
    connect(m_eventPoll, &QTimer::timeout, this, [this] {
        if (!m_busy)
            m_link->PollEvents();
    });
    m_eventPoll->start(250);
    TSarvoDevice* device = &m_link->Device();
    // The device calls this pump during long operations. User input is excluded, so clicks wait
    // while timers and painting still run.
    device->SetMessagePump([this] {
        if (PumpMessages)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // SetMaximum also resets the value to 0, and Step adds one. For example, SetMaximum(40)
    // followed by 40 Steps ends at 40.
    TProgressGauge gauge;
    gauge.SetMaximum = [this](int maximum) {
        m_form->SetGaugeMaximum(maximum);
        m_form->SetGaugeValue(0);
    };
    gauge.Step = [this] { m_form->SetGaugeValue(m_form->GaugeValue() + 1); };
    device->SetProgressGauge(gauge);

    m_demoTimer = NewSingleShot(QStringLiteral("DemoTimer"), this);
    m_onlineTimer = NewSingleShot(QStringLiteral("OnlineTimer"), this);
    connect(m_demoTimer, &QTimer::timeout, this, &TConnectionControl::DemoTimerTimer);
    connect(m_onlineTimer, &QTimer::timeout, this, &TConnectionControl::OnlineTimerTimer);
    connect(form, &TZDevSettingsForm::CommandTriggered, this, &TConnectionControl::CommandTriggered);
    // Entering any category ends the connection.
    connect(form, &TZDevSettingsForm::CategoryEntered, this, &TConnectionControl::MenuDisconnectActionExecute);
    connect(form, &TZDevSettingsForm::FirmwareAreaOpened, this, &TConnectionControl::ListAllFirmware);
    // m_transfer must exist before CreateRadioNetwork, which assigns callbacks on it.
    m_transfer = new TSettingsTransfer(form, this);
    m_fileActions = new TConfigurationFileActions(form, this);
    m_eventLog = new TEventLogActions(form, this);
    m_firmware = new TFirmwareActions(form, this);
    CreateRadioNetwork();
    TBackupWizardHost::Attach(*this, *form);
    form->SetController(this);
    connect(form, &TZDevSettingsForm::DeviceSettingsEntered, this, &TConnectionControl::EnterDeviceSettings);
    // Both stay hidden until ShowConnected or ShowConnectAction sets them for the current work
    // area.
    form->SetCommandVisible(TWindowCommand::Connect, false);
    form->SetCommandVisible(TWindowCommand::Disconnect, false);
}

void TConnectionControl::CreateRadioNetwork()
{
    // The radio actions reach the busy state, the Demo configuration and the settings tree only
    // through these callbacks.
    TRadioNetworkHost host;
    host.Window = m_form;
    host.Link = m_link.get();
    host.Pages = m_form->Pages();
    host.SetBusy = [this](bool busy) { SetBusy(busy); };
    host.Busy = [this] { return m_busy; };
    host.DemoConfiguration = [this] { return DemoConfiguration(); };
    host.BuildSettingsTree = [this](const QString& section) { m_form->Navigator()->BuildSettingsTree(section); };
    m_radio = new TRadioNetworkActions(std::move(host), this);
    // Connecting and disconnecting in the radio area show the network as it now is.
    connect(this, &TConnectionControl::ConnectionChanged, m_radio, &TRadioNetworkActions::RefreshShownPage);
    // The transfer reloads the current page and asks the radio actions whether transmitter removal
    // is writable. It does this only through these two callbacks.
    m_transfer->ReloadTransmitterRemovalPage = [this] { m_form->Navigator()->ReloadCurrentPage(); };
    m_transfer->TransmitterRemovalWritable = [this] { return m_radio->TransmitterRemovalWritable(); };
}

TConnectionControl::~TConnectionControl()
{
    // A window that lives on must not ask a controller that is gone; one being destroyed
    // (the usual case: this is its child) has already let go and may not be called.
    if (!m_windowDestroyed)
        m_form->SetController(nullptr);
    // The link is disconnected before the unique_ptr members release it.
    m_link->Disconnect();
}

void TConnectionControl::WindowDestroyed()
{
    // Read by the destructor to skip calling back into a window that is going away.
    m_windowDestroyed = true;
}

void TConnectionControl::CommandTriggered(TWindowCommand command)
{
    // Only these four commands are handled here; any other command is ignored.
    switch (command) {
    case TWindowCommand::Connect: MenuConnectActionExecute(); break;
    case TWindowCommand::Disconnect: MenuDisconnectActionExecute(); break;
    case TWindowCommand::Demo: MenuDemoActionExecute(); break;
    case TWindowCommand::Online: MenuOnlineActionExecute(); break;
    default: break;
    }
}

bool TConnectionControl::DeviceConnected() const
{
    return m_link->IsConnected();
}

TPort* TConnectionControl::Port() const
{
    return &m_link->Port();
}

TSarvoDevice& TConnectionControl::Device() const
{
    return m_link->Device();
}

SarvoMap::TSarvoMemoryMap* TConnectionControl::CurrentMap() const
{
    return m_config->Map();
}

bool TConnectionControl::ConfigurationOpen() const
{
    // Only a configuration opened from a file counts; Demo and device configurations do not.
    return m_config->Origin() == TConfigOrigin::File;
}

QString TConnectionControl::DataFolder() const
{
    return m_form->ProgramFolder() + QStringLiteral("drv_base");
}

void TConnectionControl::ReportStatus(int panel, const QString& text)
{
    m_form->SetStatusText(panel, text);
}

QString TConnectionControl::DeviceLine(const TDeviceDescriptor& d) const
{
    // Message 1, filled with the device's name text and its firmware version text.
    return QString::fromStdString(Mui::FormatMessage(1, {Mui::MessageText(TDeviceIdentity::DeviceNameMessage(d)),
                                                         TDeviceIdentity::FirmwareVersionText(d)}));
}

void TConnectionControl::SetBusy(bool busy)
{
    // Repeated calls with the same value return early. This keeps setOverrideCursor and
    // restoreOverrideCursor paired, since Qt stacks them.
    if (busy == m_busy)
        return;
    m_busy = busy;
    // While an exchange runs nothing may start a second one; afterwards exactly the
    // actions disabled here come back. Hidden actions are left alone: Qt reports them
    // disabled, and "restoring" that would disable them for good once shown again.
    using C = TWindowCommand;
    static constexpr C kCommands[] = {C::Connect,     C::Disconnect,    C::Read,         C::Write, C::FactorySettings,
                                      C::WriteFirmware, C::ReadEventLog, C::FileOpen,    C::FileSave, C::ExportHtml,
                                      C::ExportExcel, C::ShowAll,       C::Filter};
    if (busy) {
        // Only commands that are both visible and enabled are recorded, so the restore step
        // enables nothing that was off before.
        m_disabledWhileBusy.clear();
        for (C command : kCommands)
            if (m_form->CommandVisible(command) && m_form->CommandEnabled(command)) {
                m_disabledWhileBusy << command;
                m_form->SetCommandEnabled(command, false);
            }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        for (C command : std::as_const(m_disabledWhileBusy))
            m_form->SetCommandEnabled(command, true);
        m_disabledWhileBusy.clear();
        QApplication::restoreOverrideCursor();
    }
    // The category selector follows the busy state in both directions.
    m_form->SetCategoriesEnabled(!busy);
}

bool TConnectionControl::PortFailed(const TSessionResult& result)
{
    // Only messages 13 and 15 count as port faults. Any other result returns false, and the caller
    // goes on to its own success or failure handling.
    if (result.Message != 13 && result.Message != 15)
        return false;
    if (result.Message == 13) {
        ReportStatus(0, Msg(13));
        TMessageBoxes::Error(m_form, TMessageBoxes::Text({13, 14, 17}));
    } else {
        // For message 15, the status shows messages 15 and 16, and the box shows 15, 16 and 17.
        ReportStatus(0, Msg(15) + QLatin1Char(' ') + Msg(16));
        TMessageBoxes::Error(m_form, TMessageBoxes::Text({15, 16, 17}));
    }
    // Both faults end the connection and fall back to Demo after 300 ms.
    MenuDisconnectActionExecute();
    StartDemoTimer(300);
    return true;
}

void TConnectionControl::ShowConnected(bool connected)
{
    const TWorkArea area = m_form->WorkArea();
    m_form->SetCommandVisible(TWindowCommand::Disconnect, connected);
    m_form->SetCommandEnabled(TWindowCommand::Disconnect, connected);
    // Connect stays hidden in work areas 0, 4 and 5 even when no device is connected.
    m_form->SetCommandVisible(TWindowCommand::Connect, !connected && area != 0 && area != 4 && area != 5);
    m_form->SetCommandEnabled(TWindowCommand::Connect, true);
    // The radio actions refresh their shown page on this signal.
    emit ConnectionChanged(connected);
}

void TConnectionControl::StartDemoTimer(int ms)
{
    m_demoTimer->start(ms);
}

void TConnectionControl::MenuConnectActionExecute()
{
    // A connect while an exchange runs is dropped, not queued.
    if (m_busy)
        return;
    ReportStatus(0, Msg(18));
    // Waits on the device's clock, so a supplied clock controls this pause.
    m_link->Device().Clock().Sleep(250);
    ReportStatus(0, Msg(19));
    // Work areas without a case here do nothing after the two status messages.
    switch (m_form->WorkArea()) {
    case WorkAreaRadioNetwork: ConnectRadioNetwork(); break;
    case WorkAreaDeviceSettings: ConnectSettings(); break;
    case WorkAreaDeviceFirmware: ConnectFirmware(); break;
    case WorkAreaModuleFirmware: ConnectModule(); break;
    default: break;
    }
}

void TConnectionControl::ConnectRadioNetwork()
{
    SetBusy(true);
    const TSessionResult result = m_link->Connect(4);
    // Busy ends before any outcome is handled. Otherwise restoring the saved command states would
    // undo what ShowConnected and the Read/Write disabling set afterwards.
    SetBusy(false);
    if (PortFailed(result))
        return;
    // Unlike ConnectSettings, a failed radio connect does not schedule the Demo timer.
    if (!result) {
        ReportStatus(0, Msg(26));
        TMessageBoxes::Error(m_form, TMessageBoxes::Text({14, 17}));
        MenuDisconnectActionExecute();
        return;
    }
    ShowConnected(true);
    // Read and Write stay off in the radio area.
    m_form->SetCommandEnabled(TWindowCommand::Read, false);
    m_form->SetCommandEnabled(TWindowCommand::Write, false);
    ReportStatus(1, DeviceLine(m_link->Descriptor()));
    ReportStatus(0, Msg(24));
}

void TConnectionControl::ConnectSettings()
{
    SetBusy(true);
    const TSessionResult result = m_link->Connect(2);
    SetBusy(false);
    if (PortFailed(result))
        return;
    if (!result) {
        ReportStatus(0, Msg(26));
        TMessageBoxes::Error(m_form, TMessageBoxes::Text({14, 17}));
        MenuDisconnectActionExecute();
        StartDemoTimer(300);
        return;
    }
    ShowConnected(true);
    // Both stay off until AfterConnect enables Read.
    m_form->SetCommandEnabled(TWindowCommand::Read, false);
    m_form->SetCommandEnabled(TWindowCommand::Write, false);
    m_form->SelectFirstSetting();
    // A configuration from a file or the Demo default is the user's: ask before the
    // device's replaces it.
    if ((ConfigurationOpen() || m_demoConfiguration) && CurrentMap()) {
        // Fitting map: the answer to 320 decides whether to read. Non-fitting map: yes to 321
        // reads from the device, and no disconnects.
        if (FitsConnectedDevice(*CurrentMap())) {
            AfterConnect(TMessageBoxes::Question(m_form, Msg(320)));
        } else if (TMessageBoxes::Question(m_form, Msg(321))) {
            AfterConnect(true);
        } else {
            MenuDisconnectActionExecute();
        }
        return;
    }
    AfterConnect(true);
}

void TConnectionControl::ConnectFirmware()
{
    // The buttons switch before the exchange. A failure switches them back through
    // ShowConnected(false).
    m_form->SetCommandVisible(TWindowCommand::Connect, false);
    m_form->SetCommandVisible(TWindowCommand::Disconnect, true);
    SetBusy(true);
    const TSessionResult result = m_link->Connect(0);
    SetBusy(false);
    if (PortFailed(result))
        return;
    if (!result) {
        ReportStatus(0, Msg(26));
        ShowConnected(false);
        return;
    }
    ShowConnected(true);
    const TDeviceDescriptor& d = m_link->Descriptor();
    ReportStatus(1, DeviceLine(d));
    // Without the firmware page, only the status and the WriteFirmware command are updated.
    if (TRChangeSoftPage* page = FirmwarePage()) {
        const QString dash = QStringLiteral("-");
        page->AddDeviceLine({Msg(TDeviceIdentity::DeviceNameMessage(d)), dash,
                             QString::fromStdString(TDeviceIdentity::FirmwareVersionText(d)), dash, dash});
        page->ClearFileList();
        ListFirmwareFor(TRChangeSoftPage::PatternsForDevice(d.DeviceCode));
    }
    ReportStatus(0, Msg(24));
    m_form->SetCommandEnabled(TWindowCommand::WriteFirmware, true);
}

void TConnectionControl::ConnectModule()
{
    // The sub-mode comes from the Connect command's tag minus one; for example, tag 2 gives
    // sub-mode 1.
    const int subMode = m_form->CommandTag(TWindowCommand::Connect) - 1;
    // The tag is cleared, so a second connect without a new choice gives -1. That shows message 7
    // and connects nothing.
    m_form->SetCommandTag(TWindowCommand::Connect, 0);
    if (subMode < 0) {
        ReportStatus(0, Msg(7));
        m_form->SetCommandVisible(TWindowCommand::Disconnect, false);
        return;
    }
    SetBusy(true);
    const TSessionResult result = m_link->ConnectModule(static_cast<uint8_t>(subMode));
    SetBusy(false);
    if (PortFailed(result))
        return;
    if (!result) {
        ReportStatus(0, Msg(26));
        ShowConnected(false);
        return;
    }
    ShowConnected(true);
    ShowModule(static_cast<uint8_t>(subMode));
    m_form->SetMenuVisible(TWindowMenu::ModuleConnect, false);
    ReportStatus(0, Msg(24));
    m_form->SetCommandEnabled(TWindowCommand::WriteFirmware, true);
}

TRChangeSoftPage* TConnectionControl::FirmwarePage() const
{
    // Null when no page has that name or it is not a TRChangeSoftPage.
    return qobject_cast<TRChangeSoftPage*>(m_form->Pages()->Find(QStringLiteral("RChangeSoftTS")));
}

QString TConnectionControl::FirmwareFolder() const
{
    // Empty means "base". A relative path is joined to the program folder: "fw" becomes
    // ProgramFolder() + "fw". An absolute path is used as it stands.
    QString folder = m_form->ProgramSettings().FirmwareFolder;
    if (folder.isEmpty())
        folder = QStringLiteral("base");
    return QDir::isRelativePath(folder) ? m_form->ProgramFolder() + folder : folder;
}

void TConnectionControl::ListFirmwareFor(const QStringList& patterns)
{
    TRChangeSoftPage* page = FirmwarePage();
    if (!page)
        return;
    // The connected device's descriptor, extended flag, link kind and sub-mode go with each
    // pattern's listing.
    TFirmwareFile::TConnectedDevice device;
    const TSarvoDevice& connected = m_link->Device();
    device.Descriptor = connected.Descriptor();
    device.Extended = connected.IsExtended();
    // Both the module link and the short-device link count as module links.
    device.ModuleLink = connected.LinkType() == SarvoLink::kModule || connected.LinkType() == SarvoLink::kShortDevice;
    device.SubMode = connected.ModuleSubMode();
    for (const QString& pattern : patterns)
        page->ListFirmwareFiles(FirmwareFolder(), pattern, &device);
}

void TConnectionControl::ShowModule(uint8_t subMode)
{
    TRChangeSoftPage* page = FirmwarePage();
    if (!page)
        return;
    page->ClearFileList();
    page->ClearDeviceInfo();
    const TDeviceDescriptor& d = m_link->Descriptor();
    const QString dash = QStringLiteral("-");
    // Device code 18 lists qvm-rpu*.tsk. Code 26 lists 370*.bin in sub-mode 1 and 370*.tsk
    // otherwise. Any other code gets message 23 and no files.
    if (d.DeviceCode == 18) {
        page->AddDeviceLine({dash, Msg(152), dash, dash, dash});
        ListFirmwareFor({QStringLiteral("qvm-rpu*.tsk")});
    } else if (d.DeviceCode == 26 && subMode == 1) {
        // Minor 0 to 3 picks message 154 + Minor (Minor 2 gives 156). Any larger Minor gives 158.
        const int extra = d.Minor <= 3 ? 154 + d.Minor : 158;
        page->AddDeviceLine({dash, Msg(153), QString::number(d.Major), QString::number(d.Build), Msg(extra)});
        ListFirmwareFor({QStringLiteral("370*.bin")});
    } else if (d.DeviceCode == 26) {
        page->AddDeviceLine({dash, Msg(159), dash, dash, dash});
        ListFirmwareFor({QStringLiteral("370*.tsk")});
    } else {
        page->AddDeviceLine({dash, Msg(23), dash, dash, dash});
    }
}

void TConnectionControl::ListAllFirmware()
{
    // Opening a firmware area shows the files at hand when the settings ask for it.
    TRChangeSoftPage* page = FirmwarePage();
    if (!page || !m_form->ProgramSettings().ShowAllFirmware)
        return;
    // In the device-firmware area, files are listed only in Demo. The module area clears the list
    // first.
    if (m_form->WorkArea() == WorkAreaDeviceFirmware && m_form->CommandChecked(TWindowCommand::Demo)) {
        for (const char* pattern : {"305*.tsk", "*mro*.tsk", "qvm-rpu*.tsk", "*veld*.tsk"})
            page->ListFirmwareFiles(FirmwareFolder(), QString::fromLatin1(pattern));
    } else if (m_form->WorkArea() == WorkAreaModuleFirmware) {
        page->ClearFileList();
        for (const char* pattern : {"370*.*", "qvm-rpu*.tsk"})
            page->ListFirmwareFiles(FirmwareFolder(), QString::fromLatin1(pattern));
    }
}

bool TConnectionControl::PickMapFor(const TDeviceDescriptor& descriptor)
{
    std::unique_ptr<TSarvoMemoryMap> map;
    try {
        map = m_config->Catalogue().FindMapFile(SarvoMap::FromIdentification(descriptor));
    } catch (const std::exception& error) {
        // A catalogue error is shown, and map stays null.
        TMessageBoxes::Error(m_form, QString::fromUtf8(error.what()));
    }
    const bool found = map != nullptr;
    // Adopted even when nothing was found, so the earlier configuration is replaced. The caller
    // learns of the miss from the return value.
    m_config->Adopt(std::move(map), TConfigOrigin::Device);
    return found;
}

void TConnectionControl::BuildTreeFor(const TDeviceDescriptor& descriptor)
{
    const std::string type = TDeviceIdentity::DeviceType(descriptor);
    if (type.empty())
        return; // not a device the settings tree knows: leave it as it is
    m_deviceType = QString::fromStdString(type);
    m_form->Navigator()->BuildSettingsTree(m_deviceType);
}

void TConnectionControl::AfterConnect(bool read)
{
    // Read becomes available whatever happens below.
    m_form->SetCommandEnabled(TWindowCommand::Read, true);
    const TDeviceDescriptor descriptor = m_link->Descriptor();
    // The configuration in memory stays when the user keeps it (no read), and a read
    // that fails leaves it as it was; a map that does not fit the device gives way to
    // the device's definition, which is never written before a read succeeds.
    const bool kept = CurrentMap() && FitsConnectedDevice(*CurrentMap());
    if (!read && kept) {
        SetBusy(true); // the device's own receiver slots are read into the kept configuration
        m_config->KeepForDevice(*m_link);
        SetBusy(false);
    } else if (!kept && descriptor.Major != 6 && !PickMapFor(descriptor)) {
        m_form->Navigator()->BuildSettingsTree(QStringLiteral("NoDevice"));
        StartDemoTimer(3000);
        return;
    }
    if (read) {
        // The read that follows a connect reports only in the status bar.
        m_transfer->SetInformAfterRead(false);
        // The read runs through the window command, so the transfer's own handler does it. Its
        // notice is muted only around this call.
        m_form->TriggerCommand(TWindowCommand::Read);
        m_transfer->SetInformAfterRead(true);
        if (m_transfer->LastReadSucceeded())
            m_form->SetCaptionSuffix(QString());
    }
    BuildTreeFor(descriptor);
    ReportStatus(1, DeviceLine(descriptor));
    // A failed read leaves its own status: "connected" would hide that nothing was read.
    if (!read || m_transfer->LastReadSucceeded())
        ReportStatus(0, Msg(24));
}

bool TConnectionControl::MapWritable() const
{
    return m_config->CanWrite(*m_link);
}

bool TConnectionControl::FitsConnectedDevice(const TSarvoMemoryMap& map) const
{
    // Only the session's own map can fit. Any other map is false, whatever its contents.
    if (&map != m_config->Map())
        return false;
    try {
        return m_link->IsConnected() && m_config->FitsDevice(*m_link);
    } catch (const std::exception&) {
        return false;
    }
}

void TConnectionControl::MenuDisconnectActionExecute()
{
    ReportStatus(0, Msg(12));
    ReportStatus(1, QString());
    const TWorkArea area = m_form->WorkArea();
    // Work areas 1, 2, 3 and 6 get the Connect action back. Area 2 also gets the module-connect
    // menu.
    if (area == 1 || area == 2 || area == 3 || area == 6)
        ShowConnectAction();
    if (area == 2)
        m_form->SetMenuVisible(TWindowMenu::ModuleConnect, true);
    DisableTransfers();
    if (TRChangeSoftPage* page = FirmwarePage())
        page->ClearDeviceInfo();
    // ConnectionChanged is emitted only if a connection really ended.
    const bool was = m_link->IsConnected();
    m_link->Disconnect();
    if (was)
        emit ConnectionChanged(false);
}

void TConnectionControl::DeviceRemoved()
{
    // The session has already released the device: nothing more may be sent to it.
    if (!m_link->Removed() && !m_link->IsConnected())
        return;
    if (m_busy) {
        // The exchange that runs now fails on its own; the warning and the disconnect
        // follow once it has unwound.
        QTimer::singleShot(50, this, &TConnectionControl::DeviceRemoved);
        return;
    }
    TMessageBoxes::Warning(m_form, TMessageBoxes::Text({25}));
    m_link->Device().Disconnect(true); // the device is gone: nothing may be sent to it
    MenuDisconnectActionExecute();
    // Emitted here regardless of what MenuDisconnectActionExecute reported.
    emit ConnectionChanged(false);
}

void TConnectionControl::MenuDemoActionExecute()
{
    // The connection ends first, then the same steps as Online run.
    const bool was = m_link->IsConnected();
    m_link->Disconnect();
    ReportStatus(0, QString());
    ReportStatus(1, QString()); // no device is connected in Demo
    if (was)
        emit ConnectionChanged(false);
    MenuOnlineActionExecute();
}

void TConnectionControl::MenuOnlineActionExecute()
{
    // Demo does the same after ending the connection; neither connects by itself.
    if (m_form->WorkArea() >= 1 && m_form->WorkArea() <= 3)
        ShowConnectAction();
    DisableTransfers();
}

void TConnectionControl::ShowConnectAction()
{
    m_form->SetCommandVisible(TWindowCommand::Disconnect, false);
    // Connect stays hidden in work area 2.
    m_form->SetCommandVisible(TWindowCommand::Connect, m_form->WorkArea() != 2);
    m_form->SetCommandEnabled(TWindowCommand::Connect, true);
}

void TConnectionControl::DisableTransfers()
{
    m_form->SetCommandEnabled(TWindowCommand::Read, false);
    m_form->SetCommandEnabled(TWindowCommand::Write, false);
    m_form->SetCommandEnabled(TWindowCommand::WriteFirmware, false);
}

void TConnectionControl::EnterDeviceSettings()
{
    // Demo loads the default map after 100 ms. Otherwise the Wait tree is built now, and the
    // connect runs 500 ms later from OnlineTimerTimer.
    if (m_form->CommandChecked(TWindowCommand::Demo)) {
        StartDemoTimer(100);
    } else {
        m_form->Navigator()->BuildSettingsTree(QStringLiteral("Wait"));
        m_onlineTimer->start(500);
    }
}

void TConnectionControl::OnlineTimerTimer()
{
    m_onlineTimer->stop();
    // Marks Online as checked, then connects as if the user had chosen Connect.
    m_form->SetCommandChecked(TWindowCommand::Online, true);
    MenuOnlineActionExecute();
    MenuConnectActionExecute();
}

void TConnectionControl::DemoTimerTimer()
{
    m_demoTimer->stop();
    // A timer that fires after the user left device settings does nothing.
    if (m_form->WorkArea() != WorkAreaDeviceSettings)
        return;
    const int system = m_form->ProgramSettings().DemoSystem;
    // DemoSystem 0, 1 or 2 gives type 305 with major 1, 3 or 5. A value of 3 gives type 18 with
    // major 0. Any other value gives 305 with major 0. For example, system 1 looks up 305 with
    // major 3.
    static const int kMajors[] = {1, 3, 5};
    const int type = system == 3 ? 18 : 305;
    const int major = system >= 0 && system < 3 ? kMajors[system] : 0;
    const TMapCatalogue catalogue(DataFolder().toStdString());
    const std::string file = catalogue.FindLatestMapFile(type, major);
    // An open file is never replaced. If opening fails, the error is shown and a null map is
    // adopted as Demo.
    if (!file.empty() && !ConfigurationOpen()) {
        std::unique_ptr<TSarvoMemoryMap> map;
        try {
            map = TMapCatalogue::OpenMapFile(std::filesystem::path(DataFolder().toStdString()) / file);
        } catch (const std::exception& error) {
            TMessageBoxes::Error(m_form, QString::fromUtf8(error.what()));
        }
        m_config->Adopt(std::move(map), TConfigOrigin::Demo);
    }
    // Set for a Demo map and also when no map was found. ConnectSettings asks before replacing it.
    m_demoConfiguration = !ConfigurationOpen();
    RebuildForCurrentMap();
    m_form->ShowHelpFile(m_form->Navigator()->HelpPagePath(QStringLiteral("ChangeConf")));
}

bool TConnectionControl::ClearEventLog()
{
    // Refused without a map, without a connection or during another exchange.
    if (!CurrentMap() || !m_link->IsConnected() || m_busy)
        return false;
    SetBusy(true);
    bool ok = false;
    try {
        // The exchange object lives only for the clearing call inside the try.
        TDeviceConnection::TExchange exchange(*m_link);
        ok = EventLog::TEventLogClearer::Clear(*CurrentMap(), m_config->Catalogue(), m_link->Device());
    } catch (const std::exception&) {
        ok = false; // an unreadable definition: the log stays as it is
    }
    // Reached on both success and exception, so busy always ends.
    SetBusy(false);
    return ok;
}

void TConnectionControl::RebuildForCurrentMap()
{
    SarvoMap::TSarvoDescriptor descriptor;
    // A map whose descriptor cannot be read gets the NoDevice tree, as does no map at all.
    if (CurrentMap() && SarvoMap::GetDescriptor(*CurrentMap(), descriptor)) {
        BuildTreeFor(SarvoMap::ToIdentification(descriptor));
    } else {
        m_deviceType = QStringLiteral("NoDevice");
        m_form->Navigator()->BuildSettingsTree(m_deviceType);
    }
}

void TConnectionControl::SetConfiguration(std::unique_ptr<SarvoMap::TSarvoMemoryMap> map, bool fromFile,
                                          const QString& path)
{
    // Anything not from a file is adopted as Demo; path is kept with the map.
    m_config->Adopt(std::move(map), fromFile ? TConfigOrigin::File : TConfigOrigin::Demo, path.toStdString());
}

bool TConnectionControl::OpenCommandLineFile(const QString& path)
{
    try {
        SarvoMap::TSarvoMemoryMapImage image;
        // Each failing step returns false with nothing adopted, and any thrown exception does the
        // same.
        if (!image.LoadFromFile(path.toStdString(), SarvoMap::TConfigFileFormat::Binary))
            return false;
        const TMapCatalogue catalogue(DataFolder().toStdString());
        // The map definition is chosen by the descriptor stored in the file's header.
        auto map = catalogue.FindMapFile(image.Header.Descriptor);
        if (!map || !map->LoadFromImage(image))
            return false;
        SarvoMap::TSarvoDescriptor descriptor;
        SarvoMap::GetDescriptor(*map, descriptor);
        SetConfiguration(std::move(map), true, path);
        // The configuration shows as opened in Demo mode, and any pending Demo timer is stopped.
        // The tree and caption then come from the file's descriptor.
        m_form->SetCommandChecked(TWindowCommand::Demo, true);
        m_form->OpenCategory(TCategory::DeviceSettings);
        m_demoTimer->stop();
        BuildTreeFor(SarvoMap::ToIdentification(descriptor));
        m_form->SetCaptionSuffix(TConfigurationFileActions::FileCaption(SarvoMap::ToIdentification(descriptor)));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TConnectionControl::OfferUnsavedChanges()
{
    // Runs before the modification check.
    m_form->Navigator()->SaveSettingsButtonClick();
    // Outside device settings, without a map or without changes, closing goes ahead unasked.
    if (m_form->WorkArea() != WorkAreaDeviceSettings || !CurrentMap() || !CurrentMap()->AnyModified())
        return true;
    if (m_link->IsConnected()) {
        // Declining either question also lets closing go ahead.
        if (!TMessageBoxes::Question(m_form, Msg(304)))
            return true;
        // Connected: changes are written to the device. Not connected: they are saved to a file.
        m_transfer->MenuWriteActionExecute();
    } else {
        if (!TMessageBoxes::Question(m_form, Msg(305)))
            return true;
        m_fileActions->FileSaveActionExecute();
    }
    // A write or a save that went through leaves nothing unsaved; the status bar says
    // why one did not.
    return !CurrentMap() || !CurrentMap()->AnyModified();
}

bool TConnectionControl::FinishClosing()
{
    // False keeps the window open.
    if (!OfferUnsavedChanges())
        return false;
    m_link->Disconnect();
    // The configuration is dropped only after the offer succeeded and the link is closed.
    m_config->Adopt(nullptr, TConfigOrigin::None);
    return true;
}
