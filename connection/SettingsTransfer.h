#pragma once

#include "session/SessionResult.h"

#include <QObject>
#include <functional>

class TConnectionControl;
class TZDevSettingsForm;
struct TDeviceDescriptor;

// Moves the configuration being edited between the program and the connected device
// ("Считать из прибора", "Записать в прибор"), resets it to factory values, and keeps
// the gauge, cursor, status bar and actions in step with the transfer.
class TSettingsTransfer : public QObject {
    Q_OBJECT
public:
    TSettingsTransfer(TZDevSettingsForm* form, TConnectionControl* connection);

    void MenuReadActionExecute();
    void MenuWriteActionExecute();
    void SetFactorySettingsActionExecute();

    // Reading and the ordinary write act on receivers (18) and on panels (305) of
    // systems 1, 3 and 5 only.
    static bool IsSupported(const TDeviceDescriptor& descriptor);
    // Whether the last read action brought the device's configuration into the map.
    bool LastReadSucceeded() const { return m_lastReadOk; }
    // Whether a successful read says so in a box; the read that follows a connect
    // reports only in the status bar.
    void SetInformAfterRead(bool inform) { m_informAfterRead = inform; }

    // Re-reads the transmitter-removal page from the device after its backup ranges
    // were written (the radio-network work supplies it).
    std::function<void()> ReloadTransmitterRemovalPage;
    // Whether the removal page shows the records of the connected device: writing any
    // other copy would replace the device's registrations.
    std::function<bool()> TransmitterRemovalWritable;

private:
    void BeginTransfer();
    void EndTransfer();
    bool ReadFromDevice();
    void WriteTransmitterRemoval();
    void WriteConfiguration();
    void SetGaugeFull();
    QString Msg(int number) const;

    TZDevSettingsForm* m_form;
    TConnectionControl* m_connection;
    bool m_lastReadOk = false;
    bool m_informAfterRead = true;
    TSessionResult m_lastResult;
};
