/*
 * Runs the radio-network pages against the connected panel. It registers factories for four
 * settings pages and connects their load signals and menu items to its handlers; a snapshot of the
 * panel's radio tables in m_network fills the receiver and device lists and decides which menu
 * items are enabled. An operation sends its start command inside an exchange, then runs the shared
 * wait dialog, whose poller polls until the operation finishes or its ticks run out; a message box
 * reports the outcome and a success reloads the list. TBusy brackets the conversations with the
 * device so the host can block other actions meanwhile.
 */
#include "radiogui/RadioNetworkActions.h"

#include "configmodel/ConfigBlockBase.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/PageRegistry.h"
#include "link/LinkType.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "radio/RadioOperationTable.h"
#include "radio/RadioPlanning.h"
#include "radio/RadioTypeNames.h"
#include "radiogui/ConnectionRadioPoller.h"
#include "radiogui/RRemoveTraPage.h"
#include "radiogui/RRvaActionsPage.h"
#include "radiogui/RRvaWorkModePage.h"
#include "radiogui/RTraActionsPage.h"
#include "radiogui/RvaSetsFrm.h"
#include "radiogui/TraRegFrm.h"
#include "session/DeviceConnection.h"
#include "shell/MessageBoxes.h"
#include "shell/WaitFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {

// Message numbers of the texts shown; the two tick counts limit the settings waits and the
// repeater waits.
constexpr int kReceiverCaption = 169;
constexpr int kSecondFlagSuffix = 172;
constexpr int kNotRegistered = 473;
constexpr int kRegistered = 474;
constexpr int kRepeaterOwner = 353;
constexpr int kTablesNotRead = 472;
constexpr int kReadSettings = 416;
constexpr int kWriteSettings = 417;
constexpr int kSettingsWritten = 428;
constexpr int kSettingsNotWritten = 429;
constexpr int kSettingsNotRead = 430;
constexpr int kSettingsTicks = 45;
constexpr int kRepeaterTicks = 60;
constexpr int kRepeaterCheck = 425;
constexpr int kRepeaterOff = 426;
constexpr int kRepeaterOn = 427;
constexpr int kRepeaterIsOn = 458;
constexpr int kRepeaterSwitchedOff = 459;
constexpr int kRepeaterNotOff = 460;
constexpr int kRepeaterIsOff = 461;
constexpr int kRepeaterSwitchedOn = 462;
constexpr int kRepeaterNotOn = 463;
constexpr int kRepeaterFailed = 464;
// Sent as the mode value when the current repeater mode is only read, not changed.
constexpr uint8_t kAskRepeaterMode = 255;

QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

QString Msg(int number, int value)
{
    // The value is the message's single argument.
    return QString::fromStdString(Mui::FormatMessage(number, {static_cast<long long>(value)}));
}

std::optional<int> Selection(int number)
{
    // Pages give 0 for no selection, which becomes an empty optional for the availability rules.
    return number != 0 ? std::optional<int>(number) : std::nullopt;
}

} // namespace

