#pragma once

#include "editor/pages/PanelSettingsPage.h"

class TCheckListBox;

// The event categories the panel shows on its display.
class TRDisplayFilterPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRDisplayFilterPage(QWidget* parent = nullptr);

protected:
    void LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form) override;
    void StoreInto(SarvoMap::TSarvoMemoryMap& map) override;

private:
    void FillItems();

    TCheckListBox* DisplayFilterList;
};
