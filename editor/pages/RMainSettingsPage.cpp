/*
 * Builds the main settings page of system 1 and 3 panels and binds each control to a block of the
 * panel's memory map. The constructor lays out the grid, calls BindFields and only then wires the
 * radio groups' clicks. After each load, the password pair gets the capabilities and both click
 * handlers run again, so the duration spin boxes are enabled only when the chosen mode uses them.
 * Storing the page hands the map to the password pair.
 */
#include "editor/pages/RMainSettingsPage.h"

#include "editor/bindings/ChoiceBinding.h"
#include "editor/bindings/NumberBinding.h"
#include "editor/bindings/PasswordBinding.h"
#include "editor/pages/ByteSpinBox.h"
#include "editor/pages/PasswordEdit.h"
#include "editor/pages/PasswordPair.h"
#include "editor/pages/RadioGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// Index 1 is the second item of the internal sound group, "Выключен"; any other index leaves the
// sound duration enabled.
enum TSoundMode { kSoundOff = 1 };
// Index 2 is the third item of the backlight group, "Автомат."; only that index enables the
// backlight duration.
enum TBacklightMode { kBacklightAuto = 2 };

const std::vector<std::string> kByte{"Byte"};
const std::vector<std::string> kModeTime{"TModeTime"};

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

    ConfirmPaswrd = new TRadioGroup(QStringLiteral("ConfirmPaswrd"), tr("Сброс пароля инженера"),
                                    {tr("Разрешен"), tr("Запрещен")}, GroupBox());
    grid->addWidget(ConfirmPaswrd, 2, 0, 1, 2);

    InternalSoundRG = new TRadioGroup(QStringLiteral("InternalSoundRG"), tr("Встроенный звук"),
                                      {tr("Включен"), tr("Выключен"), tr("Только тревога")}, GroupBox());
    Timesound = new TByteSpinBox(QStringLiteral("Timesound"), QStringLiteral("EditTimesound"), 0, 255, GroupBox());
    // Kept as a member, unlike the password captions, so that InternalSoundRGClick can disable it
    // together with its spin box.
    TimesoundLabel = new QLabel(tr("Длительность звука, с"), GroupBox());
    TimesoundLabel->setObjectName(QStringLiteral("TimesoundLabel"));
    grid->addWidget(InternalSoundRG, 3, 0);
    grid->addLayout(Timesound->UnderCaption(TimesoundLabel), 3, 1);

    LCDBacklightRG = new TRadioGroup(QStringLiteral("LCDBacklightRG"), tr("Подсветка индикатора"),
                                     {tr("Включена"), tr("Выключена"), tr("Автомат.")}, GroupBox());
    TimeLCD = new TByteSpinBox(QStringLiteral("TimeLCD"), QStringLiteral("EditTimeLCD"), 0, 255, GroupBox());
    TimeLCDLabel = new QLabel(tr("Длительность подсветки, с"), GroupBox());
    TimeLCDLabel->setObjectName(QStringLiteral("TimeLCDLabel"));
    grid->addWidget(LCDBacklightRG, 4, 0);
    grid->addLayout(TimeLCD->UnderCaption(TimeLCDLabel), 4, 1);

    ExternalSoundLabel = new QLabel(tr("Длительность внешнего звука"), GroupBox());
    ExternalSoundLabel->setObjectName(QStringLiteral("ExternalSoundLabel"));
    ExternalSound = new TByteSpinBox(QStringLiteral("ExternalSound"), QStringLiteral("EditExternalSound"), 0, 254,
                                     GroupBox());
    ExternalSoundLabel->setBuddy(ExternalSound);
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
    DisplayModeLabel->setBuddy(DisplayModeCB);
    grid->addWidget(DisplayModeLabel, 6, 0);
    grid->addWidget(DisplayModeCB, 6, 1);

    // BindFields runs only after every control exists, since each Bind call is handed the widget
    // pointer.
    BindFields();
    connect(InternalSoundRG, &TRadioGroup::Clicked, this, &TRMainSettingsPage::InternalSoundRGClick);
    connect(LCDBacklightRG, &TRadioGroup::Clicked, this, &TRMainSettingsPage::LCDBacklightRGClick);
}

void TRMainSettingsPage::BindFields()
{
    using TRule = TPasswordBinding::TEncodingRule;
    // Both passwords are bound with the lengths their edits were built with, 6 and 4, and encoded
    // by the firmware rule. The pair gets both edits and both bindings so that SetCapabilities and
    // Store can handle them together.
    auto& user = Bind<TPasswordBinding>(UserPwdEdit, "user_pw", 6, TRule::ByFirmware);
    auto& engineer = Bind<TPasswordBinding>(EngineerPwdEdit, "engineer_pw", 4, TRule::ByFirmware);
    m_passwords = new TPasswordPair(UserPwdEdit, user, EngineerPwdEdit, engineer, this);
    // The pw_reset byte is read through mask 0x01.
    Bind<TChoiceBinding>(ConfirmPaswrd, "pw_reset", 0, kByte).Mask(0x01);
    // The internal_sound record holds the mode at position 0 and its duration at position 1, so
    // the radio group and the spin box share one record; lcd_highlight is laid out the same way.
    Bind<TChoiceBinding>(InternalSoundRG, "internal_sound", 0, kModeTime);
    Bind<TNumberBinding>(Timesound, "internal_sound", 1, kModeTime);
    Bind<TChoiceBinding>(LCDBacklightRG, "lcd_highlight", 0, kModeTime);
    Bind<TNumberBinding>(TimeLCD, "lcd_highlight", 1, kModeTime);
    // These two bindings are tied to the ExternalSoundTime and DisplayMode capabilities, and each
    // is given the labels that belong to its control.
    Bind<TNumberBinding>(ExternalSound, "external_sound_time", 0, kByte)
        .When(&TCapabilities::ExternalSoundTime)
        .Showing({ExternalSoundLabel, ExternalSoundRangeLabel});
    Bind<TChoiceBinding>(DisplayModeCB, "display_mode", 0, kByte)
        .When(&TCapabilities::DisplayMode)
        .Showing({DisplayModeLabel});
}

// Runs once a load has filled the controls. Both handlers run again so the enabled durations match
// the loaded choices, not just the last click.
void TRMainSettingsPage::AfterLoad(TPageContext&, const TCapabilities& capabilities)
{
    m_passwords->SetCapabilities(capabilities);
    InternalSoundRGClick();
    LCDBacklightRGClick();
}

void TRMainSettingsPage::StoreRules(SarvoMap::TSarvoMemoryMap& map, const TCapabilities& capabilities)
{
    m_passwords->Store(map, capabilities);
}

// Choosing "Только тревога" (index 2) keeps the duration enabled and "Выключен" (index 1) disables
// it; the label copies the spin box's state.
void TRMainSettingsPage::InternalSoundRGClick()
{
    Timesound->setEnabled(InternalSoundRG->ItemIndex() != kSoundOff);
    TimesoundLabel->setEnabled(Timesound->isEnabled());
}

// Backlight on (0) and off (1) both disable the duration; the label follows the spin box.
void TRMainSettingsPage::LCDBacklightRGClick()
{
    TimeLCD->setEnabled(LCDBacklightRG->ItemIndex() == kBacklightAuto);
    TimeLCDLabel->setEnabled(TimeLCD->isEnabled());
}
