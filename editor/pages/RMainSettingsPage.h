#pragma once

#include "editor/pages/PanelSettingsPage.h"

class QComboBox;
class QLabel;
class TByteSpinBox;
class TPasswordEdit;
class TPasswordPair;
class TRadioGroup;

// Passwords, sounds, backlight and display mode of the system 1 and 3 panels.
class TRMainSettingsPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRMainSettingsPage(QWidget* parent = nullptr);

    TPasswordPair* Passwords() const { return m_passwords; }

protected:
    void LoadFrom(SarvoMap::TSarvoMemoryMap& map, TZDevSettingsForm* form) override;
    void StoreInto(SarvoMap::TSarvoMemoryMap& map) override;

private:
    void InternalSoundRGClick();
    void LCDBacklightRGClick();

    TPasswordEdit* UserPwdEdit;
    TPasswordEdit* EngineerPwdEdit;
    TRadioGroup* ConfirmPaswrd;
    TRadioGroup* InternalSoundRG;
    TByteSpinBox* Timesound;
    TRadioGroup* LCDBacklightRG;
    TByteSpinBox* TimeLCD;
    QLabel* ExternalSoundLabel;
    TByteSpinBox* ExternalSound;
    QLabel* ExternalSoundRangeLabel;
    QLabel* DisplayModeLabel;
    QComboBox* DisplayModeCB;
    TPasswordPair* m_passwords;
};
