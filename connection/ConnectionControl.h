#pragma once

#include "link/DeviceDescriptor.h"
#include "ui/WindowCommand.h"
#include "ui/WindowController.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;
class TPort;
class TSarvoDevice;
class TClock;
class TDeviceConnection;
class TConfigSession;
struct TSessionResult;
class TZDevSettingsForm;
class TRChangeSoftPage;
class TSettingsTransfer;
class TConfigurationFileActions;
class TEventLogActions;
class TFirmwareActions;
class TRadioNetworkActions;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// The main window's connection logic: Demo and Online, connect and disconnect by
// work area, identification and the map and settings tree that follow from it,
// device removal, and the questions asked on closing. The device and the configuration
// themselves live in the sessions it owns (TDeviceConnection, TConfigSession), the same
// ones the command-line tool uses; this class asks the questions and shows the outcomes.
class TConnectionControl : public QObject, public IWindowController {
    Q_OBJECT
public:
    using TPortFactory = std::function<std::unique_ptr<TPort>()>;

    TConnectionControl(TZDevSettingsForm* form, TPortFactory portFactory, TClock* clock = nullptr);
    ~TConnectionControl() override;

    void MenuConnectActionExecute();
    void MenuDisconnectActionExecute();
    void MenuDemoActionExecute();
    void MenuOnlineActionExecute();
    void DemoTimerTimer();
    void OnlineTimerTimer();
    void AfterConnect(bool read);
    // Device removal reported by the transport; warns once when connected.
    void DeviceRemoved();
    // Unsaved edits are offered to the device (304) or to a file (305) before anything
    // replaces them. False when the installer wanted them kept and the write or the save
    // did not happen: whatever was about to replace them must not go ahead.
    bool OfferUnsavedChanges();
    // The closing questions after message 258 was answered Yes, then the device is let go
    // and the maps freed; false keeps the window open.
    bool FinishClosing() override;
    void WindowDestroyed() override;
    // Entering the settings area: Demo timer, or the "Wait" tree and the Online timer.
    void EnterDeviceSettings();
    // Opens a configuration named on the command line; false when it cannot be loaded.
    bool OpenCommandLineFile(const QString& path);

    TPort* Port() const;
    TSarvoDevice& Device() const;
    TDeviceConnection& Link() const { return *m_link; }
    TConfigSession& Config() const { return *m_config; }
    SarvoMap::TSarvoMemoryMap* CurrentMap() const override;
    bool DeviceConnected() const override;
    bool ExchangeRunning() const override { return m_busy; }
    bool ConfigurationOpen() const;
    QString DeviceType() const { return m_deviceType; }
    // While an exchange runs nothing may start a second one: actions and categories
    // are disabled and the cursor shows the hourglass.
    void SetBusy(bool busy);
    // Lists the firmware files at hand on entering a firmware area ("ShowAllSoft").
    void ListAllFirmware();
    bool Busy() const { return m_busy; }
    // Replaces the current map (a file or a Demo configuration).
    void SetConfiguration(std::unique_ptr<SarvoMap::TSarvoMemoryMap> map, bool fromFile, const QString& path = {});
    // Whether the map may go to the connected device: it was read from it, or it is a
    // configuration the user kept that fits it. A failed read withdraws it until a read
    // succeeds; so does every disconnect.
    bool MapWritable() const;
    // The map's descriptor and the connected device's are compatible.
    bool FitsConnectedDevice(const SarvoMap::TSarvoMemoryMap& map) const;
    // Empties the connected panel's event log (the special-settings page's button).
    bool ClearEventLog() override;
    // Rebuilds the settings tree for the current map's device type.
    void RebuildForCurrentMap();
    QString DataFolder() const;
    // The page of both firmware areas and the folder its files come from.
    TRChangeSoftPage* FirmwarePage() const;
    QString FirmwareFolder() const;

    // The settings transfer and the file actions of the settings area.
    TSettingsTransfer* Transfer() const { return m_transfer; }
    TConfigurationFileActions* FileActions() const { return m_fileActions; }
    // Reading, files, list and exports of the event-log area.
    TEventLogActions* EventLogArea() const { return m_eventLog; }
    // Opening and writing firmware files in both firmware areas.
    TFirmwareActions* Firmware() const { return m_firmware; }
    // The radio-network pages and their operations.
    TRadioNetworkActions* RadioNetwork() const { return m_radio; }

    // The configuration is the Demo default, not one the user read or opened.
    bool DemoConfiguration() const { return m_demoConfiguration; }
    void SetDemoConfiguration(bool demo) { m_demoConfiguration = demo; }

    // Let pending events run between packets (disabled in tests).
    bool PumpMessages = true;

signals:
    void ConnectionChanged(bool connected);

private:
    void CommandTriggered(TWindowCommand command);
    // The port found no device or several: the boxes and the way back to Demo.
    bool PortFailed(const TSessionResult& result);
    void ShowConnected(bool connected);
    void ShowConnectAction();
    void ListFirmwareFor(const QStringList& patterns);
    void ShowModule(uint8_t subMode);
    void DisableTransfers();
    void ReportStatus(int panel, const QString& text);
    void ConnectSettings();
    void ConnectRadioNetwork();
    void CreateRadioNetwork();
    void ConnectFirmware();
    void ConnectModule();
    void StartDemoTimer(int ms);
    void BuildTreeFor(const TDeviceDescriptor& descriptor);
    bool PickMapFor(const TDeviceDescriptor& descriptor);
    QString DeviceLine(const TDeviceDescriptor& descriptor) const;

    TZDevSettingsForm* m_form;
    std::unique_ptr<TClock> m_ownClock;
    std::unique_ptr<TDeviceConnection> m_link;
    std::unique_ptr<TConfigSession> m_config;
    QTimer* m_eventPoll = nullptr;
    // After entering the settings area: the Demo configuration, or the Online connect.
    QTimer* m_demoTimer = nullptr;
    QTimer* m_onlineTimer = nullptr;
    TSettingsTransfer* m_transfer = nullptr;
    TConfigurationFileActions* m_fileActions = nullptr;
    TEventLogActions* m_eventLog = nullptr;
    TFirmwareActions* m_firmware = nullptr;
    TRadioNetworkActions* m_radio = nullptr;
    bool m_busy = false;
    bool m_windowDestroyed = false; // the window's destructor has run: never call it again
    QList<TWindowCommand> m_disabledWhileBusy;
    bool m_demoConfiguration = false;
    QString m_deviceType;
};