// Marks the operation's span as one exchange: actions that could start another are off.
class TRadioNetworkActions::TBusy {
public:
    // Busy spans nest: only the outermost TBusy switches the host's busy state.
    explicit TBusy(TRadioNetworkActions& owner) : m_owner(owner) { m_owner.BeginBusy(); }
    ~TBusy() { m_owner.EndBusy(); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TRadioNetworkActions& m_owner;
};

// m_poller is built from *m_host.Link and so needs m_host initialised before it; both run
// functions default to exec and can be replaced.
TRadioNetworkActions::TRadioNetworkActions(TRadioNetworkHost host, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_poller(std::make_unique<TConnectionRadioPoller>(*m_host.Link))
{
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    RunWait = [](TWaitFrm& wait) { wait.exec(); };
    RegisterPages();
}

TRadioNetworkActions::~TRadioNetworkActions() = default;

TWaitFrm* TRadioNetworkActions::WaitForm()
{
    // Created once on first use, parented to the host window and reused by every wait, which is
    // why Wait resets its fields.
    if (m_wait == nullptr)
        m_wait = new TWaitFrm(m_host.Window);
    return m_wait;
}

TTraRegFrm* TRadioNetworkActions::TraRegForm()
{
    if (m_traReg == nullptr)
        m_traReg = new TTraRegFrm(m_host.Window);
    return m_traReg;
}

TRvaSetsFrm* TRadioNetworkActions::RvaSetsForm()
{
    if (m_rvaSets == nullptr)
        m_rvaSets = new TRvaSetsFrm(m_host.Window);
    return m_rvaSets;
}

void TRadioNetworkActions::BeginBusy()
{
    // Going from depth 0 to 1 tells the host it is busy; deeper levels only count.
    if (m_busyDepth++ == 0 && m_host.SetBusy)
        m_host.SetBusy(true);
}

void TRadioNetworkActions::EndBusy()
{
    // Only the return to depth 0 clears the host's busy state.
    if (--m_busyDepth == 0 && m_host.SetBusy)
        m_host.SetBusy(false);
}

bool TRadioNetworkActions::Connected() const
{
    return m_host.Link->IsConnected();
}

// --- pages ------------------------------------------------------------------------

void TRadioNetworkActions::RegisterPages()
{
    // Each factory wires its new page to this object; the removal page is also remembered.
    TPageRegistry& pages = *m_host.Pages;
    pages.RegisterFactory(QStringLiteral("RRvaActionsTS"), [this](TPageContext&) { return NewReceiversPage(); });
    pages.RegisterFactory(QStringLiteral("RTraActionsTS"), [this](TPageContext&) { return NewTransmittersPage(); });
    pages.RegisterFactory(QStringLiteral("RRemoveTraTS"), [this](TPageContext&) { return NewRemovalPage(); });
    pages.RegisterFactory(QStringLiteral("RRvaWorkModeTS"), [this](TPageContext&) { return NewWorkModePage(); });
}

TRRvaActionsPage* TRadioNetworkActions::NewReceiversPage()
{
    auto* page = new TRRvaActionsPage;
    connect(page, &TRRvaActionsPage::LoadRequested, this, &TRadioNetworkActions::LoadRadioReceivers);
    connect(page->RvaActionsPopupMenu(), &QMenu::aboutToShow, this, &TRadioNetworkActions::UpdateReceiverMenu);
    connect(page->RegisterItem(), &QAction::triggered, this, &TRadioNetworkActions::RegisterReceiverClick);
    connect(page->SettingsItem(), &QAction::triggered, this, &TRadioNetworkActions::ReceiverSettingsClick);
    connect(page->DeleteItem(), &QAction::triggered, this, &TRadioNetworkActions::DeleteReceiverClick);
    connect(page->DeleteAllItem(), &QAction::triggered, this, &TRadioNetworkActions::DeleteAllReceiversClick);
    connect(page->RefreshItem(), &QAction::triggered, this, &TRadioNetworkActions::LoadRadioReceivers);
    return page;
}

TRTraActionsPage* TRadioNetworkActions::NewTransmittersPage()
{
    auto* page = new TRTraActionsPage;
    connect(page, &TRTraActionsPage::LoadRequested, this, &TRadioNetworkActions::LoadRadioTransmitters);
    connect(page, &TRTraActionsPage::DeleteAllFromRequested, this, &TRadioNetworkActions::DeleteAllFromClick);
    connect(page->TraActionsPopupMenu(), &QMenu::aboutToShow, this, &TRadioNetworkActions::UpdateTransmitterMenu);
    connect(page->RegisterItem(), &QAction::triggered, this, &TRadioNetworkActions::RegisterTransmitterClick);
    connect(page->DeleteItem(), &QAction::triggered, this, &TRadioNetworkActions::DeleteTransmitterClick);
    connect(page->TestItem(), &QAction::triggered, this, &TRadioNetworkActions::TestTransmitterClick);
    connect(page->RepeaterModeItem(), &QAction::triggered, this, &TRadioNetworkActions::RepeaterModeClick);
    connect(page->KeyFobItem(), &QAction::triggered, this, &TRadioNetworkActions::KeyFobClick);
    connect(page->RefreshItem(), &QAction::triggered, this, &TRadioNetworkActions::LoadRadioTransmitters);
    return page;
}

TRRemoveTraPage* TRadioNetworkActions::NewRemovalPage()
{
    // Each creation replaces the remembered page that TransmitterRemovalWritable asks.
    m_removalPage = new TRRemoveTraPage;
    m_removalPage->BackupReader = [this](SarvoMap::TSarvoMemoryMap& map) { return ReadBackupFromDevice(map); };
    return m_removalPage;
}

TRRvaWorkModePage* TRadioNetworkActions::NewWorkModePage()
{
    auto* page = new TRRvaWorkModePage;
    page->DemoConfigurationSource = m_host.DemoConfiguration;
    page->ConnectedDeviceSource = [this]() -> std::optional<TDeviceDescriptor> {
        // No descriptor while disconnected, so the page treats it as no receiver.
        if (!Connected())
            return std::nullopt;
        return m_host.Link->Descriptor();
    };
    page->SectionBuilder = m_host.BuildSettingsTree;
    page->Refusal = [this](const QString& text) { TMessageBoxes::Warning(m_host.Window, text); };
    return page;
}

TRRvaActionsPage* TRadioNetworkActions::ReceiversPage() const
{
    // Pages are found by name on each call rather than kept from their factories.
    return qobject_cast<TRRvaActionsPage*>(m_host.Pages->Find(QStringLiteral("RRvaActionsTS")));
}

TRTraActionsPage* TRadioNetworkActions::TransmittersPage() const
{
    return qobject_cast<TRTraActionsPage*>(m_host.Pages->Find(QStringLiteral("RTraActionsTS")));
}

void TRadioNetworkActions::RefreshShownPage()
{
    // Only the two list pages reload; any other shown page is left alone.
    const auto* shown = m_host.Pages->Active();
    if (shown && shown->PageName() == QLatin1String("RRvaActionsTS"))
        LoadRadioReceivers();
    else if (shown && shown->PageName() == QLatin1String("RTraActionsTS"))
        LoadRadioTransmitters();
}

// --- the snapshot -----------------------------------------------------------------

bool TRadioNetworkActions::LoadSnapshot()
{
    // Cleared first, so a failed read or a disconnected panel never leaves an earlier network in
    // place; disconnected still returns true with the cleared network.
    m_network.Clear();
    if (!Connected())
        return true;
    TSarvoDevice& device = m_host.Link->Device();
    bool read = false;
    {
        TBusy busy(*this);
        TDeviceConnection::TExchange exchange(*m_host.Link);
        // The exchange and the busy state cover only the read and end before any message box
        // opens.
        read = device.ReadAllTables();
    }
    if (!read) {
        // Tables of an earlier reading must not pass for the panel's network.
        TMessageBoxes::Plain(m_host.Window, Msg(kTablesNotRead));
        return false;
    }
    const TRadioLoadResult loaded =
        m_network.Load([&device](int32_t id) -> const TSarvoTable* { return device.FindTable(id); });
    if (!loaded.Ok) {
        // The loader's error text follows the general message on its own line.
        TMessageBoxes::Warning(m_host.Window, Msg(kTablesNotRead) + QLatin1Char('\n') + QString::fromStdString(loaded.Error));
        return false;
    }
    return true;
}

QString TRadioNetworkActions::ReceiverCaption(int receiverIndex) const
{
    // Slot 0 of a receiver holds its own number.
    return ReceiverText(m_network.Slot(receiverIndex, 0).Number, receiverIndex);
}

QString TRadioNetworkActions::ReceiverText(int number, int receiverIndex) const
{
    QString text = Msg(kReceiverCaption, number);
    // A receiver with the second flag gets the suffix in brackets after its caption.
    if (m_network.SecondFlag(receiverIndex))
        text += QStringLiteral(" (") + Msg(kSecondFlagSuffix) + QLatin1Char(')');
    return text;
}

QString TRadioNetworkActions::OwnerText(int receiverIndex, int owner) const
{
    // Owner numbers above kReceivers are repeaters, shown with their number; other owners are
    // receivers, whose index is looked up and falls back to receiverIndex.
    if (owner > TRadioNetwork::kReceivers)
        return Msg(kRepeaterOwner) + QLatin1Char(' ') + QString::number(owner);
    return ReceiverText(owner, m_network.FindReceiver(owner).value_or(receiverIndex));
}

void TRadioNetworkActions::LoadRadioReceivers()
{
    TRRvaActionsPage* page = ReceiversPage();
    // The result is not needed here: rows are reset to the unregistered defaults and then filled
    // from whatever the snapshot holds.
    LoadSnapshot();
    for (int number = 1; number <= TRRvaActionsPage::kRows; ++number) {
        page->SetRow(number, Msg(kReceiverCaption, number), Msg(kNotRegistered));
        // Settings columns are cleared on every load; only the settings dialog fills them.
        page->SetSettings(number, QString(), QString());
    }
    FillReceiverRows(*page);
}

void TRadioNetworkActions::FillReceiverRows(TRRvaActionsPage& page)
{
    // Unregistered receivers keep the defaults set by LoadRadioReceivers.
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r) {
        if (!m_network.Registered(r))
            continue;
        const int number = m_network.Slot(r, 0).Number;
        // Numbers outside 1-4 have no row and are skipped.
        if (number >= 1 && number <= TRRvaActionsPage::kRows)
            page.SetRow(number, ReceiverCaption(r), Msg(kRegistered));
    }
}

void TRadioNetworkActions::LoadRadioTransmitters()
{
    TRTraActionsPage* page = TransmittersPage();
    LoadSnapshot();
    // Type and owner columns are emptied first, so devices gone since the last load disappear.
    page->ClearRows();
    FillTransmitterRows(*page);
}

void TRadioNetworkActions::FillTransmitterRows(TRTraActionsPage& page)
{
    // Slot 0 is the receiver itself, so devices start at slot 1; numbers outside the device range
    // are skipped.
    for (int r = 0; r < TRadioNetwork::kReceivers; ++r)
        for (int s = 1; s < TRadioNetwork::kSlots; ++s) {
            const TSlot& slot = m_network.Slot(r, s);
            if (slot.Number < TRadioNetwork::kFirstDeviceNumber || slot.Number > TRadioNetwork::kLastDeviceNumber)
                continue;
            const int type = m_network.Transmitter(slot.Number).Type;
            const int name = RadioTypeNameMessage(type);
            // A type without a name leaves the type column empty.
            page.SetRow(slot.Number, name != 0 ? Msg(name) : QString(), OwnerText(r, slot.Owner));
        }
    QList<QPair<QString, int>> receivers;
    // The sub-menu is rebuilt from the registered receivers on each load; each sub-item carries
    // the receiver's number for DeleteAllFromRequested.
    for (const TRegisteredReceiver& receiver : RegisteredReceivers(m_network))
        receivers.append({ReceiverCaption(receiver.Index), receiver.Number});
    page.SetDeleteAllFrom(receivers);
}

// --- menus ------------------------------------------------------------------------

void TRadioNetworkActions::UpdateReceiverMenu()
{
    TRRvaActionsPage* page = ReceiversPage();
    // A busy host counts as disconnected, so no item can start a second exchange.
    const bool connected = Connected() && !(m_host.Busy && m_host.Busy());
    const TReceiverMenu menu = ReceiverMenuAvailability(m_network, Selection(page->SelectedNumber()), connected);
    page->RegisterItem()->setEnabled(menu.Register);
    page->SettingsItem()->setEnabled(menu.Settings);
    page->DeleteItem()->setEnabled(menu.Delete);
    page->DeleteAllItem()->setEnabled(menu.DeleteAll);
    page->RefreshItem()->setEnabled(menu.Refresh);
}

void TRadioNetworkActions::UpdateTransmitterMenu()
{
    TRTraActionsPage* page = TransmittersPage();
    const bool connected = Connected() && !(m_host.Busy && m_host.Busy());
    const TTransmitterMenu menu =
        TransmitterMenuAvailability(m_network, Selection(page->SelectedNumber()), connected);
    page->RegisterItem()->setEnabled(menu.Register);
    page->DeleteItem()->setEnabled(menu.Delete);
    // The sub-menu is enabled through its menu action, which stands for it in the parent menu.
    page->DeleteAllFromMenu()->menuAction()->setEnabled(menu.DeleteAllFrom);
    page->TestItem()->setEnabled(menu.Test);
    page->RepeaterModeItem()->setEnabled(menu.RepeaterMode);
    page->KeyFobItem()->setEnabled(menu.KeyFobAsKey);
    page->RefreshItem()->setEnabled(menu.Refresh);
}

// --- operations -------------------------------------------------------------------

TRadioPollResult TRadioNetworkActions::Wait(int tag, int maxTicks, const QString& text, uint16_t parameter)
{
    // The form is reused, so every input and result field is reset before it runs; the result is
    // copied out afterwards.
    TWaitFrm& wait = *WaitForm();
    wait.Device = m_poller.get();
    wait.Tag = tag;
    wait.MaxTicks = maxTicks;
    wait.Parameter = parameter;
    wait.SecondParameter = 0;
    wait.Finished = false;
    wait.Status = 0;
    wait.SecondByte = 0;
    wait.Result16 = 0;
    wait.MsgText->setText(text);
    RunWait(wait);
    TRadioPollResult result;
    result.Finished = wait.Finished;
    result.Status = wait.Status;
    result.SecondByte = wait.SecondByte;
    result.Result16 = wait.Result16;
    return result;
}

void TRadioNetworkActions::Tell(const TRadioOutcomeMessage& message)
{
    const QString text = QString::fromStdString(ComposeRadioMessage(message.Parts));
    // The outcome decides the box kind; the text is composed from its parts.
    switch (message.Box) {
    case TRadioBoxKind::Information: TMessageBoxes::Information(m_host.Window, text); break;
    case TRadioBoxKind::Warning: TMessageBoxes::Warning(m_host.Window, text); break;
    case TRadioBoxKind::Plain: TMessageBoxes::Plain(m_host.Window, text); break;
    }
}

void TRadioNetworkActions::RunOperation(const TRadioOperationRequest& request,
                                        void (TRadioNetworkActions::*reload)())
{
    // Nothing is sent or shown while disconnected.
    if (!Connected())
        return;
    TRadioOutcome outcome;
    {
        TBusy busy(*this);
        {
            // The exchange closes before the wait, as the poller opens its own for each poll.
            TDeviceConnection::TExchange exchange(*m_host.Link);
            outcome.Started = StartRadioOperation(m_host.Link->Device(), request);
        }
        if (outcome.Started) {
            // The terms supply the operation's poll tag and tick limit; the poll parameter and the
            // wait text's operand come from the request.
            const TRadioOperationTerms& terms = RadioOperationTerms(request.Operation);
            const QString text = QString::fromStdString(
                ComposeRadioMessage({RadioWaitMessage(request.Operation, RadioMessageOperand(request))}));
            const TRadioPollResult polled = Wait(terms.Tag, terms.MaxTicks, text, RadioPollParameter(request));
            outcome.Finished = polled.Finished;
            outcome.Status = polled.Status;
            outcome.SecondByte = polled.SecondByte;
        }
    }
    // Built outside the busy span, so the host is usable again when the message box shows.
    const TRadioOutcomeMessage message = RadioOutcomeMessage(request.Operation, outcome, RadioMessageOperand(request));
    Tell(message);
    // Only a success reloads, and then only the list given by reload.
    if (message.Success)
        (this->*reload)();
}

void TRadioNetworkActions::RunPlanned(const TPlannedRadioRequest& planned, void (TRadioNetworkActions::*reload)())
{
    // Without a request the planner refused; its error text stands in when it gives no refusal
    // parts.
    if (!planned.Request) {
        // Refused before anything is sent; the refusal says why.
        const QString why = planned.Refusal.empty() ? QString::fromStdString(planned.Error)
                                                    : QString::fromStdString(ComposeRadioMessage(planned.Refusal));
        TMessageBoxes::Warning(m_host.Window, why);
        return;
    }
    // A planned request runs like any other operation, including the connection check.
    RunOperation(*planned.Request, reload);
}

void TRadioNetworkActions::RegisterReceiverClick()
{
    const int number = ReceiversPage()->SelectedNumber();
    // Every per-row action needs a selected row and a connection before anything is planned.
    if (number == 0 || !Connected())
        return;
    // The planner checks the snapshot and may refuse without sending anything.
    RunPlanned(ReceiverRegistrationRequest(m_network, number), &TRadioNetworkActions::LoadRadioReceivers);
}

void TRadioNetworkActions::DeleteReceiverClick()
{
    const int number = ReceiversPage()->SelectedNumber();
    if (number == 0 || !Connected())
        return;
    RunPlanned(ReceiverDeletionRequest(m_network, number), &TRadioNetworkActions::LoadRadioReceivers);
}

void TRadioNetworkActions::DeleteAllReceiversClick()
{
    // Needs no selection; RunOperation itself checks the connection.
    TRadioOperationRequest request;
    request.Operation = TRadioOperation::DeleteAllReceivers;
    RunOperation(request, &TRadioNetworkActions::LoadRadioReceivers);
}

void TRadioNetworkActions::RegisterTransmitterClick()
{
    const int number = TransmittersPage()->SelectedNumber();
    if (number == 0 || !Connected())
        return;
    // Each registered receiver is offered with its repeaters; a receiver without any gets an empty
    // list.
    const std::map<int, std::vector<int>> repeaters = RepeatersByReceiver(m_network);
    std::vector<TTraRegFrm::TReceiverChoice> choices;
    for (const TRegisteredReceiver& receiver : RegisteredReceivers(m_network)) {
        const auto found = repeaters.find(receiver.Number);
        choices.push_back({receiver.Number, receiver.SecondFlag,
                           found != repeaters.end() ? found->second : std::vector<int>{}});
    }
    TraRegForm()->SetReceivers(std::move(choices));
    // Cancelling the dialog sends nothing.
    if (RunDialog(*TraRegForm()) != QDialog::Accepted)
        return;
    // The receiver and repeater come from the dialog, the device number from the selected row.
    RunPlanned(TransmitterRegistrationRequest(m_network, TraRegForm()->ChosenReceiver(), TraRegForm()->ChosenRepeater(), number),
               &TRadioNetworkActions::LoadRadioTransmitters);
}

void TRadioNetworkActions::DeleteTransmitterClick()
{
    const int number = TransmittersPage()->SelectedNumber();
    if (number == 0 || !Connected())
        return;
    RunPlanned(TransmitterDeletionRequest(m_network, number), &TRadioNetworkActions::LoadRadioTransmitters);
}

void TRadioNetworkActions::DeleteAllFromClick(int receiver)
{
    if (!Connected())
        return;
    // The receiver number comes from the chosen sub-item, not from a selected row.
    RunPlanned(DeleteAllTransmittersRequest(m_network, receiver), &TRadioNetworkActions::LoadRadioTransmitters);
}

void TRadioNetworkActions::TestTransmitterClick()
{
    const int number = TransmittersPage()->SelectedNumber();
    if (number == 0 || !Connected())
        return;
    // A successful test reloads the device list like the other device operations.
    RunPlanned(TransmitterTestRequest(m_network, number), &TRadioNetworkActions::LoadRadioTransmitters);
}

void TRadioNetworkActions::KeyFobClick()
{
    TRadioOperationRequest request;
    // Like deleting all receivers, registering a key fob needs no selection.
    request.Operation = TRadioOperation::RegisterKeyFob;
    RunOperation(request, &TRadioNetworkActions::LoadRadioTransmitters);
}

bool TRadioNetworkActions::Started(const std::function<bool(TSarvoDevice&)>& command)
{
    // Callers hold TBusy around it; it opens only the exchange for the one command.
    if (!Connected())
        return false;
    TDeviceConnection::TExchange exchange(*m_host.Link);
    // A start the panel declines still counts as sent: the polls tell what happened.
    return command(m_host.Link->Device());
}

// --- receiver settings ------------------------------------------------------------

bool TRadioNetworkActions::ReadReceiverSettings(int number, int& controlCode, int& letter)
{
    // Two command-and-poll rounds with value 0: the parameter poll's Result16 becomes the control
    // code, then the letter poll's becomes the letter.
    const auto receiver = static_cast<uint16_t>(number);
    if (!Started([receiver](TSarvoDevice& d) { return d.ReceiverParameter(receiver, 0); }))
        return false;
    const TRadioPollResult time =
        Wait(RadioTag::kReceiverParameter, kSettingsTicks, Msg(kReadSettings, number), receiver);
    if (!time.Finished)
        return false;
    controlCode = time.Result16;
    if (!Started([receiver](TSarvoDevice& d) { return d.ReceiverLetter(receiver, 0); }))
        return false;
    const TRadioPollResult read = Wait(RadioTag::kReceiverLetter, kSettingsTicks, Msg(kReadSettings, number), receiver);
    // The letter is set even when the poll did not finish; the return value tells.
    letter = read.Result16;
    return read.Finished;
}

bool TRadioNetworkActions::WriteReceiverSettings(int number, int controlTime, int letter)
{
    const auto receiver = static_cast<uint16_t>(number);
    const QString text = Msg(kWriteSettings, number);
    // Both values are narrowed to one byte for the commands.
    if (!Started([&](TSarvoDevice& d) { return d.ReceiverParameter(receiver, static_cast<uint8_t>(controlTime)); }))
        return false;
    if (!Wait(RadioTag::kReceiverParameter, kSettingsTicks, text, receiver).Finished)
        return false;
    if (!Wait(RadioTag::kReceiverLetter, kSettingsTicks, text, receiver).Finished)
        return false;
    if (!Started([&](TSarvoDevice& d) { return d.ReceiverLetter(receiver, static_cast<uint8_t>(letter)); }))
        return false;
    // Written is what the receiver reports back, not what was sent.
    const TRadioPollResult written = Wait(RadioTag::kReceiverLetter, kSettingsTicks, text, receiver);
    return written.Finished && written.Result16 == letter;
}

void TRadioNetworkActions::ReceiverSettingsClick()
{
    TRRvaActionsPage* page = ReceiversPage();
    const int number = page->SelectedNumber();
    if (number == 0 || !Connected())
        return;
    int controlCode = 0;
    int letter = 0;
    bool read = false;
    {
        // Busy covers only the device reads; the dialog runs with the host free.
        TBusy busy(*this);
        read = ReadReceiverSettings(number, controlCode, letter);
    }
    if (!read) {
        // A failed read stops here, so the dialog never opens with values that were not read.
        TMessageBoxes::Warning(m_host.Window, Msg(kSettingsNotRead, number));
        return;
    }
    RvaSetsForm()->Preset(controlCode, letter);
    // The row shows the read settings as the dialog presets them, even if the dialog is then
    // cancelled.
    page->SetSettings(number, RvaSetsForm()->ChCtrlTime()->currentText(), RvaSetsForm()->FreqLit()->currentText());
    if (RunDialog(*RvaSetsForm()) != QDialog::Accepted)
        return;
    bool written = false;
    {
        TBusy busy(*this);
        // The values come from the dialog after it was accepted.
        written = WriteReceiverSettings(number, RvaSetsForm()->ControlTimeValue(), RvaSetsForm()->Letter());
    }
    if (!written) {
        TMessageBoxes::Warning(m_host.Window, Msg(kSettingsNotWritten, number));
        return;
    }
    // After a confirmed write the row shows what was chosen.
    page->SetSettings(number, RvaSetsForm()->ChCtrlTime()->currentText(), RvaSetsForm()->FreqLit()->currentText());
    TMessageBoxes::Information(m_host.Window, Msg(kSettingsWritten, number));
}

// --- repeater mode ----------------------------------------------------------------

bool TRadioNetworkActions::SwitchRepeaterMode(int owner, int number, int value, int waitMessage,
                                              uint8_t expectedStatus)
{
    // Started only sends; the busy state is the caller's.
    if (!Started([&](TSarvoDevice& d) {
            return d.SetRepeaterMode(static_cast<uint16_t>(owner), static_cast<uint16_t>(number),
                                     static_cast<uint8_t>(value));
        }))
        return false;
    // The repeater polls use parameter 0, not the device number.
    const TRadioPollResult switched = Wait(RadioTag::kRepeaterMode, kRepeaterTicks, Msg(waitMessage), 0);
    // Success needs the reported status to match: 0 after switching off, 1 after switching on.
    return switched.Finished && switched.Status == expectedStatus;
}

void TRadioNetworkActions::RepeaterModeClick()
{
    // The selected device's slot gives the owner and number the repeater commands address.
    const std::optional<TSlotRef> ref = m_network.FindSlot(TransmittersPage()->SelectedNumber());
    if (!ref || !Connected())
        return;
    const TSlot& slot = m_network.Slot(ref->Receiver, ref->Slot);
    const int owner = slot.Owner;
    const int number = slot.Number;
    // Left at its default when the query cannot be started.
    TRadioPollResult mode;
    {
        TBusy busy(*this);
        if (Started([&](TSarvoDevice& d) {
                return d.SetRepeaterMode(static_cast<uint16_t>(owner), static_cast<uint16_t>(number),
                                         kAskRepeaterMode);
            }))
            mode = Wait(RadioTag::kRepeaterMode, kRepeaterTicks, Msg(kRepeaterCheck), 0);
    }
    if (!mode.Finished) {
        TMessageBoxes::Warning(m_host.Window, Msg(kRepeaterFailed));
        return;
    }
    // Status 1 means on; any other finished status is taken as off.
    const bool on = mode.Status == 1;
    // Declining the question leaves the mode unchanged.
    if (!TMessageBoxes::Question(m_host.Window, Msg(on ? kRepeaterIsOn : kRepeaterIsOff)))
        return;
    bool switched = false;
    {
        TBusy busy(*this);
        // Switches to the opposite of the mode just read.
        switched = on ? SwitchRepeaterMode(owner, number, 0, kRepeaterOff, 0)
                      : SwitchRepeaterMode(owner, number, 1, kRepeaterOn, 1);
    }
    if (switched)
        TMessageBoxes::Information(m_host.Window, Msg(on ? kRepeaterSwitchedOff : kRepeaterSwitchedOn));
    else
        TMessageBoxes::Warning(m_host.Window, Msg(on ? kRepeaterNotOff : kRepeaterNotOn));
}

// --- receiver pages of the settings area --------------------------------------------

bool TRadioNetworkActions::ReadBackupFromDevice(SarvoMap::TSarvoMemoryMap& map)
{
    if (!Connected())
        return false;
    bool read = false;
    {
        // The busy state and the exchange cover the whole read and the loading of blocks.
        TBusy busy(*this);
        TDeviceConnection::TExchange exchange(*m_host.Link);
        TSarvoDevice& device = m_host.Link->Device();
        // The page reads quietly: no gauge runs for the few backup ranges.
        const TProgressGauge gauge = device.ProgressGauge();
        device.ClearProgressGauge();
        SarvoMap::TSarvoMemoryMapImage& image = map.BuildImage();
        read = image.ReadBackupFromDevice(device);
        // Restored whether or not the read worked.
        device.SetProgressGauge(gauge);
        // Only backup blocks lying wholly inside the image are loaded: a block at address 0x100 of
        // size 8 needs at least 0x108 bytes.
        if (read)
            for (const auto& block : map.Blocks())
                if ((block->Access() & SarvoMap::kAccessBackup) != 0
                    && static_cast<size_t>(block->Address()) + static_cast<size_t>(block->Size()) <= image.Data().size())
                {
                    block->Load(image.Data().subspan(static_cast<size_t>(block->Address()),
                                                     static_cast<size_t>(block->Size())));
                    block->Modified = false; // the device's own value, nothing to write
                }
    }
    if (!read)
        TMessageBoxes::Warning(m_host.Window, Msg(32));
    return read;
}

bool TRadioNetworkActions::TransmitterRemovalWritable() const
{
    // Writable only while a removal page exists, its last load read the backup from the device,
    // and the device is still connected.
    return m_removalPage && m_removalPage->BackupFromDevice() && Connected();
}
