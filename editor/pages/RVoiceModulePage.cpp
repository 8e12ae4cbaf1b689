/*
 * Builds the voice-module settings page and keeps its enabled states in step with two check boxes.
 * The left columns of a grid hold the controls, and a fourth column stacks the two check lists.
 * Every control is bound at a fixed offset in the "voice_module" block of the TVoiceModule record.
 * Around a load, BeforeLoad enables or disables the "partition not ready" playback item from the
 * capabilities. AfterLoad then clears that item and reruns the enable chain and the volume label.
 * The enable chain runs from the module switch to the auto-reminder switch, so the reminder time
 * pickers are active only when both are checked.
 */
#include "editor/pages/RVoiceModulePage.h"

#include "configmodel/PanelSettingsCodec.h"
#include "editor/CheckListBox.h"
#include "editor/bindings/BitListBinding.h"
#include "editor/bindings/CheckBinding.h"
#include "editor/bindings/NumberBinding.h"
#include "editor/bindings/TimeBinding.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimeEdit>

#include <algorithm>

namespace PS = SarvoMap::PanelSettings;

namespace {

// Block name shared by every binding in BindFields.
constexpr char kBlock[] = "voice_module";

// Index of the last playback item, which PlaybackItems fills with "Раздел не готов". The list
// length and PS::kPlaybackItems must agree, or this index names a different item.
constexpr int kPartitionNotReady = PS::kPlaybackItems - 1;

// Positions here are item indexes, used by the bit-list binding at offset 1 and by
// kPartitionNotReady. Inserting or reordering texts changes what those indexes address.
QStringList PlaybackItems()
{
    return {TRVoiceModulePage::tr("Тревога"),
            TRVoiceModulePage::tr("Пожар"),
            TRVoiceModulePage::tr("Пожарная опасность"),
            TRVoiceModulePage::tr("Взят/Снят"),
            TRVoiceModulePage::tr("Тревога - неисправность в системе"),
            TRVoiceModulePage::tr("Тревога - неисправность в разделе"),
            TRVoiceModulePage::tr("Неисправность в системе"),
            TRVoiceModulePage::tr("Неисправность в разделе"),
            TRVoiceModulePage::tr("Неисправность питания извещателя"),
            TRVoiceModulePage::tr("Восстановление неисправности системы"),
            TRVoiceModulePage::tr("Восстановление неисправности раздела"),
            TRVoiceModulePage::tr("Раздел не готов")};
}

// Item indexes of the reminder list bound at offset 14.
QStringList ReminderItems()
{
    return {TRVoiceModulePage::tr("Неисправность в системе"), TRVoiceModulePage::tr("Неисправность в разделе"), TRVoiceModulePage::tr("Неисправность питания извещателя")};
}

// Record name passed to every binding.
const std::vector<std::string> kRecord{"TVoiceModule"};

} // namespace

