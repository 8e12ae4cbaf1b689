#include "editor/PageRegistry.h"

#include "editor/SettingsPage.h"

#include <QCoreApplication>
#include <QStackedWidget>

TPageRegistry::TPageRegistry(QStackedWidget* pageControl) : m_pageControl(pageControl) {}

void TPageRegistry::Add(TSettingsPage* page)
{
    m_pages[page->PageName()] = page;
    m_pageControl->addWidget(page);
}

TSettingsPage* TPageRegistry::Find(const QString& pageName) const
{
    const auto it = m_pages.find(pageName);
    return it == m_pages.end() ? nullptr : it->second;
}

TSettingsPage* TPageRegistry::Active() const
{
    return qobject_cast<TSettingsPage*>(m_pageControl->currentWidget());
}

QStringList TPageRegistry::Names() const
{
    QStringList names;
    for (const auto& [name, page] : m_pages)
        names << name;
    return names;
}

QStringList TPageRegistry::EditingPageNames()
{
    return {QStringLiteral("RMainSettingsTS"), QStringLiteral("RSpecSettingsTS"), QStringLiteral("RVoiceModuleTS"),
            QStringLiteral("RBellSettingsTS"), QStringLiteral("RPowerManagmentTS"), QStringLiteral("RDisplayFilterTS"),
            QStringLiteral("RPartitionsStateMemTS"), QStringLiteral("RQvMainSettingsTS"),
            QStringLiteral("RQvNoticeStatusTS"), QStringLiteral("RPartitionsTS"), QStringLiteral("RAssignmentsTS"),
            QStringLiteral("RAssignmentsNewTS"), QStringLiteral("RZoneAssignmentsTS"),
            QStringLiteral("RExclusionArmingTS"), QStringLiteral("RTouchMemoryTS"), QStringLiteral("RArmCodesTS"),
            QStringLiteral("RQvCodesTS"), QStringLiteral("RQvObjectsAssignmentsTS"), QStringLiteral("RSysoutsTS"),
            QStringLiteral("RQvRelayTS"), QStringLiteral("RRvaRelayTS"), QStringLiteral("RRvaSysoutsTS"),
            QStringLiteral("RTelDialerMainSettingsTS"), QStringLiteral("RTelDialerRecipientsTS"),
            QStringLiteral("RTelDialerDigitalCodesTS"), QStringLiteral("RTelDialerTransmissionPeriodicityTS"),
            QStringLiteral("RTelDialerRemoteCtrlTS"), QStringLiteral("RTelDialerRemoteCtrlSettingsTS"),
            QStringLiteral("RTelDialerTonalSequenceTS"), QStringLiteral("RTelDialerDialupGroupsTS"),
            QStringLiteral("RTelDialerDialupGroups2TS"), QStringLiteral("RSchedulerTS"), QStringLiteral("RAdjustTimeTS"),
            QStringLiteral("RRemoveTraTS"), QStringLiteral("RRvaWorkModeTS"), QStringLiteral("RRvaActionsTS"),
            QStringLiteral("RTraActionsTS")};
}

QStringList TPageRegistry::PlainPageNames()
{
    return {QStringLiteral("InWorkTS"), QStringLiteral("SelectSubMenuTS"), QStringLiteral("WaitForSynchronizeTS"),
            QStringLiteral("DeviceNotSupportTS"), QStringLiteral("RRvaVeldTS"), QStringLiteral("REventLogViewTS"),
            QStringLiteral("RChangeSoftTS"), QStringLiteral("RBackupWizardTS")};
}

namespace {

std::map<QString, TPageFactory>& Factories()
{
    static std::map<QString, TPageFactory> factories;
    return factories;
}

QString PlainPageText(const QString& name)
{
    if (name == QLatin1String("InWorkTS"))
        return QCoreApplication::translate("TPageRegistry", "Находится на стадии разработки");
    if (name == QLatin1String("SelectSubMenuTS"))
        return QCoreApplication::translate("TPageRegistry", "Выберите подраздел из списка");
    if (name == QLatin1String("WaitForSynchronizeTS"))
        return QCoreApplication::translate("TPageRegistry", "Идет синхронизация с прибором. Пожалуйста подождите…");
    if (name == QLatin1String("DeviceNotSupportTS"))
        return QCoreApplication::translate(
            "TPageRegistry", "Подключенный прибор не поддерживается программой. Программа переходит в режим \"Демо\"...");
    if (name == QLatin1String("RRvaVeldTS"))
        return QCoreApplication::translate("TPageRegistry",
                                           "Настройки этой редакции радиоприемника изменить нельзя: программа может "
                                           "только заменить его программное обеспечение.");
    return QCoreApplication::translate("TPageRegistry", "Эта страница пока недоступна в данной версии программы.");
}

} // namespace

void RegisterPageFactory(const QString& pageName, TPageFactory factory)
{
    Factories()[pageName] = std::move(factory);
}

void RegisterPageFactoryIfAbsent(const QString& pageName, TPageFactory factory)
{
    Factories().try_emplace(pageName, std::move(factory));
}

void CreateAllPages(TPageRegistry& registry)
{
    QStringList all = TPageRegistry::PlainPageNames();
    all << TPageRegistry::EditingPageNames();
    for (const QString& name : all) {
        const auto it = Factories().find(name);
        TSettingsPage* page = it != Factories().end() ? it->second() : nullptr;
        if (!page) {
            page = new TSettingsPage(name);
            page->SetNotice(PlainPageText(name));
        }
        registry.Add(page);
    }
}
