/*
 * Connects the window's firmware commands to the firmware page and the update session. Opening a
 * file checks it against the connected device and for a listed name, then adds and selects it.
 * Writing follows a fixed order: take the selected line, load the image, take the refusal check,
 * ask the user, save safety copies for panels, transfer, configure panels, and finally report and
 * disconnect. m_lastResult holds the outcome of loading, refusal or transfer, so Finish can show
 * its cause. The page is attached once, so its own write request runs the same path as the menu
 * command.
 */
#include "connection/FirmwareActions.h"

#include "connection/ConnectionControl.h"
#include "connection/FirmwareSafetyActions.h"
#include "editor/PageRegistry.h"
#include "editor/pages/RChangeSoftPage.h"
#include "link/FirmwareImage.h"
#include "link/LinkType.h"
#include "link/SarvoDevice.h"
#include "messages/Mui.h"
#include "session/ConfigSession.h"
#include "session/DeviceConnection.h"
#include "session/FirmwareConfigurationStep.h"
#include "session/FirmwareUpdate.h"
#include "shell/FileDialogs.h"
#include "shell/MessageBoxes.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QFileInfo>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {
// Columns of the page's file list. At write time the folder text is joined to the name with
// nothing between, so the folder must already end with a separator.
constexpr int kFileColumnName = 1;
constexpr int kFileColumnVersion = 2;
constexpr int kFileColumnFolder = 5;

// Converts through the UTF-8 std::string form of the QString.
std::filesystem::path PathOf(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// Non-empty columns of a list line, the placeholder dashes left out.
QStringList Filled(const QTreeWidgetItem& line, std::initializer_list<int> columns)
{
    QStringList parts;
    for (int column : columns) {
        // Trimming makes a blank cell count as empty. For example, cells "A", " - " and "" give
        // just {"A"}.
        const QString text = line.text(column).trimmed();
        if (!text.isEmpty() && text != QLatin1String("-"))
            parts << text;
    }
    return parts;
}
} // namespace

TFirmwareActions::TFirmwareActions(TZDevSettingsForm* form, TConnectionControl* connection)
    : QObject(form), m_form(form), m_connection(connection)
{
    // Only these two commands are handled here; every other command is left to other listeners of
    // the same signal.
    connect(form, &TZDevSettingsForm::CommandTriggered, this, [this](TWindowCommand command) {
        if (command == TWindowCommand::OpenFirmwareFile)
            OpenFirmwareFileActionExecute();
        else if (command == TWindowCommand::WriteFirmware)
            WriteFirmwareActionExecute();
    });
    // The page is made on first use; a drop on it can only come once it is shown.
    connect(form, &TZDevSettingsForm::PageChanged, this,
            [this](QWidget* page) { AttachPage(qobject_cast<TRChangeSoftPage*>(page)); });
}

QString TFirmwareActions::Msg(int number) const
{
    return QString::fromStdString(Mui::MessageText(number));
}

// Going through Page() hooks the page's WriteRequested signal even when no PageChanged signal was
// seen for it.
TRChangeSoftPage* TFirmwareActions::Page()
{
    TRChangeSoftPage* page = m_connection->FirmwarePage();
    AttachPage(page);
    return page;
}

void TFirmwareActions::AttachPage(TRChangeSoftPage* page)
{
    // m_attached is a QPointer, so it becomes null when the page is destroyed and a newly made
    // page gets attached. Skipping the page already attached keeps one request from writing twice.
    if (!page || page == m_attached)
        return;
    m_attached = page;
    connect(page, &TRChangeSoftPage::WriteRequested, this, [this] { WriteFirmwareActionExecute(); });
}

bool TFirmwareActions::OpenFirmwareFileActionExecute()
{
    // No dialog opens while a transfer holds the connection.
    if (m_connection->Busy())
        return false;
    TFileDialogs::TRequest request;
    request.Title = tr("Окно открытия файла");
    request.Folder = m_connection->FirmwareFolder();
    request.DefaultSuffix = QStringLiteral("tsk");
    request.Filters = QStringList{tr("Файлы ПО (*.tsk)"), tr("Банк слов ГМ (370*.bin)")};
    const TFileDialogs::TChoice choice = TFileDialogs::Choose(m_form, request);
    // A cancelled dialog gives an empty path.
    if (choice.Path.isEmpty())
        return false;
    return AddFile(choice.Path);
}

