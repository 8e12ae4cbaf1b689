#include "ui/WorkAreas.h"

#include "editor/SettingsNavigator.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <QMenu>
#include <QToolButton>

namespace {

// Which actions each work area shows. Actions whose work is not built yet (firmware
// files and writing) are in no row: a visible action that does
// nothing would only mislead. Connect and Disconnect follow the
// connection and are decided apart.
enum TAreaAction { Open, Save, OpenFirmware, Html, Excel, Factory, Write, Read, WriteFirmware, ReadEventLog, Filter,
                   ShowAll };

struct TAreaRow {
    int Area;
    std::initializer_list<TAreaAction> Shown;
};

constexpr TAreaRow kAreaRows[] = {
    {WorkAreaNone, {}},
    {WorkAreaDeviceFirmware, {OpenFirmware, WriteFirmware}},
    {WorkAreaModuleFirmware, {OpenFirmware, WriteFirmware}},
    {WorkAreaDeviceSettings, {Open, Save, Factory, Write, Read}},
    {WorkAreaBackup, {}},
    {WorkAreaEventLog, {Open, Save, Html, Excel, ReadEventLog, Filter, ShowAll}},
    {WorkAreaRadioNetwork, {}},
};

bool Shows(int area, TAreaAction action)
{
    for (const TAreaRow& row : kAreaRows)
        if (row.Area == area)
            return std::find(row.Shown.begin(), row.Shown.end(), action) != row.Shown.end();
    return false;
}

QAction* ActionOf(TZDevSettingsForm* form, TAreaAction action)
{
    switch (action) {
    case Open: return form->FileOpenAction;
    case Save: return form->FileSaveAction;
    case OpenFirmware: return form->OpenFirmwareFileAction;
    case Html: return form->ExportHtmlAction;
    case Excel: return form->ExportExcelAction;
    case Factory: return form->SetFactorySettingsAction;
    case Write: return form->MenuWriteAction;
    case Read: return form->MenuReadAction;
    case WriteFirmware: return form->WriteFirmwareAction;
    case ReadEventLog: return form->ReadEventLogAction;
    case Filter: return form->FilterAction;
    case ShowAll: return form->ShowAllAction;
    }
    return nullptr;
}

const char* HelpKeyOf(int area)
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

void ShowActions(TZDevSettingsForm* form, int area)
{
    for (TAreaAction action : {Open, Save, OpenFirmware, Html, Excel, Factory, Write, Read, WriteFirmware, ReadEventLog,
                               Filter, ShowAll})
        ActionOf(form, action)->setVisible(Shows(area, action));
}

void ShowConnectActions(TZDevSettingsForm* form, int area)
{
    switch (area) {
    case 1:
    case 2:
    case 3: form->MenuConnectAction->setVisible(!form->MenuDisconnectAction->isVisible()); break;
    case 4: form->MenuConnectAction->setVisible(false); break;
    case 5: form->MenuConnectAction->setVisible(false); form->MenuDisconnectAction->setVisible(false); break;
    case 6: form->MenuConnectAction->setVisible(true); form->MenuDisconnectAction->setVisible(false); break;
    default: form->MenuConnectAction->setVisible(false); form->MenuDisconnectAction->setVisible(false); break;
    }
    form->MenuConnectAction->setEnabled(area != 0);
    form->MenuDisconnectAction->setEnabled(area != 0);
}

void ShowFilter(TZDevSettingsForm* form, int area)
{
    form->FilterMenu->menuAction()->setVisible(Shows(area, Filter) || Shows(area, ShowAll));
    form->FilterAction->setEnabled(Shows(area, Filter));
    form->ShowAllAction->setEnabled(Shows(area, ShowAll));
}

void ShowModuleMenu(TZDevSettingsForm* form, bool modules)
{
    // In the module-firmware area the connect item becomes the sub-menu of modules.
    form->DConnectBM->menuAction()->setVisible(modules);
    if (modules)
        form->MenuConnectAction->setVisible(false);
    form->ConnectToolButton()->setMenu(modules ? form->ConnectBMMenu : nullptr);
    form->ConnectToolButton()->setPopupMode(modules ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void ShowSpacers(TZDevSettingsForm* form, bool first, bool second)
{
    form->ToolButton21Action->setVisible(first);
    form->ToolButton22Action->setVisible(second);
}

} // namespace

void ApplyWorkArea(TZDevSettingsForm* form, int area)
{
    form->WorkArea = area;
    form->DeviceMenu->menuAction()->setVisible(area != 0 && area != 4);
    ShowActions(form, area);
    ShowConnectActions(form, area);
    for (QAction* a : {form->FileOpenAction, form->FileSaveAction, form->OpenFirmwareFileAction,
                       form->ExportHtmlAction, form->ExportExcelAction, form->SetFactorySettingsAction,
                       form->ReadEventLogAction})
        a->setEnabled(a->isVisible());
    ShowFilter(form, area);
    ShowModuleMenu(form, area == 2);
    // Only settings pages have edits to keep.
    form->SaveSettingsButton->setVisible(area == WorkAreaDeviceSettings);
    switch (area) {
    case 0: ShowSpacers(form, false, false); break;
    case 1: case 2: ShowSpacers(form, true, true); form->Navigator->ShowPage(QStringLiteral("RChangeSoftTS")); break;
    case 3: ShowSpacers(form, true, true); form->Navigator->ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    case 4: ShowSpacers(form, false, false); form->Navigator->ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    case 5: ShowSpacers(form, true, true); form->Navigator->ShowPage(QStringLiteral("REventLogViewTS")); break;
    case 6: ShowSpacers(form, true, false); form->Navigator->ShowPage(QStringLiteral("SelectSubMenuTS")); break;
    }
    if (const char* key = HelpKeyOf(area))
        form->ShowHelpFile(form->Navigator->HelpPagePath(QString::fromLatin1(key)));
    else
        form->ShowHelpPage(QStringLiteral("null.htm"));
}
