#pragma once

#include <QObject>
#include <QString>
#include <memory>

class TConnectionControl;
struct TDeviceDescriptor;
class TZDevSettingsForm;
namespace SarvoMap {
class TSarvoMemoryMap;
}

// "Сохранить" and "Открыть" of the main window in the settings area: configuration
// files, with conversion when a file of another firmware goes into a connected panel.
// Nothing in memory changes until the user has accepted what the file brings.
class TConfigurationFileActions : public QObject {
    Q_OBJECT
public:
    TConfigurationFileActions(TZDevSettingsForm* form, TConnectionControl* connection);

    void FileSaveActionExecute();
    void FileOpenActionExecute();

    // The proposed name of a saved file: prefix + "_" + ddMMyyyy + "_".
    static QString ProposedFileName(const QString& devPrefix, const QDate& date);
    // The caption suffix of an open file: message 324 with its device name and version.
    static QString FileCaption(const TDeviceDescriptor& file);

private:
    QString UserConfFolder() const;
    QString Msg(int number) const;
    // Takes the opened file's map into the configuration being edited; false when
    // the user declined or the file does not fit the connected device.
    bool TakeOver(std::unique_ptr<SarvoMap::TSarvoMemoryMap>& fileMap);
    bool TakeOverCompatible(std::unique_ptr<SarvoMap::TSarvoMemoryMap>& fileMap);
    bool ConvertInto(const SarvoMap::TSarvoMemoryMap& fileMap);
    void UnbindTransmitterKeys();
    QString ChangesText(const SarvoMap::TSarvoMemoryMap& before, const SarvoMap::TSarvoMemoryMap& after) const;

    TZDevSettingsForm* m_form;
    TConnectionControl* m_connection;
};
