#pragma once

#include "session/FirmwareSafetyCopy.h"
#include "session/SessionResult.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QTreeWidgetItem;
class TConnectionControl;
class TFirmwareImage;
class TRChangeSoftPage;
class TZDevSettingsForm;
struct TDeviceDescriptor;

// The firmware areas' actions: "Открыть файл ПО..." adds a file to the list of the
// firmware page, "Записать ПО" (or a file line dropped on the device line) writes the
// selected file to the connected device, and after a panel's update runs the
// configuration step so that the panel starts with a configuration its new firmware
// accepts. Every attempt ends the connection: the device restarts into what it got.
class TFirmwareActions : public QObject {
    Q_OBJECT
public:
    TFirmwareActions(TZDevSettingsForm* form, TConnectionControl* connection);

    // Adds a chosen file to the list; false when nothing was added.
    bool OpenFirmwareFileActionExecute();
    // Adds `path` to the list unless it does not fit the connected device (268) or a
    // file of that name is listed already (151).
    bool AddFile(const QString& path);
    // Writes the selected file; true when the firmware was written.
    bool WriteFirmwareActionExecute();
    // The outcome of the last write attempt (the firmware transfer itself).
    const TSessionResult& LastResult() const { return m_lastResult; }

private:
    QString Msg(int number) const;
    TRChangeSoftPage* Page();
    void AttachPage(TRChangeSoftPage* page);
    // The file and the connected device side by side, for the question before writing.
    QString Comparison(const QTreeWidgetItem& fileLine) const;
    bool Confirm(const QTreeWidgetItem& fileLine, const TFirmwareImage& image, bool configure,
                 std::optional<bool>& boardError);
    bool Transfer(const TFirmwareImage& image);
    void Configure(const TDeviceDescriptor& before, const TFirmwareImage& image, const std::optional<bool>& boardError);
    void Finish(bool written);

    TZDevSettingsForm* m_form;
    TConnectionControl* m_connection;
    QPointer<TRChangeSoftPage> m_attached;
    TSessionResult m_lastResult;
    // What the panel held before its firmware was replaced.
    TFirmwareSafetyCopies m_safetyCopies;
};
