/*
 * Handles the Save and Open commands of the device-settings work area. Saving asks for a path and
 * format and passes them to the configuration session. Opening reads the file into a map through
 * the map catalogue, then TakeOver decides how it replaces the current map: directly when no
 * device is connected or no map is loaded, whole after a change list when the catalogue finds the
 * maps compatible, by copying settings into the current map when only the device type matches, and
 * not at all otherwise. A successful open then unbinds transmitter keys and reloads the page.
 */
#include "connection/ConfigurationFileActions.h"

#include "configmodel/ConfigurationCopier.h"
#include "configmodel/ConfigurationDiff.h"
#include "configmodel/ConfigurationFile.h"
#include "configmodel/MapCatalogue.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "configmodel/TransmitterKeyUnbinder.h"
#include "connection/ConnectionControl.h"
#include "editor/SettingsNavigator.h"
#include "link/DeviceIdentity.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "shell/FileDialogs.h"
#include "session/ConfigSession.h"
#include "shell/MessageBoxes.h"
#include "ui/WorkAreas.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

using SarvoMap::TSarvoMemoryMap;

namespace {

// Maps the open dialog's filter index to a reader format: 1 gives Text, 2 and 3 both give Third,
// and 0 or any other index gives Binary.
SarvoMap::TConfigFileFormat OpenFormatOf(int filter)
{
    switch (filter) {
    case 1: return SarvoMap::TConfigFileFormat::Text;
    case 2:
    case 3: return SarvoMap::TConfigFileFormat::Third;
    default: return SarvoMap::TConfigFileFormat::Binary;
    }
}

TDeviceDescriptor DescriptorOf(const TSarvoMemoryMap& map)
{
    SarvoMap::TSarvoDescriptor d;
    SarvoMap::GetDescriptor(map, d);
    return SarvoMap::ToIdentification(d);
}

QString DeviceName(const TDeviceDescriptor& d)
{
    return QString::fromStdString(Mui::MessageText(TDeviceIdentity::DeviceNameMessage(d)));
}

QString VersionText(const TDeviceDescriptor& d)
{
    return QString::fromStdString(TDeviceIdentity::FirmwareVersionText(d));
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

TConfigurationFileActions::TConfigurationFileActions(TZDevSettingsForm* form, TConnectionControl* connection)
    : QObject(form), m_form(form), m_connection(connection)
{
    // Commands that arrive while another work area is shown are ignored.
    connect(form, &TZDevSettingsForm::CommandTriggered, this, [this](TWindowCommand command) {
        if (m_form->WorkArea() != WorkAreaDeviceSettings)
            return;
        if (command == TWindowCommand::FileSave)
            FileSaveActionExecute();
        else if (command == TWindowCommand::FileOpen)
            FileOpenActionExecute();
    });
}

QString TConfigurationFileActions::Msg(int number) const
{
    return QString::fromStdString(Mui::MessageText(number));
}

QString TConfigurationFileActions::ProposedFileName(const QString& devPrefix, const QDate& date)
{
    // Builds the device prefix, an underscore, the date as eight digits in day-month-year order
    // and a trailing underscore.
    return devPrefix + QLatin1Char('_') + date.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_');
}

QString TConfigurationFileActions::UserConfFolder() const
{
    QString folder = m_form->ProgramSettings().ConfigurationFolder;
    // An empty setting falls back to "conf"; a relative folder is joined to the program folder.
    if (folder.isEmpty())
        folder = QStringLiteral("conf");
    if (QDir::isRelativePath(folder))
        folder = m_form->ProgramFolder() + folder;
    QDir().mkpath(folder); // made on first use, so the dialogs open in it
    return folder;
}

void TConfigurationFileActions::FileSaveActionExecute()
{
    TSarvoMemoryMap* map = m_connection->CurrentMap();
    // The navigator's save click runs before the map check, so it happens even when no map is
    // loaded.
    m_form->Navigator()->SaveSettingsButtonClick();
    m_form->SetGaugeValue(0);
    m_form->SetStatusText(0, Msg(2));
    if (!map)
        return;
    TFileDialogs::TRequest request;
    request.Save = true;
    request.Title = tr("Сохранить файл настроек");
    request.Folder = UserConfFolder();
    request.ProposedName = ProposedFileName(QString::fromStdString(map->DevPrefix()), QDate::currentDate());
    request.DefaultSuffix = QStringLiteral("rcfg");
    request.Filters = QStringList{tr("Файлы настроек(*.rcfg)"), tr("Файлы настроек текстовые (*.tcfg)"),
                                  tr("Файлы настроек XML(*.xcfg)")};
    const TFileDialogs::TChoice choice = TFileDialogs::Choose(m_form, request);
    if (choice.Path.isEmpty()) {
        m_form->SetStatusText(0, Msg(7));
        return;
    }
    // Overwriting an existing file needs the user's confirmation; declining resets the gauge and
    // keeps the earlier status text.
    if (QFileInfo::exists(choice.Path) && !TMessageBoxes::WarningQuestion(m_form, Msg(4))) {
        m_form->SetGaugeValue(0);
        return;
    }
    // The filter index is cast straight to the format, so the Filters list must stay in the
    // enumeration's order; an index outside 0..2 is clamped.
    const auto format = static_cast<SarvoMap::TConfigFileFormat>(std::clamp(choice.Filter, 0, 2));
    // Saved: nothing is left to ask about on closing (the session clears Modified).
    const TSessionResult saved = m_connection->Config().Save(Utf8(choice.Path), format);
    if (saved) {
        // Success shows a full gauge, which is reset to zero at the end in either case.
        m_form->SetGaugeValue(m_form->GaugeMaximum());
        m_form->SetStatusText(0, Msg(5));
    } else {
        m_form->SetStatusText(0, Msg(6) + QStringLiteral(" (") + QString::fromStdString(saved.Cause) + QLatin1Char(')'));
    }
    m_form->SetGaugeValue(0);
}

void TConfigurationFileActions::FileOpenActionExecute()
{
    if (!m_connection->OfferUnsavedChanges())
        return; // the changes the installer wanted kept were not: nothing replaces them
    m_form->SetGaugeValue(0);
    m_form->SetStatusText(0, Msg(8));
    TSarvoMemoryMap* current = m_connection->CurrentMap();
    TFileDialogs::TRequest request;
    request.Title = tr("Открыть файл настроек");
    request.Folder = UserConfFolder();
    request.ProposedName = (current ? QString::fromStdString(current->DevPrefix()) : QString()) + QStringLiteral("*.rcfg");
    request.DefaultSuffix = QStringLiteral("rcfg");
    // Text files are written as .tcfg and read through the .cfg1 type: the type shows both.
    request.Filters = QStringList{tr("Файлы настроек(*.rcfg)"), tr("Файлы настроек(*.cfg1 *.tcfg)"),
                                  tr("Файлы настроек(*.cfg)"), tr("Файлы настроек XML(*.xcfg)")};
    const TFileDialogs::TChoice choice = TFileDialogs::Choose(m_form, request);
    if (choice.Path.isEmpty()) {
        m_form->SetStatusText(0, Msg(7));
        return;
    }
    std::string error;
    std::unique_ptr<TSarvoMemoryMap> fileMap;
    try {
        // The catalogue is built inside the try, so an exception from building it or from opening
        // the file ends up in the status text.
        const SarvoMap::TMapCatalogue catalogue(Utf8(m_connection->DataFolder()));
        fileMap = SarvoMap::TConfigurationFile::Open(catalogue, Utf8(choice.Path), OpenFormatOf(choice.Filter), error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!fileMap) {
        m_form->SetStatusText(0, Msg(10) + QStringLiteral(" (") + QString::fromStdString(error) + QLatin1Char(')'));
        return;
    }
    // The descriptor is taken before TakeOver, which may move the map out of fileMap.
    const TDeviceDescriptor fileDescriptor = DescriptorOf(*fileMap);
    if (!TakeOver(fileMap)) {
        m_form->SetStatusText(0, Msg(7));
        m_form->SetGaugeValue(0);
        return;
    }
    // Unbinding runs on whichever map is current after the take-over, whether it came from the
    // file or received converted settings.
    UnbindTransmitterKeys();
    m_form->SetCaptionSuffix(FileCaption(fileDescriptor));
    m_form->SetStatusText(0, Msg(9));
    m_form->Navigator()->ReloadCurrentPage();
    m_form->SetGaugeValue(0);
}

QString TConfigurationFileActions::FileCaption(const TDeviceDescriptor& file)
{
    // The caption names the device and firmware the file was made for, not the connected device.
    return QString::fromStdString(Mui::FormatMessage(324, {Utf8(DeviceName(file)), Utf8(VersionText(file))}));
}

bool TConfigurationFileActions::TakeOver(std::unique_ptr<TSarvoMemoryMap>& fileMap)
{
    TSarvoMemoryMap* current = m_connection->CurrentMap();
    // Without a connected device or a loaded map there is nothing to compare with, so the file's
    // map is installed without asking.
    if (!m_connection->Device().IsConnected() || !current) {
        m_connection->SetConfiguration(std::move(fileMap), true);
        m_connection->RebuildForCurrentMap();
        return true;
    }
    const SarvoMap::TSarvoDescriptor device = SarvoMap::FromIdentification(m_connection->Device().Descriptor());
    SarvoMap::TSarvoDescriptor file;
    SarvoMap::GetDescriptor(*fileMap, file);
    const SarvoMap::TMapCatalogue catalogue(Utf8(m_connection->DataFolder()));
    // Compatibility is judged on the connected device's descriptor, not on the current map's.
    if (catalogue.IsCompatibleMap(device, file))
        return TakeOverCompatible(fileMap);
    // Incompatible maps of the same device type are converted; any other pairing refuses the file,
    // and the caller reports that.
    if (fileMap->DevType() == current->DevType())
        return ConvertInto(*fileMap);
    return false;
}

bool TConfigurationFileActions::TakeOverCompatible(std::unique_ptr<TSarvoMemoryMap>& fileMap)
{
    TSarvoMemoryMap* current = m_connection->CurrentMap();
    // What the panel keeps of its own goes into the file's map first, so the list of
    // changes shows exactly what writing would change.
    SarvoMap::TConfigurationCopier::KeepDeviceOwnedBlocks(*fileMap, *current);
    // Declining returns before SetConfiguration, so the current map stays installed.
    if (!TMessageBoxes::QuestionWithDetails(m_form, Msg(322), ChangesText(*current, *fileMap)))
        return false;
    m_connection->SetConfiguration(std::move(fileMap), true);
    m_connection->RebuildForCurrentMap();
    return true;
}

bool TConfigurationFileActions::ConvertInto(const TSarvoMemoryMap& fileMap)
{
    TSarvoMemoryMap* current = m_connection->CurrentMap();
    const TDeviceDescriptor currentDescriptor = DescriptorOf(*current);
    const TDeviceDescriptor fileDescriptor = DescriptorOf(fileMap);
    const QString question = QString::fromStdString(Mui::FormatMessage(
        317, {Utf8(VersionText(currentDescriptor)), Utf8(DeviceName(currentDescriptor)), Utf8(VersionText(fileDescriptor)),
              Utf8(DeviceName(fileDescriptor))}));
    // The conversion is tried on a copy first to list what it would change.
    QString changes;
    try {
        const SarvoMap::TMapCatalogue catalogue(Utf8(m_connection->DataFolder()));
        // The preview is a fresh map of the current map's definition, filled with the current
        // values through BuildImage and then given the file's settings; current changes here only
        // in the image BuildImage rebuilds.
        if (std::unique_ptr<TSarvoMemoryMap> preview = catalogue.FindMapFileOf(*current)) {
            preview->LoadFromImage(current->BuildImage());
            preview->CopyConfiguration(fileMap);
            changes = ChangesText(*current, *preview);
        }
    } catch (const std::exception&) {
        changes.clear(); // no preview: the question alone decides
    }
    if (!TMessageBoxes::QuestionWithDetails(m_form, question, changes))
        return false;
    const int count = current->CopyConfiguration(fileMap);
    // Example: 45 blocks carried into a 150-block map give 30 percent; a map with no blocks gives
    // 0 instead of dividing by zero.
    const int percent = current->Count() > 0 ? count * 100 / current->Count() : 0;
    TMessageBoxes::Information(m_form, QString::fromStdString(Mui::FormatMessage(319, {static_cast<long long>(percent)})));
    m_form->SetStatusText(0, Msg(318));
    return true;
}

void TConfigurationFileActions::UnbindTransmitterKeys()
{
    TSarvoMemoryMap* map = m_connection->CurrentMap();
    if (!map || !SarvoMap::TransmitterKeyUnbinder::Applies(*map))
        return;
    const std::string lines = SarvoMap::TransmitterKeyUnbinder::Unbind(*map);
    // The warning appears only when at least one key was removed.
    if (!lines.empty())
        TMessageBoxes::Warning(m_form, QString::fromStdString(Mui::FormatMessage(477, {lines})));
}

QString TConfigurationFileActions::ChangesText(const TSarvoMemoryMap& before, const TSarvoMemoryMap& after) const
{
    QStringList lines;
    for (const auto& difference : SarvoMap::TConfigurationDiff::Compare(before, after)) {
        // System blocks are left out of the list even when they differ.
        if (TSarvoMemoryMap::IsSystemBlock(difference.Name))
            continue;
        // The description comes from the new map first, and from the old one when the block exists
        // only there; a block without a description is listed by name alone.
        const SarvoMap::TConfigBlockBase* block = after.Find(difference.Name);
        if (!block)
            block = before.Find(difference.Name);
        const QString description = block ? QString::fromStdString(block->Description()) : QString();
        lines << (description.isEmpty() ? QString::fromStdString(difference.Name)
                                        : QString::fromStdString(difference.Name) + QStringLiteral(" — ") + description);
    }
    if (lines.isEmpty())
        return tr("Настройки не изменятся.");
    return tr("Изменятся настройки:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}
