#pragma once

#include "editor/pages/PanelSettingsPage.h"

#include <QPointer>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TRadioGroup;

// Communicators, the extended LIN protocol per radio receiver, the external keypad and
// clearing the panel's event log.
class TRSpecSettingsPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRSpecSettingsPage(QWidget* parent = nullptr);

protected:
    void AfterLoad(TPageContext& context, const TCapabilities& capabilities) override;

private:
    void BindFields();
    void ClearEventlogBtnClick();

    TRadioGroup* TelComm;
    QLabel* PstnModemLabel;
    TRadioGroup* GSMComm;
    TRadioGroup* ExternalKB;
    QGroupBox* UseExtLIN;
    std::array<QCheckBox*, 4> Rpu{};
    QPushButton* ClearEventlogBtn;
    QPointer<TPageContext> m_context;
};
