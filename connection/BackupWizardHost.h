#pragma once

#include "editor/pages/RBackupWizardPage.h"

#include <QString>

class TConnectionControl;
class TZDevSettingsForm;

// Lends the backup wizard page what it needs of the window: the controller's device
// connection (the wizard connects on it as its own steps say), the status bar, the
// folders and the busy state that keeps a second exchange from starting.
class TBackupWizardHost {
public:
    static void Attach(TConnectionControl& control, TZDevSettingsForm& form);
    // The registration-backup folder of the program settings; a relative one lies in
    // the program folder.
    static QString BackupFolder(TZDevSettingsForm& form);

private:
    static TRBackupWizardPage::THost Host(TConnectionControl& control, TZDevSettingsForm& form);
};
