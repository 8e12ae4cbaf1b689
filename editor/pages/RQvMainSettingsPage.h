/*
 * Declares the QV main settings page. Its load and store hooks add password handling and duration
 * enabling to its bindings.
 */
#pragma once

#include "editor/pages/PanelSettingsPage.h"

class QComboBox;
class QLabel;
class TByteSpinBox;
class TPasswordEdit;
class TPasswordPair;
class TRadioGroup;

// Passwords, exchange speed, sound and backlight of the system-5 (QV) panels.
class TRQvMainSettingsPage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRQvMainSettingsPage(QWidget* parent = nullptr);

    // Set in BindFields during construction.
    TPasswordPair* Passwords() const { return m_passwords; }

protected:
    void AfterLoad(TPageContext& context, const TCapabilities& capabilities) override;
    void StoreRules(SarvoMap::TSarvoMemoryMap& map, const TCapabilities& capabilities) override;

private:
    void BindFields();
    // Returns a caption label whose parent is the page's group box.
    QLabel* NewLabel(const QString& name, const QString& text);
    void QvInternalSoundRGClick();
    void QvLCDBacklightRGClick();

    TPasswordEdit* QvUserPwdEdit;
    TPasswordEdit* QvEngineerPwdEdit;
    TRadioGroup* QvConfirmPaswrd;
    // The exchange speed list; its index is converted to and from the stored byte by the binding's
    // codec.
    QComboBox* DeviceSpeedCmB;
    TRadioGroup* QvInternalSoundRG;
    TByteSpinBox* QvTimesound;
    TRadioGroup* QvLCDBacklightRG;
    TByteSpinBox* QvTimeLCD;
    TPasswordPair* m_passwords = nullptr;
};