bool TFirmwareActions::AddFile(const QString& path)
{
    TRChangeSoftPage* page = Page();
    if (!page)
        return false;
    // The compatibility test runs only with a device connected; otherwise any readable name is
    // listed.
    const TDeviceConnection& link = m_connection->Link();
    // A file that cannot be read fits no device.
    if (link.IsConnected() &&
        !TFirmwareFile::IsCompatible(TFirmwareUpdate::ConnectedDevice(link), PathOf(path))) {
        TMessageBoxes::Warning(m_form, Msg(268));
        return false;
    }
    // Duplicates are judged by file name alone, so the same name from another folder counts as
    // listed.
    const QString name = QFileInfo(path).fileName();
    QTreeWidget* list = page->FileList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(kFileColumnName) == name) {
            TMessageBoxes::Warning(m_form, Msg(151));
            return false;
        }
    // Searches again after adding so the new line becomes current. The loop does not stop, so the
    // last line with that name is the one selected.
    page->AddFirmwareFile(path);
    // The file just opened is the one the user means to write next.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(kFileColumnName) == name)
            list->setCurrentItem(list->topLevelItem(i));
    return true;
}

// The file part always starts with the name column and adds column 0 and the version only when
// filled. For example, name "x.tsk", "-" and "2.1" give "x.tsk, 2.1". The device part stays empty
// when there is no page or no device line.
QString TFirmwareActions::Comparison(const QTreeWidgetItem& fileLine) const
{
    QStringList file{fileLine.text(kFileColumnName)};
    file << Filled(fileLine, {0, kFileColumnVersion});
    QStringList device;
    if (const TRChangeSoftPage* page = m_connection->FirmwarePage())
        if (const QTreeWidgetItem* line = page->DeviceInfo()->topLevelItem(0))
            device = Filled(*line, {0, 1, 2, 3});
    return tr("Файл: %1").arg(file.join(QStringLiteral(", "))) + QLatin1Char('\n') +
           tr("Прибор: %1").arg(device.join(QStringLiteral(", ")));
}

bool TFirmwareActions::WriteFirmwareActionExecute()
{
    if (m_connection->Busy())
        return false;
    TRChangeSoftPage* page = Page();
    // A missing page leaves no line, so it ends in the same warning as having nothing selected.
    const QTreeWidgetItem* line = page ? page->FileList()->currentItem() : nullptr;
    if (!line) {
        TMessageBoxes::Warning(m_form, Msg(160));
        return false;
    }
    const QString path = line->text(kFileColumnFolder) + line->text(kFileColumnName);
    // On failure, Load leaves its reason in m_lastResult.Cause, which the error box shows.
    const auto image = TFirmwareUpdate::Load(PathOf(path), m_lastResult);
    if (!image) {
        TMessageBoxes::Error(m_form, Msg(168) + QStringLiteral("\n\n") + QString::fromStdString(m_lastResult.Cause));
        return false;
    }
    TDeviceConnection& link = m_connection->Link();
    // An empty refusal means the write may go on. A refusal replaces m_lastResult and picks
    // message 268 when a device is connected, 168 otherwise.
    if (const std::string refusal = TFirmwareUpdate::Refusal(link, *image); !refusal.empty()) {
        m_lastResult = TSessionResult::Refusal(refusal, 268);
        TMessageBoxes::Warning(m_form, (link.IsConnected() ? Msg(268) : Msg(168)) + QStringLiteral("\n\n") +
                                           QString::fromStdString(refusal));
        return false;
    }
    // Taken before the transfer because the configuration step afterwards needs the descriptor the
    // device had before its firmware changed.
    const TDeviceDescriptor before = link.Descriptor();
    const bool configure =
        link.Device().LinkType() == SarvoLink::kPanelFirmware && TFirmwareConfigurationStep::Applies(before);
    // Stays empty unless Confirm asks the board-error question.
    std::optional<bool> boardError;
    if (!Confirm(*line, *image, configure, boardError))
        return false;
    // Cleared so copies from an earlier attempt are never offered back after this one.
    m_safetyCopies = {};
    // Save returns false only when saving failed and the user declined to go on, so nothing has
    // been written yet.
    if (configure && !TFirmwareSafetyActions::Save(*m_connection, *m_form, m_safetyCopies))
        return false;
    // Configuration follows only a successful transfer. Finish runs either way, so once the
    // transfer has been tried the connection is closed.
    const bool written = Transfer(*image);
    if (written && configure)
        Configure(before, *image, boardError);
    Finish(written);
    return written;
}

