#pragma once

// What the user can ask of the main window through its menus and toolbar. The window
// raises each one through TZDevSettingsForm::CommandTriggered; controllers switch them
// on and off, show and hide them through the same ids. Each command's action carries
// the object name given in the comment, which is how tests press it.
enum class TWindowCommand {
    FileOpen,         // FileOpenAction
    FileSave,         // FileSaveAction
    OpenFirmwareFile, // OpenFirmwareFileAction
    ExportHtml,       // ExportHtmlAction
    ExportExcel,      // ExportExcelAction
    Exit,             // ExitAction
    Demo,             // MenuDemoAction
    Online,           // MenuOnlineAction
    Connect,          // MenuConnectAction
    Disconnect,       // MenuDisconnectAction
    Read,             // MenuReadAction
    Write,            // MenuWriteAction
    FactorySettings,  // SetFactorySettingsAction
    WriteFirmware,    // WriteFirmwareAction
    ReadEventLog,     // ReadEventLogAction
    Filter,           // FilterAction
    ShowAll,          // ShowAllAction
    AppSettings,      // AppSettingsAction
    ShowHelp,         // ShowHelpAction
    Mail,             // MailAction
    Web,              // WebAction
    About,            // AboutAction
};
inline constexpr int kWindowCommandCount = static_cast<int>(TWindowCommand::About) + 1;

// Menus whose whole entry a work area shows or hides.
enum class TWindowMenu {
    Device,        // DeviceMenu
    Filter,        // FilterMenu
    ModuleConnect, // DConnectBM: the built-in modules to connect to
};

// The collapsible categories of the left column; the values are the panels' tags.
enum class TCategory { None = 0, Firmware = 1, DeviceSettings = 2, Backup = 3, EventLog = 4, RadioNetwork = 5 };
