/*
 * Gives the backup wizard page access to the connection controller and the main form: Attach
 * registers a factory that builds the page when it is first opened and hands it a THost of
 * callbacks. The factory and the callbacks capture the controller or the form by reference, so
 * both must outlive the page.
 */
#include "connection/BackupWizardHost.h"

#include "connection/ConnectionControl.h"
#include "editor/PageRegistry.h"
#include "editor/pages/RBackupWizardPage.h"
#include "link/SarvoDevice.h"
#include "session/DeviceConnection.h"
#include "ui/ZDevSettingsForm.h"

#include <QCoreApplication>
#include <QDir>

void TBackupWizardHost::Attach(TConnectionControl& control, TZDevSettingsForm& form)
{
    // The wizard page is made when its area is first opened, and gets its host then: building
    // all its steps up front would slow every start of the program.
    form.Pages()->RegisterFactory(QStringLiteral("RBackupWizardTS"), [&control, &form](TPageContext& context) {
        auto* wizard = new TRBackupWizardPage(context);
        wizard->SetHost(Host(control, form));
        return wizard;
    });
}

TRBackupWizardPage::THost TBackupWizardHost::Host(TConnectionControl& control, TZDevSettingsForm& form)
{
    TRBackupWizardPage::THost host;
    host.Connection = [&control]() { return &control.Link(); };
    host.DataFolder = [&control]() { return control.DataFolder(); };
    host.BackupFolder = [&form]() { return BackupFolder(form); };
    host.Status = [&form](int panel, const QString& text) { form.SetStatusText(panel, text); };
    host.Busy = [&control](bool busy) { control.SetBusy(busy); };
    host.PumpMessages = [&control]() {
        if (control.PumpMessages)
            QCoreApplication::processEvents();
    };
    host.ResetGauge = [&form]() { form.SetGaugeValue(0); };
    // The clock pointer is taken once, when the page is built, from the link's device at that
    // moment.
    host.Clock = &control.Link().Device().Clock();
    return host;
}

QString TBackupWizardHost::BackupFolder(TZDevSettingsForm& form)
{
    QString folder = form.ProgramSettings().BackupFolder;
    if (folder.isEmpty())
        folder = QStringLiteral("reg");
    // An empty setting falls back to "reg"; a relative folder is joined to the program folder by
    // plain concatenation.
    return QDir::isRelativePath(folder) ? form.ProgramFolder() + folder : folder;
}
