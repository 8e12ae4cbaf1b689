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
    void LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form) override;
    void StoreInto(SarvoMap::TSarvoMemoryMap& map) override;

private:
    void LoadReceiverBoxes(const SarvoMap::TSarvoMemoryMap& map);
    void StoreReceiverBoxes(SarvoMap::TSarvoMemoryMap& map);
    void ClearEventlogBtnClick();

    TRadioGroup* TelComm;
    QLabel* PstnModemLabel;
    TRadioGroup* GSMComm;
    TRadioGroup* ExternalKB;
    QGroupBox* UseExtLIN;
    std::array<QCheckBox*, 4> Rpu{};
    QPushButton* ClearEventlogBtn;
    QPointer<TZDevSettingsForm> m_form;
};
