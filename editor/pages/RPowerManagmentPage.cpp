/*
 * Edits the mains and battery thresholds, the delay before the change to battery and the kind of
 * power supply module. Each fault threshold is kept at or below its restore threshold, and the
 * mains thresholds are kept above a floor that depends on the module. Each restore spin box's
 * valueChanged lowers or raises the maximum of its fault spin box. BeforeLoad widens every range
 * so a load is not clamped by the previous configuration, and AfterLoad sets the floor from the
 * loaded module byte and applies the caps again. A module picked from the list converts the
 * current values and shows the result.
 */
#include "editor/pages/RPowerManagmentPage.h"

#include "editor/bindings/ChoiceBinding.h"
#include "editor/bindings/NumberBinding.h"
#include "editor/pages/ByteSpinBox.h"
#include "editor/pages/VoltageSpinBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kBlock[] = "power_monitor";
const std::vector<std::string> kRecord{"TPowerSupplyMonitor"};

} // namespace

TRPowerManagmentPage::TRPowerManagmentPage(QWidget* parent)
    : TPanelSettingsPage(QStringLiteral("RPowerManagmentTS"), parent)
{
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    Body()->addStretch(1);

    PluggedLnVoltage = new TVoltageSpinBox(QStringLiteral("PluggedLnVoltage"), PS::kMainsFloorExternal,
                                           PS::kVoltageCeiling, GroupBox());
    GotoBattVoltage = new TVoltageSpinBox(QStringLiteral("GotoBattVoltage"), PS::kMainsFloorExternal,
                                          PS::kVoltageCeiling, GroupBox());
    DelayGotoBatt = new TByteSpinBox(QStringLiteral("DelayGotoBatt"), QStringLiteral("DelayGotoBattEdit"), 0, 255,
                                     GroupBox());
    BattVoltage = new TVoltageSpinBox(QStringLiteral("BattVoltage"), PS::kBatteryFloor, PS::kVoltageCeiling, GroupBox());
    DischargeVoltage = new TVoltageSpinBox(QStringLiteral("DischargeVoltage"), PS::kBatteryFloor, PS::kVoltageCeiling,
                                           GroupBox());
    PowerSupplyModuleLabel = new QLabel(tr("МИП/Внеш.ИП"), GroupBox());
    PowerSupplyModuleLabel->setObjectName(QStringLiteral("PowerSupplyModuleLabel"));
    PowerSupplyModuleCB = new QComboBox(GroupBox());
    PowerSupplyModuleCB->setObjectName(QStringLiteral("PowerSupplyModuleCB"));
    PowerSupplyModuleCB->addItems({tr("Внешний ИП"), tr("МИП")});

    // These caption/control pairs fill grid rows 0 to 4 in this order; the module row comes after
    // them, at row 5.
    const std::pair<QString, QWidget*> rows[] = {
        {tr("Сеть: порог восстановления, В"), PluggedLnVoltage},
        {tr("Сеть: порог неисправности, В"), GotoBattVoltage},
        {tr("Задержка события перехода на резерв, мин"), DelayGotoBatt},
        {tr("Аккумулятор: порог восстановления, В"), BattVoltage},
        {tr("Аккумулятор: порог неисправности, В"), DischargeVoltage},
    };
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(new QLabel(caption, GroupBox()), row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addWidget(PowerSupplyModuleLabel, row, 0);
    grid->addWidget(PowerSupplyModuleCB, row, 1);

    BindFields();
    connect(PluggedLnVoltage, &QSpinBox::valueChanged, this, &TRPowerManagmentPage::PluggedLnVoltageChange);
    connect(BattVoltage, &QSpinBox::valueChanged, this, &TRPowerManagmentPage::BattVoltageChange);
    // activated fires only on a user's choice, even when the same item is picked again, so loading
    // the module byte does not start the conversion.
    connect(PowerSupplyModuleCB, &QComboBox::activated, this, &TRPowerManagmentPage::PowerSupplyModuleCBChange);
}

void TRPowerManagmentPage::BindFields()
{
    // The module first: it sets the floor of the mains thresholds; each restore
    // threshold before the fault threshold it caps.
    m_module = &Bind<TChoiceBinding>(PowerSupplyModuleCB, kBlock, 5, kRecord);
    Bind<TNumberBinding>(PluggedLnVoltage, kBlock, 0, kRecord);
    Bind<TNumberBinding>(GotoBattVoltage, kBlock, 1, kRecord);
    Bind<TNumberBinding>(DelayGotoBatt, kBlock, 2, kRecord);
    Bind<TNumberBinding>(BattVoltage, kBlock, 3, kRecord);
    Bind<TNumberBinding>(DischargeVoltage, kBlock, 4, kRecord);
}

void TRPowerManagmentPage::BeforeLoad(TPageContext&, const TCapabilities& capabilities)
{
    // Without SupplyModuleChoice the module row is hidden, and AfterLoad then always uses the
    // external-supply floor.
    PowerSupplyModuleLabel->setVisible(capabilities.SupplyModuleChoice);
    PowerSupplyModuleCB->setVisible(capabilities.SupplyModuleChoice);
    // No floor of the configuration shown before may bend the stored thresholds; the
    // floor of this one is set once its module is known.
    SetMainsMinimum(PS::kBatteryFloor);
    // The maxima are reset because the change handlers had lowered them to the last restore
    // values. Example: a fault value of 190 loaded while the old restore cap is still 180 would be
    // clamped to 180.
    PluggedLnVoltage->setMaximum(PS::kVoltageCeiling);
    GotoBattVoltage->setMaximum(PS::kVoltageCeiling);
    BattVoltage->setMaximum(PS::kVoltageCeiling);
    DischargeVoltage->setMaximum(PS::kVoltageCeiling);
}

void TRPowerManagmentPage::AfterLoad(TPageContext&, const TCapabilities& capabilities)
{
    // mip is true only when the panel offers the choice and the loaded byte is not the external
    // supply.
    const bool mip = capabilities.SupplyModuleChoice && m_module->LoadedByte() != PS::kExternalSupply;
    SetMainsMinimum(mip ? PS::kMainsFloorMip : PS::kMainsFloorExternal);
    PluggedLnVoltageChange();
    BattVoltageChange();
}

SarvoMap::PanelSettings::TPowerSettings TRPowerManagmentPage::Settings() const
{
    // A module byte the list does not know is kept as it was read.
    const int module = PowerSupplyModuleCB->currentIndex();
    return {PluggedLnVoltage->value(), GotoBattVoltage->value(), DelayGotoBatt->value(),
            BattVoltage->value(),      DischargeVoltage->value(), module < 0 ? m_module->LoadedByte() : module};
}

void TRPowerManagmentPage::Show(const SarvoMap::PanelSettings::TPowerSettings& settings)
{
    // Restore thresholds first: each one is the ceiling of its fault threshold.
    PluggedLnVoltage->setValue(settings.MainsRestore);
    // Example: with an old restore value of 180 and new values of 200 and 190, setting the fault
    // value first would clamp it to 180.
    PluggedLnVoltageChange();
    GotoBattVoltage->setValue(settings.MainsFault);
    DelayGotoBatt->setValue(settings.DelayMinutes);
    BattVoltage->setValue(settings.BatteryRestore);
    BattVoltageChange();
    DischargeVoltage->setValue(settings.BatteryFault);
}

void TRPowerManagmentPage::SetMainsMinimum(int minimum)
{
    PluggedLnVoltage->setMinimum(minimum);
    // QSpinBox raises the maximum to any new minimum above it. Capping the minimum keeps the fault
    // threshold's cap at the restore value: with a floor of 150 and a cap of 140, the minimum
    // becomes 140.
    GotoBattVoltage->setMinimum(std::min(minimum, GotoBattVoltage->maximum()));
}

void TRPowerManagmentPage::PluggedLnVoltageChange()
{
    // A maximum below the current value lowers the value to it, so lowering the restore threshold
    // also drags the fault threshold down.
    GotoBattVoltage->setMaximum(PluggedLnVoltage->value());
}

void TRPowerManagmentPage::BattVoltageChange()
{
    DischargeVoltage->setMaximum(BattVoltage->value());
}

void TRPowerManagmentPage::PowerSupplyModuleCBChange(int index)
{
    // Settings() is read before the floor changes, so the conversion sees the values as they stood
    // under the old module.
    PS::TPowerSettings settings = PS::ApplySupplyModule(Settings(), index);
    const int floor = index == PS::kMipSupply ? PS::kMainsFloorMip : PS::kMainsFloorExternal;
    SetMainsMinimum(floor);
    Show(settings);
    Changed();
}
