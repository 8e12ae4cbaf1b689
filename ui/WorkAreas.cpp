#include "ui/WorkAreas.h"

#include "editor/SettingsNavigator.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// Columns: open, open firmware, save, HTML, Excel, connect, factory, write, read,
// write firmware, read event log, filter, show all. Connect is decided apart.
struct TAreaActions {
    bool Open, OpenFirmware, Save, Html, Excel, Factory, Write, Read, WriteFirmware, ReadEventLog, Filter, ShowAll;
};

TAreaActions ActionsOf(int area)
{
    switch (area) {
    case 1:
    case 2: return {false, true, false, false, false, false, false, false, true, false, false, false};
    case 3: return {true, false, true, false, false, true, true, true, false, false, false, false};
    case 5: return {true, false, true, true, true, false, false, false, false, true, true, true};
    default: return {};
    }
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

void ShowActions(TZDevSettingsForm* form, const TAreaActions& a)
{
    form->FileOpenAction->setVisible(a.Open);
    form->OpenFirmwareFileAction->setVisible(a.OpenFirmware);
    form->FileSaveAction->setVisible(a.Save);
    form->ExportHtmlAction->setVisible(a.Html);
    form->ExportExcelAction->setVisible(a.Excel);
    form->SetFactorySettingsAction->setVisible(a.Factory);
    form->MenuWriteAction->setVisible(a.Write);
    form->MenuReadAction->setVisible(a.Read);
    form->WriteFirmwareAction->setVisible(a.WriteFirmware);
    form->ReadEventLogAction->setVisible(a.ReadEventLog);
    form->FilterAction->setVisible(a.Filter);
    form->ShowAllAction->setVisible(a.ShowAll);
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

void ShowFilter(TZDevSettingsForm* form, bool shown)
{
    form->FilterMenu->menuAction()->setVisible(shown);
    form->FilterAction->setEnabled(shown);
    form->ShowAllAction->setEnabled(shown);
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
    ShowActions(form, ActionsOf(area));
    ShowConnectActions(form, area);
    for (QAction* a : {form->FileOpenAction, form->FileSaveAction, form->OpenFirmwareFileAction,
                       form->ExportHtmlAction, form->ExportExcelAction, form->SetFactorySettingsAction,
                       form->ReadEventLogAction})
        a->setEnabled(a->isVisible());
    ShowFilter(form, area == 5);
    ShowModuleMenu(form, area == 2);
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
