#pragma once

#include "radio/RadioNetwork.h"
#include "radio/RadioPolling.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TDeviceConnection;
class TSarvoDevice;
class TConnectionRadioPoller;
class TPageRegistry;
class TRRemoveTraPage;
class TRRvaActionsPage;
class TRRvaWorkModePage;
class TRTraActionsPage;
class TRvaSetsFrm;
class TTraRegFrm;
class TWaitFrm;
struct TPlannedRadioRequest;
struct TRadioOutcomeMessage;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// What the radio-network actions use of the window and the connection.
struct TRadioNetworkHost {
    QWidget* Window = nullptr; // parent of the dialogs and message boxes
    TDeviceConnection* Link = nullptr;
    TPageRegistry* Pages = nullptr;
    // While an exchange runs nothing may start a second one.
    std::function<void(bool)> SetBusy;
    std::function<bool()> Busy;
    // The configuration in memory is the Demo default.
    std::function<bool()> DemoConfiguration;
    // Rebuilds the settings tree from a section of the menu file.
    std::function<void(const QString& section)> BuildSettingsTree;
};

// The radio network of the connected panel: the receivers and transmitters pages with
// their pop-up menus, every operation started from them (the panel performs it over the
// air while the wait dialog polls for the outcome), and the two receiver pages of the
// settings area (removal of transmitters, work mode).
class TRadioNetworkActions : public QObject {
    Q_OBJECT
public:
    TRadioNetworkActions(TRadioNetworkHost host, QObject* parent = nullptr);
    ~TRadioNetworkActions() override;

    // Shows a modal dialog and returns its result; tests answer instead.
    std::function<int(QDialog&)> RunDialog;
    // Shows the wait dialog until the operation ends; tests tick it instead.
    std::function<void(TWaitFrm&)> RunWait;

    const TRadioNetwork& Network() const { return m_network; }
    // The dialogs are made when first needed: most sessions never open the radio area, and
    // the window should not pay for them at start-up.
    TWaitFrm* WaitForm();
    TTraRegFrm* TraRegForm();
    TRvaSetsFrm* RvaSetsForm();
    TRRvaActionsPage* ReceiversPage() const;
    TRTraActionsPage* TransmittersPage() const;

    void LoadRadioReceivers();
    void LoadRadioTransmitters();
    // After a connect or a disconnect: the receivers or transmitters page, if shown,
    // follows the connection.
    void RefreshShownPage();
    // Reads the registration-backup ranges of the connected receiver into `map`.
    bool ReadBackupFromDevice(SarvoMap::TSarvoMemoryMap& map);
    // The removal page shows records read from the connected device, so writing them
    // back clears only what was ticked.
    bool TransmitterRemovalWritable() const;

    // Availability of the pop-up menus for the selected row.
    void UpdateReceiverMenu();
    void UpdateTransmitterMenu();

    // The receivers page's menu.
    void RegisterReceiverClick();
    void ReceiverSettingsClick();
    void DeleteReceiverClick();
    void DeleteAllReceiversClick();
    // The transmitters page's menu.
    void RegisterTransmitterClick();
    void DeleteTransmitterClick();
    void DeleteAllFromClick(int receiver);
    void TestTransmitterClick();
    void RepeaterModeClick();
    void KeyFobClick();

private:
    class TBusy;

    void RegisterPages();
    TRRvaActionsPage* NewReceiversPage();
    TRTraActionsPage* NewTransmittersPage();
    TRRemoveTraPage* NewRemovalPage();
    TRRvaWorkModePage* NewWorkModePage();
    bool Connected() const;
    bool LoadSnapshot();
    void FillReceiverRows(TRRvaActionsPage& page);
    void FillTransmitterRows(TRTraActionsPage& page);
    // "РПУ n", with the second flag's suffix when that receiver carries it.
    QString ReceiverCaption(int receiverIndex) const;
    QString ReceiverText(int number, int receiverIndex) const;
    QString OwnerText(int receiverIndex, int owner) const;
    // Starts the operation, waits for its outcome, tells it and reloads the page after a success.
    void RunOperation(const TRadioOperationRequest& request, void (TRadioNetworkActions::*reload)());
    // The same for a request planned from the snapshot; a refused plan is told at once.
    void RunPlanned(const TPlannedRadioRequest& planned, void (TRadioNetworkActions::*reload)());
    TRadioPollResult Wait(int tag, int maxTicks, const QString& text, uint16_t parameter);
    // A start command of its own (receiver settings, repeater mode): sent and accepted.
    bool Started(const std::function<bool(TSarvoDevice&)>& command);
    bool ReadReceiverSettings(int number, int& controlCode, int& letter);
    bool WriteReceiverSettings(int number, int controlTime, int letter);
    bool SwitchRepeaterMode(int owner, int number, int value, int waitMessage, uint8_t expectedStatus);
    void Tell(const TRadioOutcomeMessage& message);
    void BeginBusy();
    void EndBusy();

    TRadioNetworkHost m_host;
    TRadioNetwork m_network;
    std::unique_ptr<TConnectionRadioPoller> m_poller;
    TWaitFrm* m_wait = nullptr;
    TTraRegFrm* m_traReg = nullptr;
    TRvaSetsFrm* m_rvaSets = nullptr;
    TRRemoveTraPage* m_removalPage = nullptr;
    int m_busyDepth = 0;
};