// Up to three questions are asked. A version mismatch (315) can stop the write, the board-error
// answer is only recorded, and the final question with the comparison decides.
bool TFirmwareActions::Confirm(const QTreeWidgetItem& fileLine, const TFirmwareImage& image, bool configure,
                               std::optional<bool>& boardError)
{
    const TDeviceConnection& link = m_connection->Link();
    if (TFirmwareFile::IsOtherVersion(TFirmwareUpdate::ConnectedDevice(link), image.Head()) &&
        !TMessageBoxes::Question(m_form, Msg(315)))
        return false;
    if (configure && TFirmwareConfigurationStep::BoardErrorQuestionApplies(link.Descriptor(), image.Descriptor()))
        boardError = TMessageBoxes::WarningQuestion(m_form, Msg(293));
    return TMessageBoxes::Question(m_form, Msg(161) + QStringLiteral("\n\n") + Comparison(fileLine), true);
}

// The commands disabled here are enabled again only in Finish, which the caller runs after this
// returns.
bool TFirmwareActions::Transfer(const TFirmwareImage& image)
{
    m_connection->SetBusy(true);
    m_form->SetStatusText(0, Msg(163));
    m_form->SetGaugeValue(0);
    m_form->SetCommandEnabled(TWindowCommand::OpenFirmwareFile, false);
    m_form->SetCommandEnabled(TWindowCommand::WriteFirmware, false);
    // Ends the connection whatever happens: the device restarts into what it received.
    m_lastResult = TFirmwareUpdate::Write(m_connection->Link(), image);
    m_form->SetStatusText(0, QString());
    if (m_lastResult.Ok)
        m_form->SetGaugeValue(m_form->GaugeMaximum());
    m_form->SetGaugeValue(0);
    m_connection->SetBusy(false);
    return m_lastResult.Ok;
}

void TFirmwareActions::Configure(const TDeviceDescriptor& before, const TFirmwareImage& image,
                                 const std::optional<bool>& boardError)
{
    // The user's answer about writing the configuration is asked after the firmware is already
    // written.
    TFirmwareConfigurationAnswers answers;
    answers.BoardError = boardError;
    answers.PanelLanguage = static_cast<uint8_t>(Mui::PanelLanguageCode());
    answers.WriteConfiguration = TMessageBoxes::Question(m_form, Msg(290));
    m_connection->SetBusy(true);
    // A std::optional in a condition tests whether it holds a value, so an answered board-error
    // question counts here even if the answer was no.
    if (answers.WriteConfiguration || boardError) {
        m_form->SetStatusText(0, Msg(165));
        m_form->SetGaugeValue(0);
    }
    TSessionResult result;
    try {
        result = TFirmwareConfigurationStep::Run(m_connection->Link(), m_connection->Config().Catalogue(), before,
                                                 image.DescriptorBytes(), answers);
    } catch (const std::exception& error) {
        // An exception from the step becomes an ordinary failure, so it reaches the same error box
        // and restore offer.
        result = TSessionResult::Failure(error.what(), 29);
    }
    m_form->SetStatusText(0, QString());
    m_connection->SetBusy(false);
    // The firmware is in place by now: a failed configuration write does not undo that.
    if (!result.Ok) {
        TMessageBoxes::Error(m_form, Msg(29) + QStringLiteral("\n\n") + QString::fromStdString(result.Cause));
        TFirmwareSafetyActions::OfferRestore(*m_connection, *m_form, m_safetyCopies);
    }
}

// Whatever the result, this resets the status, gauge and both commands, then closes the
// connection.
void TFirmwareActions::Finish(bool written)
{
    if (written)
        TMessageBoxes::Information(m_form, Msg(167));
    else
        TMessageBoxes::Error(m_form, Msg(168) + QStringLiteral("\n\n") + QString::fromStdString(m_lastResult.Cause));
    m_form->SetStatusText(0, QString());
    m_form->SetGaugeValue(0);
    m_form->SetCommandEnabled(TWindowCommand::OpenFirmwareFile, true);
    m_form->SetCommandEnabled(TWindowCommand::WriteFirmware, true);
    m_connection->MenuDisconnectActionExecute();
}
