#pragma once

#include "editor/pages/PanelSettingsPage.h"

class TCheckListBox;

// Which radio devices switch the bell on with their alarm.
class TRBellSettingsPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRBellSettingsPage(QWidget* parent = nullptr);

protected:
    void LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form) override;
    void StoreInto(SarvoMap::TSarvoMemoryMap& map) override;

private:
    TCheckListBox* BellLB;
};
