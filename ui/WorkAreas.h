#pragma once

class TZDevSettingsForm;

// The six work areas of the main window, and what each switches on.
enum TWorkArea { WorkAreaNone = 0, WorkAreaDeviceFirmware = 1, WorkAreaModuleFirmware = 2, WorkAreaDeviceSettings = 3,
                 WorkAreaBackup = 4, WorkAreaEventLog = 5, WorkAreaRadioNetwork = 6 };

// Shows the actions, menus, page and help page of a work area.
void ApplyWorkArea(TZDevSettingsForm& form, TWorkArea area);
