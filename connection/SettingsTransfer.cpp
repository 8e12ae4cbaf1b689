/*
 * Connects the window's Read, Write and FactorySettings commands to the configuration session.
 * Every transfer runs between BeginTransfer and EndTransfer. These set the busy flag and disable
 * reading and writing, then enable reading again and writing only when the map is writable.
 * Reading runs only for supported descriptors; a success clears the demo flag and the edited mark.
 * Writing goes one of two ways, chosen by the active page's name: only the registration backup on
 * the removal page, or the whole configuration otherwise.
 */
#include "connection/SettingsTransfer.h"

#include "configmodel/SarvoMemoryMap.h"
#include "connection/ConnectionControl.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsNavigator.h"
#include "editor/SettingsPage.h"
#include "link/SarvoDevice.h"
#include "session/ConfigSession.h"
#include "session/DeviceConnection.h"
#include "messages/Mui.h"
#include "shell/MessageBoxes.h"
#include "ui/ZDevSettingsForm.h"

#include <QApplication>

TSettingsTransfer::TSettingsTransfer(TZDevSettingsForm* form, TConnectionControl* connection)
    : QObject(form), m_form(form), m_connection(connection)
{
    connect(form, &TZDevSettingsForm::CommandTriggered, this, [this](TWindowCommand command) {
        switch (command) {
        case TWindowCommand::Read: MenuReadActionExecute(); break;
        case TWindowCommand::Write: MenuWriteActionExecute(); break;
        case TWindowCommand::FactorySettings: SetFactorySettingsActionExecute(); break;
        // Other commands are left to their own listeners.
        default: break;
        }
    });
}

QString TSettingsTransfer::Msg(int number) const
{
    return QString::fromStdString(Mui::MessageText(number));
}

bool TSettingsTransfer::IsSupported(const TDeviceDescriptor& d)
{
    // For example, code 305 with Major 3 passes and code 305 with Major 2 does not; code 18 passes
    // with any Major.
    return d.DeviceCode == 18 || (d.DeviceCode == 305 && (d.Major == 1 || d.Major == 3 || d.Major == 5));
}

void TSettingsTransfer::BeginTransfer()
{
    m_form->SetGaugeValue(0);
    m_connection->SetBusy(true);
    m_form->SetCommandEnabled(TWindowCommand::Read, false);
    m_form->SetCommandEnabled(TWindowCommand::Write, false);
}

void TSettingsTransfer::EndTransfer()
{
    m_connection->SetBusy(false);
    m_form->SetGaugeValue(0);
    // Reading stays available until the connection ends; writing only while the map is
    // known to hold this device's configuration.
    m_form->SetCommandEnabled(TWindowCommand::Read, true);
    m_form->SetCommandEnabled(TWindowCommand::Write, m_connection->MapWritable());
}

void TSettingsTransfer::SetGaugeFull()
{
    m_form->SetGaugeValue(m_form->GaugeMaximum());
}

bool TSettingsTransfer::ReadFromDevice()
{
    // The session replaces the configuration only once the whole read has succeeded.
    m_lastResult = m_connection->Config().Read(m_connection->Link());
    return m_lastResult.Ok;
}

void TSettingsTransfer::MenuReadActionExecute()
{
    if (m_connection->Busy())
        return;
    BeginTransfer();
    // Reset before the support check, so an unsupported device also reports an unsuccessful read.
    m_lastReadOk = false;
    // An unsupported device gets no message; the transfer simply ends.
    if (IsSupported(m_connection->Device().Descriptor())) {
        m_form->SetStatusText(0, Msg(30));
        m_lastReadOk = ReadFromDevice();
        if (m_lastReadOk) {
            SetGaugeFull();
            m_form->SetStatusText(0, Msg(31));
            if (m_informAfterRead)
                TMessageBoxes::Information(m_form, Msg(31));
            else
                m_connection->Device().Clock().Sleep(500);
            // A successful read replaces any demo configuration and leaves no page marked edited.
            m_connection->SetDemoConfiguration(false);
            m_form->SetPageEdited(false);
        } else {
            m_form->SetStatusText(0, Msg(32));
            TMessageBoxes::Error(m_form, Msg(32));
        }
    }
    EndTransfer();
    // Reloads after EndTransfer on success and failure alike, so the page shows whatever the map
    // now holds.
    if (m_form->SettingSelected())
        m_form->Navigator()->ReloadCurrentPage();
}

void TSettingsTransfer::MenuWriteActionExecute()
{
    if (m_connection->Busy())
        return;
    BeginTransfer();
    const TSettingsPage* page = m_form->Pages()->Active();
    // The page name alone decides which write runs.
    if (page && page->PageName() == QLatin1String("RRemoveTraTS"))
        WriteTransmitterRemoval();
    else
        WriteConfiguration();
    EndTransfer();
}

void TSettingsTransfer::WriteTransmitterRemoval()
{
    // Runs before any check, so it happens even when the write is then refused.
    m_form->Navigator()->SaveSettingsButtonClick();
    // With no callback set, the check is skipped.
    if (TransmitterRemovalWritable && !TransmitterRemovalWritable()) {
        m_form->SetStatusText(0, Msg(29));
        TMessageBoxes::Error(m_form, tr("Удаление РПД не записано: записи регистрации не считаны из подключенного "
                                        "прибора. Откройте страницу снова, когда прибор подключен."));
        return;
    }
    SarvoMap::TSarvoMemoryMap* map = m_connection->CurrentMap();
    TSarvoDevice& device = m_connection->Device();
    // Held for the rest of the function, so it spans the backup write.
    TDeviceConnection::TExchange exchange(m_connection->Link());
    // Only the registration backup goes to the device: the rest of the configuration
    // shown elsewhere may not have been read from this panel.
    const bool ok = map && device.IsConnected() && map->BuildImage().WriteBackupToDevice(device);
    if (!ok) {
        m_form->SetStatusText(0, Msg(29));
        return;
    }
    SetGaugeFull();
    m_form->SetStatusText(0, Msg(360));
    TMessageBoxes::Information(m_form, Msg(360));
    if (ReloadTransmitterRemovalPage)
        ReloadTransmitterRemovalPage();
}

void TSettingsTransfer::WriteConfiguration()
{
    m_form->Navigator()->SaveSettingsButtonClick();
    // An unsupported link returns quietly and leaves the status text as it was.
    if (!m_connection->Link().SettingsSupported())
        return;
    TConfigSession& config = m_connection->Config();
    if (!config.CanWrite(m_connection->Link())) {
        // Writing a layout the panel does not have would scatter settings over its memory.
        m_form->SetStatusText(0, Msg(29));
        TMessageBoxes::Error(m_form, tr("Настройки не записаны: конфигурация в памяти программы не считана из "
                                        "этого прибора или не подходит ему. Считайте настройки из прибора или "
                                        "откройте файл его версии."));
        return;
    }
    m_form->SetStatusText(0, Msg(27));
    const TSessionResult result = config.Write(m_connection->Link());
    // A failed write sets only the status text; no box is shown here.
    if (!result) {
        m_form->SetStatusText(0, Msg(29));
        return;
    }
    SetGaugeFull();
    m_form->SetStatusText(0, Msg(28));
    TMessageBoxes::Information(m_form, Msg(28));
}

void TSettingsTransfer::SetFactorySettingsActionExecute()
{
    // The session marks what changed, so closing offers the factory values for writing or saving.
    if (!m_connection->Config().Factory())
        return;
    m_form->Navigator()->ReloadCurrentPage();
    TMessageBoxes::Information(m_form, Msg(363));
}
