/*
 * Maps each work area to the state of the main window's commands and menus. A table names the
 * commands each area shows, and ApplyWorkArea applies it, then sets the connect items, the filter
 * and module menus, the toolbar spacers, the navigator page and the help page. Order matters:
 * enabling copies visibility, so visibility is set first, and the module-menu step follows the
 * connect step because it may hide Connect again.
 */
#include "ui/WorkAreas.h"

#include "editor/SettingsNavigator.h"
#include "ui/ZDevSettingsForm.h"

#include <algorithm>
#include <initializer_list>

namespace {

using enum TWindowCommand;

// Which actions each work area shows. Actions whose work is not built yet (firmware
// files and writing) are in no row: a visible action that does
// nothing would only mislead. Connect and Disconnect follow the
// connection and are decided apart.
struct TAreaRow {
    int Area;
    std::initializer_list<TWindowCommand> Shown;
};

// Rows are searched by area; a command missing from the row of its area is hidden. Example:
// Shows(WorkAreaEventLog, Filter) finds that row's list and returns true, while
// Shows(WorkAreaBackup, Filter) finds an empty list and returns false.
constexpr TAreaRow kAreaRows[] = {
    {WorkAreaNone, {}},
    {WorkAreaDeviceFirmware, {OpenFirmwareFile, WriteFirmware}},
    {WorkAreaModuleFirmware, {OpenFirmwareFile, WriteFirmware}},
    {WorkAreaDeviceSettings, {FileOpen, FileSave, FactorySettings, Write, Read}},
    {WorkAreaBackup, {}},
    {WorkAreaEventLog, {FileOpen, FileSave, ExportHtml, ExportExcel, ReadEventLog, Filter, ShowAll}},
    {WorkAreaRadioNetwork, {}},
};

bool Shows(TWorkArea area, TWindowCommand action)
{
    for (const TAreaRow& row : kAreaRows)
        if (row.Area == area)
            return std::find(row.Shown.begin(), row.Shown.end(), action) != row.Shown.end();
    return false;
}

// The commands the rows decide; the others do not depend on the work area.
constexpr TWindowCommand kAreaCommands[] = {FileOpen, FileSave, OpenFirmwareFile, ExportHtml, ExportExcel,
                                            FactorySettings, Write, Read, WriteFirmware, ReadEventLog, Filter,
                                            ShowAll};

// These keys go to the navigator's HelpPagePath; for area 0 or any value outside 1 to 6 it returns
// null, and ApplyWorkArea shows null.htm instead.
const char* HelpKeyOf(TWorkArea area)
{
    switch (area) {
    case 1: return "ChangeSoft";
    case 2: return "ChangeBMSoft";
    case 3: return "ChangeConf";
    case 4: return "Backup";
    case 5: return "EventLog";
    case 6: return "SystemCtrl";
    default: return nullptr;
    }
}

void ShowActions(TZDevSettingsForm& form, TWorkArea area)
{
    for (TWindowCommand action : kAreaCommands)
        form.SetCommandVisible(action, Shows(area, action));
}

void ShowConnectActions(TZDevSettingsForm& form, TWorkArea area)
{
    switch (area) {
    case 1:
    case 2:
    // Here Connect takes the opposite of Disconnect's current visibility, which this function
    // leaves unchanged in these three areas.
    case 3: form.SetCommandVisible(Connect, !form.CommandVisible(Disconnect)); break;
    case 4: form.SetCommandVisible(Connect, false); break;
    case 5: form.SetCommandVisible(Connect, false); form.SetCommandVisible(Disconnect, false); break;
    case 6: form.SetCommandVisible(Connect, true); form.SetCommandVisible(Disconnect, false); break;
    default: form.SetCommandVisible(Connect, false); form.SetCommandVisible(Disconnect, false); break;
    }
    // Both are disabled only in area 0; in every other area, visibility alone decides whether they
    // can be pressed.
    form.SetCommandEnabled(Connect, area != 0);
    form.SetCommandEnabled(Disconnect, area != 0);
}

void ShowFilter(TZDevSettingsForm& form, TWorkArea area)
{
    form.SetMenuVisible(TWindowMenu::Filter, Shows(area, Filter) || Shows(area, ShowAll));
    form.SetCommandEnabled(Filter, Shows(area, Filter));
    form.SetCommandEnabled(ShowAll, Shows(area, ShowAll));
}

void ShowModuleMenu(TZDevSettingsForm& form, bool modules)
{
    // In the module-firmware area the connect item becomes the sub-menu of modules.
    form.SetMenuVisible(TWindowMenu::ModuleConnect, modules);
    if (modules)
        form.SetCommandVisible(Connect, false);
    form.SetConnectOffersModules(modules);
}

} // namespace

void ApplyWorkArea(TZDevSettingsForm& form, TWorkArea area)
{
    form.SetMenuVisible(TWindowMenu::Device, area != 0 && area != 4);
    ShowActions(form, area);
    ShowConnectActions(form, area);
    // These commands are enabled exactly when shown. Read, Write and WriteFirmware keep whatever
    // enabled state they had, and Filter and ShowAll are set by ShowFilter.
    for (TWindowCommand a : {FileOpen, FileSave, OpenFirmwareFile, ExportHtml, ExportExcel, FactorySettings,
                             ReadEventLog})
        form.SetCommandEnabled(a, form.CommandVisible(a));
    ShowFilter(form, area);
    ShowModuleMenu(form, area == 2);
    form.SetSaveSettingsShown(area == WorkAreaDeviceSettings);
    // The navigator is dereferenced without a check, so this must run only after the page
    // framework has been built.
    TSettingsNavigator& navigator = *form.Navigator();
    switch (area) {
    // Area 0 switches no page, so the current page stays; callers such as CategoryPanelCollapse
    // show their own page.
    case 0: form.SetToolbarSpacers(false, false); break;
    case 1: case 2: form.SetToolbarSpacers(true, true); navigator.ShowPage(QStringLiteral("RChangeSoftTS")); break;
    case 3: form.SetToolbarSpacers(true, true); navigator.ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    case 4: form.SetToolbarSpacers(false, false); navigator.ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    case 5: form.SetToolbarSpacers(true, true); navigator.ShowPage(QStringLiteral("REventLogViewTS")); break;
    case 6: form.SetToolbarSpacers(true, false); navigator.ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    }
    if (const char* key = HelpKeyOf(area))
        form.ShowHelpFile(navigator.HelpPagePath(QString::fromLatin1(key)));
    else
        form.ShowHelpPage(QStringLiteral("null.htm"));
}
