#pragma once

#include "editor/pages/PanelSettingsPage.h"

class QCheckBox;
class TCheckListBox;

// Which partitions keep their arming state over a power loss.
class TRPartitionsStateMemPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRPartitionsStateMemPage(QWidget* parent = nullptr);

protected:
    void LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form) override;
    void StoreInto(SarvoMap::TSarvoMemoryMap& map) override;

private:
    void PartStateMemSwitchOnChBClick();

    QCheckBox* PartStateMemSwitchOnChB;
    TCheckListBox* PartitionsStateMemList;
};
