#include "editor/pages/RMainSettingsPage.h"

#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/pages/ByteSpinBox.h"
#include "editor/pages/PageBlocks.h"
#include "editor/pages/PasswordEdit.h"
#include "editor/pages/PasswordPair.h"
#include "editor/pages/RadioGroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

enum TSoundMode { kSoundOff = 1 };
enum TBacklightMode { kBacklightAuto = 2 };

// The index of a choice as a byte; with nothing chosen the stored byte stays.
std::uint8_t IndexByte(int index, std::uint8_t stored)
{
    return index < 0 ? stored : static_cast<std::uint8_t>(index);
}

} // namespace

TRMainSettingsPage::TRMainSettingsPage(QWidget* parent) : TPanelSettingsPage(QStringLiteral("RMainSettingsTS"), parent)
{
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    Body()->addStretch(1);

    UserPwdEdit = new TPasswordEdit(QStringLiteral("UserPwdEdit"), 6, QStringLiteral("123"), GroupBox());
    EngineerPwdEdit = new TPasswordEdit(QStringLiteral("EngineerPwdEdit"), 4, QStringLiteral("1234"), GroupBox());
    grid->addWidget(new QLabel(tr("Пароль пользователя"), GroupBox()), 0, 0);
    grid->addWidget(UserPwdEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Пароль инженера"), GroupBox()), 1, 0);
    grid->addWidget(EngineerPwdEdit, 1, 1);
    m_passwords = new TPasswordPair(UserPwdEdit, EngineerPwdEdit, TPasswordPair::TEncodingRule::ByVariantLetter, this);

    ConfirmPaswrd = new TRadioGroup(QStringLiteral("ConfirmPaswrd"), tr("Сброс пароля инженера"),
                                    {tr("Разрешен"), tr("Запрещен")}, GroupBox());
    grid->addWidget(ConfirmPaswrd, 2, 0, 1, 2);

    InternalSoundRG = new TRadioGroup(QStringLiteral("InternalSoundRG"), tr("Встроенный звук"),
                                      {tr("Включен"), tr("Выключен"), tr("Только тревога")}, GroupBox());
    Timesound = new TByteSpinBox(QStringLiteral("Timesound"), QStringLiteral("EditTimesound"), 0, 255, GroupBox());
    grid->addWidget(InternalSoundRG, 3, 0);
    grid->addWidget(Timesound, 3, 1, Qt::AlignBottom);

    LCDBacklightRG = new TRadioGroup(QStringLiteral("LCDBacklightRG"), tr("Подсветка индикатора"),
                                     {tr("Включена"), tr("Выключена"), tr("Автомат.")}, GroupBox());
    TimeLCD = new TByteSpinBox(QStringLiteral("TimeLCD"), QStringLiteral("EditTimeLCD"), 0, 255, GroupBox());
    grid->addWidget(LCDBacklightRG, 4, 0);
    grid->addWidget(TimeLCD, 4, 1, Qt::AlignBottom);

    ExternalSoundLabel = new QLabel(tr("Длительность внешнего звука"), GroupBox());
    ExternalSoundLabel->setObjectName(QStringLiteral("ExternalSoundLabel"));
    ExternalSound = new TByteSpinBox(QStringLiteral("ExternalSound"), QStringLiteral("EditExternalSound"), 0, 254,
                                     GroupBox());
    ExternalSoundRangeLabel = new QLabel(tr("(0c-254c)"), GroupBox());
    ExternalSoundRangeLabel->setObjectName(QStringLiteral("ExternalSoundRangeLabel"));
    grid->addWidget(ExternalSoundLabel, 5, 0);
    grid->addWidget(ExternalSound, 5, 1);
    grid->addWidget(ExternalSoundRangeLabel, 5, 2);

    DisplayModeLabel = new QLabel(tr("Режим дисплея"), GroupBox());
    DisplayModeLabel->setObjectName(QStringLiteral("DisplayModeLabel"));
    DisplayModeCB = new QComboBox(GroupBox());
    DisplayModeCB->setObjectName(QStringLiteral("DisplayModeCB"));
    DisplayModeCB->addItems({tr("Событие"), tr("Раздел-буква"), tr("Раздел-символ")});
    grid->addWidget(DisplayModeLabel, 6, 0);
    grid->addWidget(DisplayModeCB, 6, 1);

    for (TPasswordEdit* edit : {UserPwdEdit, EngineerPwdEdit}) {
        Track(static_cast<QWidget*>(edit));
        connect(edit, &QLineEdit::textEdited, this, &TRMainSettingsPage::Changed);
    }
    for (TRadioGroup* group : {ConfirmPaswrd, InternalSoundRG, LCDBacklightRG})
        Track(group);
    for (TByteSpinBox* upDown : {Timesound, TimeLCD, ExternalSound})
        Track(upDown);
    Track(DisplayModeCB);
    connect(InternalSoundRG, &TRadioGroup::Clicked, this, &TRMainSettingsPage::InternalSoundRGClick);
    connect(LCDBacklightRG, &TRadioGroup::Clicked, this, &TRMainSettingsPage::LCDBacklightRGClick);
}

void TRMainSettingsPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    const bool classic = SarvoMap::VariantLetter(map) != 'e';
    for (QWidget* control : {static_cast<QWidget*>(ExternalSoundLabel), static_cast<QWidget*>(ExternalSound),
                             static_cast<QWidget*>(ExternalSoundRangeLabel)})
        control->setVisible(classic);
    if (classic)
        ExternalSound->setValue(PageBlocks::ReadByte(map, "external_sound_time", 0));

    const bool wide = SarvoMap::IsPartitions48(map);
    DisplayModeLabel->setVisible(wide);
    DisplayModeCB->setVisible(wide);
    if (wide)
        DisplayModeCB->setCurrentIndex(PageBlocks::ReadByte(map, "display_mode", 0));

    m_passwords->Load(map);
    ConfirmPaswrd->SetItemIndex(PageBlocks::ReadByte(map, "pw_reset", 0) & 1);
    Timesound->setValue(PageBlocks::ReadByte(map, "internal_sound", 1));
    InternalSoundRG->SetItemIndex(PageBlocks::ReadByte(map, "internal_sound", 0));
    LCDBacklightRG->SetItemIndex(PageBlocks::ReadByte(map, "lcd_highlight", 0));
    TimeLCD->setValue(PageBlocks::ReadByte(map, "lcd_highlight", 1));
    InternalSoundRGClick();
    LCDBacklightRGClick();
}

void TRMainSettingsPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    if (SarvoMap::IsPartitions48(map))
        PageBlocks::StoreByte(map, "display_mode",
                              IndexByte(DisplayModeCB->currentIndex(), PageBlocks::ReadByte(map, "display_mode", 0)));
    m_passwords->Store(map);
    PageBlocks::StoreByte(map, "pw_reset",
                          IndexByte(ConfirmPaswrd->ItemIndex(), PageBlocks::ReadByte(map, "pw_reset", 0)));
    const std::uint8_t sound[2] = {IndexByte(InternalSoundRG->ItemIndex(), PageBlocks::ReadByte(map, "internal_sound", 0)),
                                   static_cast<std::uint8_t>(Timesound->value())};
    PageBlocks::Store(map, "internal_sound", sound);
    const std::uint8_t backlight[2] = {
        IndexByte(LCDBacklightRG->ItemIndex(), PageBlocks::ReadByte(map, "lcd_highlight", 0)),
        static_cast<std::uint8_t>(TimeLCD->value())};
    PageBlocks::Store(map, "lcd_highlight", backlight);
    if (SarvoMap::VariantLetter(map) != 'e')
        PageBlocks::StoreByte(map, "external_sound_time", static_cast<std::uint8_t>(ExternalSound->value()));
}

void TRMainSettingsPage::InternalSoundRGClick()
{
    Timesound->setEnabled(InternalSoundRG->ItemIndex() != kSoundOff);
}

void TRMainSettingsPage::LCDBacklightRGClick()
{
    TimeLCD->setEnabled(LCDBacklightRG->ItemIndex() == kBacklightAuto);
}
