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
    void AfterLoad(TPageContext& context, const TCapabilities& capabilities) override;

private:
    void PartStateMemSwitchOnChBClick();

    QCheckBox* PartStateMemSwitchOnChB;
    TCheckListBox* PartitionsStateMemList;
};
