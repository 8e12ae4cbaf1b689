/*
 * Declares the main settings page of system 1 and 3 panels. Its load and store hooks add password
 * handling and duration enabling to what the field bindings do.
 */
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

    // Set in BindFields, which the constructor calls, so it is non-null once the page is built.
    TPasswordPair* Passwords() const { return m_passwords; }

protected:
    void AfterLoad(TPageContext& context, const TCapabilities& capabilities) override;
    void StoreRules(SarvoMap::TSarvoMemoryMap& map, const TCapabilities& capabilities) override;

private:
    void BindFields();
    void InternalSoundRGClick();
    void LCDBacklightRGClick();

    TPasswordEdit* UserPwdEdit;
    TPasswordEdit* EngineerPwdEdit;
    TRadioGroup* ConfirmPaswrd;
    TRadioGroup* InternalSoundRG;
    QLabel* TimesoundLabel;
    TByteSpinBox* Timesound;
    TRadioGroup* LCDBacklightRG;
    QLabel* TimeLCDLabel;
    TByteSpinBox* TimeLCD;
    QLabel* ExternalSoundLabel;
    TByteSpinBox* ExternalSound;
    QLabel* ExternalSoundRangeLabel;
    QLabel* DisplayModeLabel;
    QComboBox* DisplayModeCB;
    // Created in BindFields with the page as its Qt parent.
    TPasswordPair* m_passwords = nullptr;
};
