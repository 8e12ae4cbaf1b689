#include "editor/BuiltPages.h"

#include "editor/PageRegistry.h"
#include "editor/pages/RBellSettingsPage.h"
#include "editor/pages/RChangeSoftPage.h"
#include "editor/pages/RDisplayFilterPage.h"
#include "editor/pages/RMainSettingsPage.h"
#include "editor/pages/RPartitionsStateMemPage.h"
#include "editor/pages/RPowerManagmentPage.h"
#include "editor/pages/RQvMainSettingsPage.h"
#include "editor/pages/RQvNoticeStatusPage.h"
#include "editor/pages/RSpecSettingsPage.h"
#include "editor/pages/RVoiceModulePage.h"

void RegisterBuiltPages()
{
    RegisterPageFactoryIfAbsent(QStringLiteral("RMainSettingsTS"), [] { return new TRMainSettingsPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RSpecSettingsTS"), [] { return new TRSpecSettingsPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RVoiceModuleTS"), [] { return new TRVoiceModulePage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RBellSettingsTS"), [] { return new TRBellSettingsPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RPowerManagmentTS"), [] { return new TRPowerManagmentPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RDisplayFilterTS"), [] { return new TRDisplayFilterPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RPartitionsStateMemTS"), [] { return new TRPartitionsStateMemPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RQvMainSettingsTS"), [] { return new TRQvMainSettingsPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RQvNoticeStatusTS"), [] { return new TRQvNoticeStatusPage; });
    RegisterPageFactoryIfAbsent(QStringLiteral("RChangeSoftTS"), [] { return new TRChangeSoftPage; });
}
