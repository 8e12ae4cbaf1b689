/*
 * Builds the main settings page of QV panels: the administrator and engineer passwords, password
 * reset, exchange speed with devices, internal sound and backlight, each bound to a block of the
 * memory map. After a load, the password pair receives the panel's capabilities and the two
 * handlers decide whether the sound and backlight durations can be edited. Storing the page adds
 * the pair's rules to the map.
 */
#include "editor/pages/RQvMainSettingsPage.h"

#include "configmodel/PanelSettingsCodec.h"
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

namespace PS = SarvoMap::PanelSettings;

namespace {

// Index 1 is the second sound item, "Выключен"; index 2 is the third backlight item, "Автомат.".
enum TSoundMode { kSoundOff = 1 };
enum TBacklightMode { kBacklightAuto = 2 };

const std::vector<std::string> kByte{"Byte"};
const std::vector<std::string> kModeTime{"TModeTime"};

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

    QvConfirmPaswrd = new TRadioGroup(QStringLiteral("QvConfirmPaswrd"), tr("Сброс пароля инженера"),
                                      {tr("Разрешен"), tr("Запрещен")}, GroupBox());
    grid->addWidget(QvConfirmPaswrd, 2, 0, 1, 2);

    DeviceSpeedCmB = new QComboBox(GroupBox());
    DeviceSpeedCmB->setObjectName(QStringLiteral("DeviceSpeedCmB"));
    // Only two speeds are listed; the stored byte reaches this list through the binding's codec,
    // not as a direct index.
    DeviceSpeedCmB->addItems({QStringLiteral("1200"), QStringLiteral("4800")});
    grid->addWidget(new QLabel(tr("Скорость обмена с приборами"), GroupBox()), 3, 0);
    grid->addWidget(DeviceSpeedCmB, 3, 1);

    QvInternalSoundRG = new TRadioGroup(QStringLiteral("QvInternalSoundRG"), tr("Встроенный звук"),
                                        {tr("Включен"), tr("Выключен"), tr("Только тревога")}, GroupBox());
    QvTimesound = new TByteSpinBox(QStringLiteral("QvTimesound"), QStringLiteral("QvTimesoundEdit"), 0, 254, GroupBox());
    grid->addWidget(QvInternalSoundRG, 4, 0);
    // The caption labels made by NewLabel are not kept, so the handlers enable and disable only
    // the spin boxes.
    grid->addLayout(QvTimesound->UnderCaption(NewLabel(QStringLiteral("QvTimesoundLabel"), tr("Длительность звука, с"))),
                    4, 1);

    QvLCDBacklightRG = new TRadioGroup(QStringLiteral("QvLCDBacklightRG"), tr("Подсветка индикатора"),
                                       {tr("Включена"), tr("Выключена"), tr("Автомат.")}, GroupBox());
    QvTimeLCD = new TByteSpinBox(QStringLiteral("QvTimeLCD"), QStringLiteral("QvTimeLcdEdit"), 0, 254, GroupBox());
    grid->addWidget(QvLCDBacklightRG, 5, 0);
    grid->addLayout(QvTimeLCD->UnderCaption(NewLabel(QStringLiteral("QvTimeLCDLabel"), tr("Длительность подсветки, с"))),
                    5, 1);

    BindFields();
    connect(QvInternalSoundRG, &TRadioGroup::Clicked, this, &TRQvMainSettingsPage::QvInternalSoundRGClick);
    connect(QvLCDBacklightRG, &TRadioGroup::Clicked, this, &TRQvMainSettingsPage::QvLCDBacklightRGClick);
}

// Creates a caption inside the page's group box and gives it the given object name.
QLabel* TRQvMainSettingsPage::NewLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, GroupBox());
    label->setObjectName(name);
    return label;
}

void TRQvMainSettingsPage::BindFields()
{
    // The QV panels keep both passwords as digits whatever their family.
    using TRule = TPasswordBinding::TEncodingRule;
    // Unlike the system 1 and 3 page, which uses the firmware rule, both passwords here are bound
    // with the lengths of their edits, 6 and 4.
    auto& user = Bind<TPasswordBinding>(QvUserPwdEdit, "user_pw", 6, TRule::AlwaysDigits);
    auto& engineer = Bind<TPasswordBinding>(QvEngineerPwdEdit, "engineer_pw", 4, TRule::AlwaysDigits);
    m_passwords = new TPasswordPair(QvUserPwdEdit, user, QvEngineerPwdEdit, engineer, this);
    Bind<TChoiceBinding>(QvConfirmPaswrd, "pw_reset", 0, kByte);
    // The speed byte goes through the two codec functions between the memory map and the list
    // index.
    Bind<TChoiceBinding>(DeviceSpeedCmB, "speed_lin", 0, kByte).Codec(PS::SpeedIndexOf, PS::SpeedByteOf);
    // Mode and duration share the internal_sound and lcd_backlight records, at positions 0 and 1.
    Bind<TChoiceBinding>(QvInternalSoundRG, "internal_sound", 0, kModeTime);
    Bind<TNumberBinding>(QvTimesound, "internal_sound", 1, kModeTime);
    Bind<TChoiceBinding>(QvLCDBacklightRG, "lcd_backlight", 0, kModeTime);
    Bind<TNumberBinding>(QvTimeLCD, "lcd_backlight", 1, kModeTime);
}

// Runs both handlers so the enabled durations match the loaded choices without a click.
void TRQvMainSettingsPage::AfterLoad(TPageContext&, const TCapabilities& capabilities)
{
    m_passwords->SetCapabilities(capabilities);
    QvInternalSoundRGClick();
    QvLCDBacklightRGClick();
}

void TRQvMainSettingsPage::StoreRules(SarvoMap::TSarvoMemoryMap& map, const TCapabilities& capabilities)
{
    m_passwords->Store(map, capabilities);
}

void TRQvMainSettingsPage::QvInternalSoundRGClick()
{
    // Off (index 1) disables the sound duration; on (0) and alarm only (2) leave it enabled.
    QvTimesound->setEnabled(QvInternalSoundRG->ItemIndex() != kSoundOff);
}

void TRQvMainSettingsPage::QvLCDBacklightRGClick()
{
    // Only the automatic backlight (index 2) enables its duration.
    QvTimeLCD->setEnabled(QvLCDBacklightRG->ItemIndex() == kBacklightAuto);
}