TRVoiceModulePage::TRVoiceModulePage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RVoiceModuleTS"), parent)
{
    auto* grid = new QGridLayout;
    // Stretch factor 1 lets the grid take the body's spare height.
    Body()->addLayout(grid, 1);

    EnableVMChB = new QCheckBox(tr("Голосовой модуль включен"), GroupBox());
    EnableVMChB->setObjectName(QStringLiteral("EnableVMChB"));
    // Spans columns 0 to 2, the caption, slider and value columns. Column 3 is left for the list
    // column added below.
    grid->addWidget(EnableVMChB, 0, 0, 1, 3);

    VolumeCaption = NewLabel(QStringLiteral("VolumeCaption"), tr("Громкость:"));
    VModuleVolumeTrackBar = new QSlider(Qt::Horizontal, GroupBox());
    VModuleVolumeTrackBar->setObjectName(QStringLiteral("VModuleVolumeTrackBar"));
    // The slider holds a level from 0 to kVolumeLevels, not the stored byte. The binding at offset
    // 13 converts between the two.
    VModuleVolumeTrackBar->setRange(0, PS::kVolumeLevels);
    VModuleVolumeTrackBar->setTickPosition(QSlider::TicksBelow);
    // Shows "0" until AfterLoad or a valueChanged signal writes the slider's value.
    VModuleVolumeLabel = NewLabel(QStringLiteral("VModuleVolumeLabel"), QStringLiteral("0"));
    grid->addWidget(VolumeCaption, 1, 0);
    grid->addWidget(VModuleVolumeTrackBar, 1, 1);
    grid->addWidget(VModuleVolumeLabel, 1, 2);

    EnableAutoRemChB = new QCheckBox(tr("Автонапоминания"), GroupBox());
    EnableAutoRemChB->setObjectName(QStringLiteral("EnableAutoRemChB"));
    grid->addWidget(EnableAutoRemChB, 2, 0, 1, 3);
    AutoRemL1Label = NewLabel(QStringLiteral("AutoRemL1Label"), tr("Метка 1:"));
    AutoRemL1DTP = NewTimePicker(QStringLiteral("AutoRemL1DTP"));
    AutoRemL2Label = NewLabel(QStringLiteral("AutoRemL2Label"), tr("Метка 2:"));
    AutoRemL2DTP = NewTimePicker(QStringLiteral("AutoRemL2DTP"));
    grid->addWidget(AutoRemL1Label, 3, 0);
    grid->addWidget(AutoRemL1DTP, 3, 1);
    grid->addWidget(AutoRemL2Label, 4, 0);
    grid->addWidget(AutoRemL2DTP, 4, 1);

    grid->addWidget(NewLabel(QStringLiteral("SilenceCaption"), tr("Интервал тишины")), 5, 0, 1, 3);
    SilenceStartLabel = NewLabel(QStringLiteral("SilenceStartLabel"), tr("Начало:"));
    SilenceStartDTP = NewTimePicker(QStringLiteral("SilenceStartDTP"));
    SilenceEndLabel = NewLabel(QStringLiteral("SilenceEndLabel"), tr("Конец:"));
    SilenceEndDTP = NewTimePicker(QStringLiteral("SilenceEndDTP"));
    grid->addWidget(SilenceStartLabel, 6, 0);
    grid->addWidget(SilenceStartDTP, 6, 1);
    grid->addWidget(SilenceEndLabel, 7, 0);
    grid->addWidget(SilenceEndDTP, 7, 1);

    ReminderAfterDisarmChB = new QCheckBox(tr("Напоминание после снятия"), GroupBox());
    ReminderAfterDisarmChB->setObjectName(QStringLiteral("ReminderAfterDisarmChB"));
    grid->addWidget(ReminderAfterDisarmChB, 8, 0, 1, 3);

    IzvStatusCheckListBox = new TCheckListBox(GroupBox());
    IzvStatusCheckListBox->setObjectName(QStringLiteral("IzvStatusCheckListBox"));
    for (const QString& item : PlaybackItems())
        IzvStatusCheckListBox->AddCheckItem(item);
    RemindersCheckListBox = new TCheckListBox(GroupBox());
    RemindersCheckListBox->setObjectName(QStringLiteral("RemindersCheckListBox"));
    for (const QString& item : ReminderItems())
        RemindersCheckListBox->AddCheckItem(item);
    // The two lists stack in their own column at their natural height; the rows of the
    // left column keep their height and the space left goes below both.
    auto* lists = new QVBoxLayout;
    lists->addWidget(NewLabel(QStringLiteral("PlaybackCaption"), tr("Воспроизводимые сообщения")));
    lists->addWidget(IzvStatusCheckListBox);
    lists->addWidget(NewLabel(QStringLiteral("RemindersCaption"), tr("Напоминания")));
    lists->addWidget(RemindersCheckListBox);
    lists->addStretch(1);
    // Called after the items are added, so each box sizes to its full item count.
    IzvStatusCheckListBox->FitHeightToItems();
    RemindersCheckListBox->FitHeightToItems();
    // Spans rows 0 to 9 so the list column sits beside every row, including the empty stretch row
    // 9.
    grid->addLayout(lists, 0, 3, 10, 1);
    // Row 9 has no widgets and takes all spare height, so rows 0 to 8 keep their natural height.
    grid->setRowStretch(9, 1);

    BindFields();
    // Each toggle reruns the enable logic. EnableVMChBClick also reruns the auto-reminder part.
    connect(EnableVMChB, &QCheckBox::toggled, this, &TRVoiceModulePage::EnableVMChBClick);
    connect(EnableAutoRemChB, &QCheckBox::toggled, this, &TRVoiceModulePage::EnableAutoRemChBClick);
    connect(VModuleVolumeTrackBar, &QSlider::valueChanged, this, &TRVoiceModulePage::VModuleVolumeTrackBarChange);
}

