#pragma once

#include <QString>

// The program settings the controllers act on, as they stand in the settings dialog
// when asked. Folders are as the user typed them (relative ones lie in the program's
// folder); empty means the default.
struct TProgramSettings {
    QString FirmwareFolder;
    QString ConfigurationFolder;
    QString ReportFolder;
    QString BackupFolder;
    // List every firmware file at hand on entering a firmware area.
    bool ShowAllFirmware = false;
    // The Demo system (index into TAppSettingsForm::DemoSystems()).
    int DemoSystem = 0;
};
