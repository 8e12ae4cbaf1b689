/*
 * Handles the window's side of the copies taken before a panel's firmware write. Save marks the
 * connection busy and passes the data folder, the backup folder and today's date to
 * TFirmwareSafetyCopy::Save. If saving fails, it lets the user choose whether to write without the
 * copies. OfferRestore reads the same TFirmwareSafetyCopies that Save filled, so the caller keeps
 * it between the two calls. It names the saved files and writes them back only if the user agrees.
 */
#include "connection/FirmwareSafetyActions.h"

#include "configmodel/BackupFileName.h"
#include "connection/BackupWizardHost.h"
#include "connection/ConnectionControl.h"
#include "shell/MessageBoxes.h"
#include "ui/ZDevSettingsForm.h"

#include <QDir>
#include <QObject>

namespace {
// Native separators are used because these paths are shown to the user.
QString Native(const std::filesystem::path& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path.string()));
}
} // namespace

bool TFirmwareSafetyActions::Save(TConnectionControl& control, TZDevSettingsForm& form, TFirmwareSafetyCopies& copies)
{
    control.SetBusy(true);
    form.SetStatusText(0, QObject::tr("Сохранение настроек и регистраций прибора перед обновлением ПО..."));
    const TSessionResult saved =
        TFirmwareSafetyCopy::Save(control.Link(), control.DataFolder().toStdString(),
                                  TBackupWizardHost::BackupFolder(form).toStdString(), SarvoMap::TCalendarDate::Now(),
                                  copies);
    form.SetStatusText(0, QString());
    control.SetBusy(false);
    // On failure, the result is the user's answer to going on without copies.
    if (saved.Ok)
        return true;
    return TMessageBoxes::WarningQuestion(
        &form, QObject::tr("Не удалось сохранить настройки и регистрации прибора перед обновлением ПО.") +
                   QStringLiteral("\n") + QString::fromStdString(saved.Cause) + QStringLiteral("\n\n") +
                   QObject::tr("Записать ПО без сохранения?"));
}

void TFirmwareSafetyActions::OfferRestore(TConnectionControl& control, TZDevSettingsForm& form,
                                          const TFirmwareSafetyCopies& copies)
{
    // With nothing saved there is nothing to offer, so no question is asked.
    if (copies.Empty())
        return;
    QStringList files;
    // Only non-empty paths are listed, so a partial save shows just the file that exists.
    for (const std::filesystem::path& file : {copies.Configuration, copies.Registrations})
        if (!file.empty())
            files << Native(file);
    if (!TMessageBoxes::Question(&form, QObject::tr("Настройки и регистрации прибора до обновления ПО сохранены "
                                                    "в файлах:") +
                                            QStringLiteral("\n") + files.join(QLatin1Char('\n')) +
                                            QStringLiteral("\n\n") + QObject::tr("Записать их в прибор?")))
        return;
    // The connection is busy only for the restore itself; the result boxes come after it is
    // released.
    control.SetBusy(true);
    const TSessionResult restored =
        TFirmwareSafetyCopy::Restore(control.Link(), control.DataFolder().toStdString(), copies);
    control.SetBusy(false);
    if (restored.Ok)
        TMessageBoxes::Information(&form, QObject::tr("Настройки и регистрации прибора восстановлены."));
    else
        TMessageBoxes::Error(&form, QObject::tr("Не удалось восстановить настройки и регистрации прибора.") +
                                        QStringLiteral("\n\n") + QString::fromStdString(restored.Cause));
}
