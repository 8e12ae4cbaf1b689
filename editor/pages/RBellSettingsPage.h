#pragma once

#include "editor/pages/PanelSettingsPage.h"

class TCheckListBox;
class TPageContext;

// Which radio devices switch the bell on with their alarm.
class TRBellSettingsPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    // The item names are catalogue messages.
    explicit TRBellSettingsPage(TPageContext& context, QWidget* parent = nullptr);

private:
    TCheckListBox* BellLB;
};
