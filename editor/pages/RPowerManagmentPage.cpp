#include "editor/pages/RPowerManagmentPage.h"

#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/pages/ByteSpinBox.h"
#include "editor/pages/PageBlocks.h"
#include "editor/pages/VoltageSpinBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace PS = SarvoMap::PanelSettings;

namespace {

constexpr char kBlock[] = "power_monitor";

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

    for (QSpinBox* upDown : std::initializer_list<QSpinBox*>{PluggedLnVoltage, GotoBattVoltage, DelayGotoBatt,
                                                             BattVoltage, DischargeVoltage})
        Track(upDown);
    Track(PowerSupplyModuleCB);
    connect(PluggedLnVoltage, &QSpinBox::valueChanged, this, &TRPowerManagmentPage::PluggedLnVoltageChange);
    connect(BattVoltage, &QSpinBox::valueChanged, this, &TRPowerManagmentPage::BattVoltageChange);
    connect(PowerSupplyModuleCB, &QComboBox::activated, this, &TRPowerManagmentPage::PowerSupplyModuleCBChange);
}

void TRPowerManagmentPage::LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm*)
{
    const int major = SarvoMap::VersionMajor(map);
    const bool moduleChoice = major == 1;
    PowerSupplyModuleLabel->setVisible(moduleChoice);
    PowerSupplyModuleCB->setVisible(moduleChoice);

    SarvoMap::TPowerSupplyMonitor record;
    const std::vector<std::uint8_t> bytes = PageBlocks::Read(map, kBlock);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.Bytes.size()), record.Bytes.begin());
    const PS::TPowerSettings settings = PS::DecodePowerMonitor(record);
    m_storedModule = settings.SupplyModule;
    PowerSupplyModuleCB->setCurrentIndex(settings.SupplyModule);
    SetMainsMinimum(PS::MainsMinimum(major, settings.SupplyModule));
    Show(settings);
}

void TRPowerManagmentPage::StoreInto(SarvoMap::TSarvoMemoryMap& map)
{
    if (!map.Find(kBlock))
        return;
    const SarvoMap::TPowerSupplyMonitor record = PS::EncodePowerMonitor(Settings());
    PageBlocks::Store(map, kBlock, record.Bytes);
}

SarvoMap::PanelSettings::TPowerSettings TRPowerManagmentPage::Settings() const
{
    // A module byte the list does not know is kept as it was read.
    const int module = PowerSupplyModuleCB->currentIndex();
    return {PluggedLnVoltage->value(), GotoBattVoltage->value(), DelayGotoBatt->value(),
            BattVoltage->value(),      DischargeVoltage->value(), module < 0 ? m_storedModule : module};
}

void TRPowerManagmentPage::Show(const SarvoMap::PanelSettings::TPowerSettings& settings)
{
    // Restore thresholds first: each one is the ceiling of its fault threshold.
    PluggedLnVoltage->setValue(settings.MainsRestore);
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
    GotoBattVoltage->setMinimum(std::min(minimum, GotoBattVoltage->maximum()));
}

void TRPowerManagmentPage::PluggedLnVoltageChange()
{
    GotoBattVoltage->setMaximum(PluggedLnVoltage->value());
}

void TRPowerManagmentPage::BattVoltageChange()
{
    DischargeVoltage->setMaximum(BattVoltage->value());
}

void TRPowerManagmentPage::PowerSupplyModuleCBChange(int index)
{
    PS::TPowerSettings settings = PS::ApplySupplyModule(Settings(), index);
    const int floor = index == PS::kMipSupply ? PS::kMainsFloorMip : PS::kMainsFloorExternal;
    SetMainsMinimum(floor);
    Show(settings);
    Changed();
}
