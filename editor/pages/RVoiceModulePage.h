/*
 * Declares the voice-module page built in RVoiceModulePage.cpp. The base page calls BeforeLoad
 * before bound values are loaded and AfterLoad after. The private click and change handlers keep
 * the enabled states and the volume label consistent with the loaded and edited values.
 */
#pragma once

#include "editor/pages/PanelSettingsPage.h"

class QCheckBox;
class QLabel;
class QSlider;
class QTimeEdit;
class TCheckListBox;

// The voice module: on/off, volume, which messages it plays, reminders and the silence
// interval.
class TRVoiceModulePage : public TPanelSettingsPage {
    Q_OBJECT
public:
    explicit TRVoiceModulePage(QWidget* parent = nullptr);

protected:
    // Runs before the bound values arrive, so it can only adjust which items are enabled.
    void BeforeLoad(TPageContext& context, const TCapabilities& capabilities) override;
    void AfterLoad(TPageContext& context, const TCapabilities& capabilities) override;

private:
    void BindFields();
    QTimeEdit* NewTimePicker(const QString& name);
    QLabel* NewLabel(const QString& name, const QString& text);
    void EnableVMChBClick();
    void EnableAutoRemChBClick();
    void VModuleVolumeTrackBarChange();

    // All widgets are created with the page's group box as parent, which owns them.
    QCheckBox* EnableVMChB;
    QLabel* VolumeCaption;
    QSlider* VModuleVolumeTrackBar;
    QLabel* VModuleVolumeLabel;
    QCheckBox* EnableAutoRemChB;
    QLabel* AutoRemL1Label;
    QTimeEdit* AutoRemL1DTP;
    QLabel* AutoRemL2Label;
    QTimeEdit* AutoRemL2DTP;
    QLabel* SilenceStartLabel;
    QTimeEdit* SilenceStartDTP;
    QLabel* SilenceEndLabel;
    QTimeEdit* SilenceEndDTP;
    QCheckBox* ReminderAfterDisarmChB;
    // Items follow the order of PlaybackItems in the .cpp.
    TCheckListBox* IzvStatusCheckListBox;
    TCheckListBox* RemindersCheckListBox;
};
