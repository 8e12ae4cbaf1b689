#pragma once

#include "editor/SettingsPage.h"
#include "link/FirmwareFile.h"

#include <QString>
#include <QStringList>

class QTreeWidget;
class TPageContext;

// The page of both firmware areas: the connected device (`FW_DeviceInfo`) and the
// firmware files that fit it (`FW_List`), from which the user picks the one to write.
class TRChangeSoftPage : public TSettingsPage {
    Q_OBJECT
public:
    // Device names in the file list are catalogue messages.
    explicit TRChangeSoftPage(TPageContext& context);

    QTreeWidget* DeviceInfo() const { return m_deviceInfo; }
    QTreeWidget* FileList() const { return m_fileList; }

    // One line of FW_DeviceInfo: device type, module type, firmware version, word
    // bank version, additional information.
    void AddDeviceLine(const QStringList& columns);
    void ClearDeviceInfo();
    void ClearFileList();
    // Appends one line for the file (device name, name, version, size, date, folder).
    void AddFirmwareFile(const QString& path);
    // Adds the files of `folder` matching `pattern`; with a device only those that fit it.
    void ListFirmwareFiles(const QString& folder, const QString& pattern,
                           const TFirmwareFile::TConnectedDevice* device = nullptr);
    // Files of the firmware folder a connected device can take, by its code.
    static QStringList PatternsForDevice(uint16_t deviceCode);
    // A line of the file list dropped on the device list asks for it to be written;
    // only the file list is accepted as the source. True when the drop was taken.
    bool DropOnDevice(const QObject* source);

signals:
    void WriteRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPageContext& m_context;
    QTreeWidget* m_deviceInfo = nullptr;
    QTreeWidget* m_fileList = nullptr;
};
