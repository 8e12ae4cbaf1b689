#pragma once

#include "editor/pages/PanelSettingsPage.h"

class TCheckListBox;

// The event categories the panel shows on its display.
class TRDisplayFilterPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRDisplayFilterPage(QWidget* parent = nullptr);

protected:
    void BeforeLoad(TPageContext& context, const TCapabilities& capabilities) override;

private:
    TCheckListBox* DisplayFilterList;
};
