/*
 * Maps each page identifier to a factory that builds that page, so the registry can create pages
 * by name. Most factories ignore the page context. The bell settings, change-soft and backup
 * wizard pages take it in their constructors. The key is the same name the page gives its base
 * class, as the backup wizard's constructor shows for "RBackupWizardTS".
 */
#include "editor/BuiltPages.h"

#include "editor/PageRegistry.h"
#include "editor/pages/RBackupWizardPage.h"
#include "editor/pages/RBellSettingsPage.h"
#include "editor/pages/RChangeSoftPage.h"
#include "editor/pages/RDisplayFilterPage.h"
#include "editor/pages/REventLogViewPage.h"
#include "editor/pages/RMainSettingsPage.h"
#include "editor/pages/RPartitionsStateMemPage.h"
#include "editor/pages/RPowerManagmentPage.h"
#include "editor/pages/RQvMainSettingsPage.h"
#include "editor/pages/RQvNoticeStatusPage.h"
#include "editor/pages/RSpecSettingsPage.h"
#include "editor/pages/RVoiceModulePage.h"

void RegisterBuiltPages(TPageRegistry& registry)
{
    registry.RegisterFactory(QStringLiteral("RMainSettingsTS"), [](TPageContext&) { return new TRMainSettingsPage; });
    registry.RegisterFactory(QStringLiteral("RSpecSettingsTS"), [](TPageContext&) { return new TRSpecSettingsPage; });
    registry.RegisterFactory(QStringLiteral("RVoiceModuleTS"), [](TPageContext&) { return new TRVoiceModulePage; });
    // Passes the context through because this page's constructor needs it.
    registry.RegisterFactory(QStringLiteral("RBellSettingsTS"),
                             [](TPageContext& context) { return new TRBellSettingsPage(context); });
    registry.RegisterFactory(QStringLiteral("RPowerManagmentTS"),
                             [](TPageContext&) { return new TRPowerManagmentPage; });
    registry.RegisterFactory(QStringLiteral("RDisplayFilterTS"), [](TPageContext&) { return new TRDisplayFilterPage; });
    registry.RegisterFactory(QStringLiteral("RPartitionsStateMemTS"),
                             [](TPageContext&) { return new TRPartitionsStateMemPage; });
    registry.RegisterFactory(QStringLiteral("RQvMainSettingsTS"),
                             [](TPageContext&) { return new TRQvMainSettingsPage; });
    registry.RegisterFactory(QStringLiteral("RQvNoticeStatusTS"),
                             [](TPageContext&) { return new TRQvNoticeStatusPage; });
    registry.RegisterFactory(QStringLiteral("RChangeSoftTS"),
                             [](TPageContext& context) { return new TRChangeSoftPage(context); });
    registry.RegisterFactory(QStringLiteral("REventLogViewTS"), [](TPageContext&) { return new TREventLogViewPage; });
    // The wizard keeps the context to look up its catalogue messages, so the context must stay
    // alive as long as the page.
    registry.RegisterFactory(QStringLiteral("RBackupWizardTS"),
                             [](TPageContext& context) { return new TRBackupWizardPage(context); });
}
