#include "editor/pages/RQvMainSettingsPage.h"

#include "configmodel/PanelSettingsCodec.h"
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

namespace PS = SarvoMap::PanelSettings;

namespace {

enum TSoundMode { kSoundOff = 1 };
enum TBacklightMode { kBacklightAuto = 2 };

std::uint8_t IndexByte(int index, std::uint8_t stored)
{
    return index < 0 ? stored : static_cast<std::uint8_t>(index);
}

} // namespace

TRQvMainSettingsPage::TRQvMainSettingsPage(QWidget* parent)
    : TPanelSettingsPage(QStringLiteral("RQvMainSettingsTS"), parent)
{
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    Body()->addStretch(1);

    QvUserPwdEdit = new TPasswordEdit(QStringLiteral("QvUserPwdEdit"), 6, QStringLiteral("123"), GroupBox());
    QvEngineerPwdEdit = new TPasswordEdit(QStringLiteral("QvEngineerPwdEdit"), 4, QStringLiteral("1234"), GroupBox());
    grid->addWidget(new QLabel(tr("Пароль администратора"), GroupBox()), 0, 0);
    grid->addWidget(QvUserPwdEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Пароль инженера"), GroupBox()), 1, 0);
    grid->addWidget(QvEngineerPwdEdit, 1, 1);
    m_passwords = new TPasswordPair(QvUserPwdEdit, QvEngineerPwdEdit, TPasswordPair::TEncodingRule::AlwaysDigits, this);

    QvConfirmPaswrd = new TRadioGroup(QStringLiteral("QvConfirmPaswrd"), tr("Сброс пароля инженера"),
                                      {tr("Разрешен"), tr("Запрещен")}, GroupBox());
    grid->addWidget(QvConfirmPaswrd, 2, 0, 1, 2);

    DeviceSpeedCmB = new QComboBox(GroupBox());
    DeviceSpeedCmB->setObjectName(QStringLiteral("DeviceSpeedCmB"));
    DeviceSpeedCmB->addItems({QStringLiteral("1200"), QStringLiteral("4800")});
    grid->addWidget(new QLabel(tr("Скорость обмена с приборами"), GroupBox()), 3, 0);
    grid->addWidget(DeviceSpeedCmB, 3, 1);

    QvInternalSoundRG = new TRadioGroup(QStringLiteral("QvInternalSoundRG"), tr("Встроенный звук"),
                                        {tr("Включен"), tr("Выключен"), tr("Только тревога")}, GroupBox());
    QvTimesound = new TByteSpinBox(QStringLiteral("QvTimesound"), QStringLiteral("QvTimesoundEdit"), 0, 254, GroupBox());
    grid->addWidget(QvInternalSoundRG, 4, 0);
    grid->addWidget(QvTimesound, 4, 1, Qt::AlignBottom);

    QvLCDBacklightRG = new TRadioGroup(QStringLiteral("QvLCDBacklightRG"), tr("Подсветка индикатора"),
                                       {tr("Включена"), tr("Выключена"), tr("Автомат.")}, GroupBox());
    QvTimeLCD = new TByteSpinBox(QStringLiteral("QvTimeLCD"), QStringLiteral("QvTimeLcdEdit"), 0, 254, GroupBox());
    grid->addWidget(QvLCDBacklightRG, 5, 0);
    grid->addWidget(QvTimeLCD, 5, 1, Qt::AlignBottom);

    for (TPasswordEdit* edit : {QvUserPwdEdit, QvEngineerPwdEdit}) {
        Track(static_cast<QWidget*>(edit));
        connect(edit, &QLineEdit::textEdited, this, &TRQvMainSettingsPage::Changed);
    }
    for (TRadioGroup* group : {QvConfirmPaswrd, QvInternalSoundRG, QvLCDBacklightRG})
        Track(group);
    Track(QvTimesound);
    Track(QvTimeLCD);
    Track(DeviceSpeedCmB);
    connect(QvInternalSoundRG, &TRadioGroup::Clicked, this, &TRQvMainSettingsPage::QvInternalSoundRGClick);
    connect(QvLCDBacklightRG, &TRadioGroup::Clicked, this, &TRQvMainSettingsPage::QvLCDBacklightRGClick);
}

void TRQvMainSettingsPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    m_passwords->Load(map);
    QvConfirmPaswrd->SetItemIndex(PageBlocks::ReadByte(map, "pw_reset", 0));
    DeviceSpeedCmB->setCurrentIndex(PS::SpeedIndexOf(PageBlocks::ReadByte(map, "speed_lin", 0)));
    QvInternalSoundRG->SetItemIndex(PageBlocks::ReadByte(map, "internal_sound", 0));
    QvTimesound->setValue(PageBlocks::ReadByte(map, "internal_sound", 1));
    QvLCDBacklightRG->SetItemIndex(PageBlocks::ReadByte(map, "lcd_backlight", 0));
    QvTimeLCD->setValue(PageBlocks::ReadByte(map, "lcd_backlight", 1));
    QvInternalSoundRGClick();
    QvLCDBacklightRGClick();
}

void TRQvMainSettingsPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    m_passwords->Store(map);
    PageBlocks::StoreByte(map, "pw_reset",
                          IndexByte(QvConfirmPaswrd->ItemIndex(), PageBlocks::ReadByte(map, "pw_reset", 0)));
    PageBlocks::StoreByte(map, "speed_lin", PS::SpeedByteOf(DeviceSpeedCmB->currentIndex()));
    const std::uint8_t sound[2] = {
        IndexByte(QvInternalSoundRG->ItemIndex(), PageBlocks::ReadByte(map, "internal_sound", 0)),
        static_cast<std::uint8_t>(QvTimesound->value())};
    PageBlocks::Store(map, "internal_sound", sound);
    const std::uint8_t backlight[2] = {
        IndexByte(QvLCDBacklightRG->ItemIndex(), PageBlocks::ReadByte(map, "lcd_backlight", 0)),
        static_cast<std::uint8_t>(QvTimeLCD->value())};
    PageBlocks::Store(map, "lcd_backlight", backlight);
}

void TRQvMainSettingsPage::QvInternalSoundRGClick()
{
    QvTimesound->setEnabled(QvInternalSoundRG->ItemIndex() != kSoundOff);
}

void TRQvMainSettingsPage::QvLCDBacklightRGClick()
{
    QvTimeLCD->setEnabled(QvLCDBacklightRG->ItemIndex() == kBacklightAuto);
}
