/*
 * Declares the power supervision page. On top of its bindings, it keeps the spin box ranges linked
 * and converts the thresholds when the module changes.
 */
#pragma once

#include "editor/pages/PanelSettingsPage.h"

#include "configmodel/PanelSettingsCodec.h"

class QComboBox;
class QLabel;
class TByteSpinBox;
class TChoiceBinding;
class TVoltageSpinBox;

// Thresholds of the mains and battery supervision and the kind of power supply module.
class TRPowerManagmentPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRPowerManagmentPage(QWidget* parent = nullptr);

protected:
    void BeforeLoad(TPageContext& context, const TCapabilities& capabilities) override;
    void AfterLoad(TPageContext& context, const TCapabilities& capabilities) override;

private:
    void BindFields();
    // Collects the six current values; Show writes them back in an order that keeps each fault
    // threshold inside its restore cap.
    SarvoMap::PanelSettings::TPowerSettings Settings() const;
    void Show(const SarvoMap::PanelSettings::TPowerSettings& settings);
    void SetMainsMinimum(int minimum);
    void PluggedLnVoltageChange();
    void BattVoltageChange();
    void PowerSupplyModuleCBChange(int index);

    TVoltageSpinBox* PluggedLnVoltage;
    TVoltageSpinBox* GotoBattVoltage;
    TByteSpinBox* DelayGotoBatt;
    TVoltageSpinBox* BattVoltage;
    TVoltageSpinBox* DischargeVoltage;
    QLabel* PowerSupplyModuleLabel;
    QComboBox* PowerSupplyModuleCB;
    // The module list's binding, kept so that the module byte can be read as it was loaded.
    TChoiceBinding* m_module = nullptr;
};
