/*
 * Formats two tree lists for firmware work: one line per fact about the connected device, and one
 * line per firmware file found in a folder, optionally kept only when it fits a device. The file
 * list can only be a drag source, and the device list's viewport accepts drops through
 * `eventFilter`. A drop of the current file line queues `DropOnDevice`, which emits
 * `WriteRequested` for the owner to carry out. Callers clear and refill the lists themselves, and
 * each resize gives the last column of each list the width left over.
 */
#include "editor/pages/RChangeSoftPage.h"

#include "editor/PageContext.h"
#include "link/DeviceIdentity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Catalogue message naming the device of a firmware file: the voice module and its
// word bank by kind, any other file by the device its descriptor names.
int FileDeviceMessage(const QString& path)
{
    const std::filesystem::path file = path.toStdString();
    const TFirmwareFile::THead head = TFirmwareFile::ReadHead(file);
    // A word bank is recognised by kind alone, before any header byte is read.
    if (head.Kind == TFirmwareFile::TKind::WordBank)
        return 153;
    // Only a classic file whose third header byte is 26 is singled out here; every other file
    // falls through to the descriptor lookup.
    if (head.Kind == TFirmwareFile::TKind::Classic && head.Bytes[2] == 26)
        return 159;
    return TDeviceIdentity::DeviceNameMessage(TFirmwareFile::DescriptorOf(TFirmwareFile::FileDescriptor(file)));
}

// A flat list with no tree decoration, whose focus marks whole rows.
QTreeWidget* NewList(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setAllColumnsShowFocus(true);
    return list;
}

} // namespace

TRChangeSoftPage::TRChangeSoftPage(TPageContext& context)
    : TSettingsPage(QStringLiteral("RChangeSoftTS")), m_context(context)
{
    m_deviceInfo = NewList(QStringLiteral("FW_DeviceInfo"),
                           {tr("Тип прибора"), tr("Тип встроенного модуля"), tr("Версия ПО"), tr("Версия банка слов"),
                            tr("Дополнительная информация")},
                           GroupBox());
    m_deviceInfo->setMaximumHeight(90);
    m_fileList = NewList(QStringLiteral("FW_List"),
                         {tr("Тип прибора"), tr("Имя файла"), tr("Версия ПО"), tr("Размер (байт)"), tr("Дата создания"),
                          tr("Путь")},
                         GroupBox());
    // Sorting starts by file name, ascending, and header clicks re-sort the list afterwards.
    m_fileList->setSortingEnabled(true);
    m_fileList->sortByColumn(1, Qt::AscendingOrder);
    Body()->addWidget(m_deviceInfo);
    Body()->addWidget(m_fileList, 1);
    WatchFocus(m_deviceInfo);
    WatchFocus(m_fileList);
    m_fileList->setDragEnabled(true);
    m_fileList->setDragDropMode(QAbstractItemView::DragOnly);
    // Drops arrive at the viewport, not the tree widget, so both accept drops and the filter is
    // watched on the viewport, which `eventFilter` compares against.
    m_deviceInfo->setAcceptDrops(true);
    m_deviceInfo->viewport()->setAcceptDrops(true);
    m_deviceInfo->viewport()->installEventFilter(this);
}

bool TRChangeSoftPage::DropOnDevice(const QObject* source)
{
    // Nothing is requested when no file line is current, even if the source matches.
    if (source != m_fileList || !m_fileList->currentItem())
        return false;
    emit WriteRequested();
    return true;
}

bool TRChangeSoftPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_deviceInfo->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag enter event is also a drag move event, so one cast serves both cases; drags
            // from any other widget or application are refused.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->source() == m_fileList)
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true keeps the tree's own drag handling from seeing these events.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The write itself may ask questions: it runs once the drag has ended.
            if (drop->source() == m_fileList && m_fileList->currentItem()) {
                drop->acceptProposedAction();
                // `DropOnDevice` checks the current line again when it finally runs, because the
                // selection may change before then.
                QMetaObject::invokeMethod(this, [this] { DropOnDevice(m_fileList); }, Qt::QueuedConnection);
            } else {
                drop->ignore();
            }
            return true;
        }
        default: break;
        }
    }
    return TSettingsPage::eventFilter(watched, event);
}

void TRChangeSoftPage::AddDeviceLine(const QStringList& columns)
{
    new QTreeWidgetItem(m_deviceInfo, columns);
}

void TRChangeSoftPage::ClearDeviceInfo()
{
    m_deviceInfo->clear();
}

void TRChangeSoftPage::ClearFileList()
{
    m_fileList->clear();
}

void TRChangeSoftPage::AddFirmwareFile(const QString& path)
{
    const QFileInfo info(path);
    // A trailing separator is added only when missing, so a root folder does not end with a
    // doubled separator.
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    // Columns follow the header order, with the size as a plain byte count and the date in the
    // locale's short format.
    new QTreeWidgetItem(m_fileList,
                        {m_context.Message(FileDeviceMessage(path)), info.fileName(),
                         QString::fromStdString(TFirmwareFile::VersionText(path.toStdString())),
                         QString::number(info.size()),
                         QLocale().toString(info.lastModified(), QLocale::ShortFormat), folder});
}

void TRChangeSoftPage::ListFirmwareFiles(const QString& folder, const QString& pattern,
                                         const TFirmwareFile::TConnectedDevice* device)
{
    // With no device given, every file the folder listing returns is added.
    for (const std::filesystem::path& file : TFirmwareFile::List(folder.toStdString(), pattern.toStdString()))
        if (!device || TFirmwareFile::IsCompatible(*device, file))
            AddFirmwareFile(QString::fromStdString(file.string()));
}

QStringList TRChangeSoftPage::PatternsForDevice(uint16_t deviceCode)
{
    // For example, code 305 also takes files whose names begin with 306 or 307, and any unknown
    // code gets an empty list, so no file matches.
    switch (deviceCode) {
    case 305: return {QStringLiteral("305*.tsk"), QStringLiteral("306*.tsk"), QStringLiteral("307*.tsk")};
    case 307: return {QStringLiteral("307*.tsk")};
    case 18: return {QStringLiteral("qvm-rpu*.tsk"), QStringLiteral("*mro*.tsk"), QStringLiteral("*veld*.tsk")};
    default: return {};
    }
}

void TRChangeSoftPage::resizeEvent(QResizeEvent* event)
{
    TSettingsPage::resizeEvent(event);
    // The folder columns take what the fixed columns leave.
    m_fileList->setColumnWidth(5, std::max(60, m_fileList->width() - 518));
    m_deviceInfo->setColumnWidth(4, std::max(60, m_deviceInfo->width() - 435));
}
