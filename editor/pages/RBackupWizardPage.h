#pragma once

#include "configmodel/BackupFileName.h"
#include "editor/SettingsPage.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TBackupSession;
class TClock;
class TDeviceConnection;
class TPageContext;
class TRadioGroup;

// The backup work area: a wizard that creates a registration backup of a panel, a
// receiver or repeater, or the RPP module, or restores one into such a device. The
// steps are the pages of `BackupWizard` (tabs hidden), driven by `WizPrev`, `WizNext`
// and `WizFinish`; only "Далее >" talks to the device, through a TBackupSession with a
// map of its own. The window lends it the device connection and its status bar.
class TRBackupWizardPage : public TSettingsPage {
    Q_OBJECT
public:
    struct THost {
        std::function<TDeviceConnection*()> Connection;
        std::function<QString()> DataFolder;   // the memory-map definitions
        std::function<QString()> BackupFolder; // the user's registration backups
        std::function<void(int panel, const QString& text)> Status;
        std::function<void(bool busy)> Busy;   // no second exchange while one runs
        std::function<void()> PumpMessages;    // lets the step just shown paint
        std::function<void()> ResetGauge;      // the progress of a finished transfer
        TClock* Clock = nullptr;               // the pauses before talking to the device
        std::function<SarvoMap::TCalendarDate()> Today;
    };

    explicit TRBackupWizardPage(TPageContext& context);
    ~TRBackupWizardPage() override;

    void SetHost(THost host);
    // Shows the first step of the create (false) or restore (true) mode under `caption`.
    void Start(bool restore, const QString& caption);
    // Frees the wizard's map and releases the device (leaving the work area).
    void Release();
    // The object name of the step shown ("StepC3").
    QString CurrentStep() const;

protected:
    // A click on the wrapped caption of the default-name check box ticks it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* AddStep(const QString& name, const QString& text);
    void BuildCreateSteps();
    void BuildParameters(QWidget* step);
    void BuildRestoreSteps();
    void BuildButtons();
    void ShowStep(const QString& name);
    void SetButtons(bool prev, bool next, bool finish);
    void SetStatus(int panel, const QString& text);
    void Pause(uint32_t ms);
    void ShowDeviceLine();

    void TypeChosen(int index);
    void PrevClicked();
    void NextClicked();
    void FinishClicked();
    void CreateConnect();
    void PrepareParameters();
    void ParametersChanged();
    void CreateSave();
    void RestoreConnect();
    void RestoreModeChosen();
    void BrowseClicked();
    void RestoreWrite();
    QString ChosenTarget();
    void ClearChoices();

    TPageContext& m_context;
    THost m_host;
    std::unique_ptr<TBackupSession> m_session;
    bool m_restore = false;
    int m_kind = -1;

    QStackedWidget* m_wizard = nullptr;
    TRadioGroup* m_createType = nullptr;
    TRadioGroup* m_restoreType = nullptr;
    QLabel* m_createDescription = nullptr;
    QLabel* m_restoreDescription = nullptr;
    QLineEdit* m_objectNumber = nullptr;
    QComboBox* m_address = nullptr;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_defaultName = nullptr;
    QLineEdit* m_configCode = nullptr;
    QCheckBox* m_useDefaultName = nullptr;
    QLabel* m_useDefaultNameCaption = nullptr;
    QList<QWidget*> m_radioRows;
    QList<QWidget*> m_modeRow;
    QLineEdit* m_backupFile = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_restoreMode = nullptr;
    QLabel* m_restoreModeLabel = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
};