QTimeEdit* TRVoiceModulePage::NewTimePicker(const QString& name)
{
    auto* picker = new QTimeEdit(GroupBox());
    picker->setObjectName(name);
    // 24-hour hours and minutes; seconds are not shown.
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

QLabel* TRVoiceModulePage::NewLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, GroupBox());
    label->setObjectName(name);
    return label;
}

// Offsets in use: flags at 0, 11 and 12, the volume at 13, and the bit lists at 1 and 14 with
// width 2. Times sit every two offsets from 3 to 9. A new field must avoid all of these.
void TRVoiceModulePage::BindFields()
{
    Bind<TCheckBinding>(EnableVMChB, kBlock, 0, kRecord);
    Bind<TBitListBinding>(IzvStatusCheckListBox, kBlock, 1, 2, kRecord);
    Bind<TTimeBinding>(AutoRemL1DTP, kBlock, 3, kRecord);
    Bind<TTimeBinding>(AutoRemL2DTP, kBlock, 5, kRecord);
    Bind<TTimeBinding>(SilenceStartDTP, kBlock, 7, kRecord);
    Bind<TTimeBinding>(SilenceEndDTP, kBlock, 9, kRecord);
    Bind<TCheckBinding>(ReminderAfterDisarmChB, kBlock, 11, kRecord);
    Bind<TCheckBinding>(EnableAutoRemChB, kBlock, 12, kRecord);
    // VolumeLevelOf turns the stored byte into a slider level on load, and VolumeByteOf turns it
    // back on save.
    Bind<TNumberBinding>(VModuleVolumeTrackBar, kBlock, 13, kRecord).Codec(PS::VolumeLevelOf, PS::VolumeByteOf);
    Bind<TBitListBinding>(RemindersCheckListBox, kBlock, 14, 2, kRecord);
}

void TRVoiceModulePage::BeforeLoad(TPageContext&, const TCapabilities& capabilities)
{
    // Only greys the item out when the panel lacks the message. The bit itself is still loaded.
    IzvStatusCheckListBox->SetItemEnabled(kPartitionNotReady, capabilities.PartitionNotReadyMessage);
}

void TRVoiceModulePage::AfterLoad(TPageContext&, const TCapabilities&)
{
    // The panels keep this bit set without playing the message; it stays off unless the
    // installer turns it on while the page is shown.
    IzvStatusCheckListBox->SetChecked(kPartitionNotReady, false);
    // Called directly because toggled and valueChanged fire only when loading actually changes a
    // value. Without these calls, an unchanged check box or slider would leave stale enables and a
    // stale label.
    EnableVMChBClick();
    VModuleVolumeTrackBarChange();
}

void TRVoiceModulePage::EnableVMChBClick()
{
    const bool on = EnableVMChB->isChecked();
    // The module switch covers every control except itself and the playback and reminder captions.
    // The auto-reminder pickers and their labels are left to EnableAutoRemChBClick.
    for (QWidget* control : std::initializer_list<QWidget*>{
             VolumeCaption, VModuleVolumeTrackBar, VModuleVolumeLabel, ReminderAfterDisarmChB, IzvStatusCheckListBox,
             RemindersCheckListBox, EnableAutoRemChB, SilenceStartDTP, SilenceEndDTP, SilenceStartLabel,
             SilenceEndLabel})
        control->setEnabled(on);
    // Reruns the reminder enables, so turning the module off also disables the reminder pickers
    // even while their own box stays checked.
    EnableAutoRemChBClick();
}

void TRVoiceModulePage::EnableAutoRemChBClick()
{
    // Both switches must be on. With the module off, the reminder pickers stay disabled whatever
    // EnableAutoRemChB holds.
    const bool on = EnableVMChB->isChecked() && EnableAutoRemChB->isChecked();
    for (QWidget* control : {AutoRemL1DTP, AutoRemL2DTP})
        control->setEnabled(on);
    for (QWidget* control : {AutoRemL1Label, AutoRemL2Label})
        control->setEnabled(on);
}

void TRVoiceModulePage::VModuleVolumeTrackBarChange()
{
    // Shows the slider level, that is the decoded value, not the byte stored in the block.
    VModuleVolumeLabel->setText(QString::number(VModuleVolumeTrackBar->value()));
}
