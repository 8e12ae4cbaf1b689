/*
 * Keeps settings pages by name inside a QStackedWidget and creates each one the first time Find
 * asks for it. Creation uses a registered factory, or falls back to a plain page showing a notice
 * text. Every created page is added to the page control and has its change and focus signals
 * forwarded to the context's Edited and ControlEntered. Every created page is then initialised.
 * The two static name lists define which names are known at all.
 */
#include "editor/PageRegistry.h"

#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/SettingsPage.h"

#include <QCoreApplication>
#include <QStackedWidget>

namespace {

// This is the catalogue number passed to the context's Message; the resulting text becomes the
// tooltip of every check list on a page.
constexpr int kCheckListHint = 415;

// Maps a page name to the notice a fallback page shows. Any name without its own case, including
// plain pages such as REventLogViewTS and editing pages without a factory, gets the final "later
// version" text.
QString PlainPageText(const QString& name)
{
    // Shown at start and while every category is collapsed: a pointer to where the work
    // begins rather than a notice of unfinished work.
    if (name == QLatin1String("InWorkTS"))
        return QCoreApplication::translate("TPageRegistry", "Выберите категорию в списке слева");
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
    return TPageRegistry::tr("Страница будет доступна в следующей версии");
}

} // namespace

TPageRegistry::TPageRegistry(QStackedWidget* pageControl, TPageContext& context, QObject* parent)
    : QObject(parent), m_pageControl(pageControl), m_context(context)
{
}

void TPageRegistry::RegisterFactory(const QString& pageName, TPageFactory factory)
{
    // Assigning through the map key is what lets a later registration replace the earlier one.
    m_factories[pageName] = std::move(factory);
}

TSettingsPage* TPageRegistry::Find(const QString& pageName)
{
    // A page that already exists is returned from the cache. A name in neither list returns null
    // without creating anything.
    if (const auto it = m_pages.find(pageName); it != m_pages.end())
        return it->second;
    return IsKnown(pageName) ? Create(pageName) : nullptr;
}

TSettingsPage* TPageRegistry::Create(const QString& pageName)
{
    const auto factory = m_factories.find(pageName);
    // A factory may return null, and that page then falls back to the notice page just like a name
    // without a factory.
    TSettingsPage* page = factory != m_factories.end() ? factory->second(m_context) : nullptr;
    if (!page) {
        page = new TSettingsPage(pageName);
        page->SetNotice(PlainPageText(pageName));
    }
    // The page is cached before it is initialised, so a nested Find for the same name during
    // initialisation gets this page rather than a second one.
    m_pages[pageName] = page;
    // The stacked widget takes ownership of the page as its parent, while m_pages keeps only a raw
    // pointer.
    m_pageControl->addWidget(page);
    // These are signal-to-signal connections, so whoever listens on the context hears from every
    // page without knowing the pages.
    connect(page, &TSettingsPage::ControlChanged, &m_context, &TPageContext::Edited);
    connect(page, &TSettingsPage::ControlEntered, &m_context, &TPageContext::ControlEntered);
    // A new page is initialised here, so InitialisePages is needed only to redo pages that already
    // exist.
    Initialise(page);
    return page;
}

void TPageRegistry::Initialise(TSettingsPage* page)
{
    page->InitialisePage();
    // The hint is fetched on each call, so a re-initialisation after a language change picks up
    // the new text.
    const QString hint = m_context.Message(kCheckListHint);
    for (TCheckListBox* list : page->findChildren<TCheckListBox*>())
        list->setToolTip(hint);
}

void TPageRegistry::InitialisePages()
{
    // std::map iterates in name order, so pages are initialised alphabetically rather than in
    // creation order.
    for (const auto& [name, page] : m_pages)
        Initialise(page);
}

TSettingsPage* TPageRegistry::Active() const
{
    // This is null when nothing is shown or the current widget is not a TSettingsPage.
    return qobject_cast<TSettingsPage*>(m_pageControl->currentWidget());
}

void TPageRegistry::SetActive(TSettingsPage* page)
{
    m_pageControl->setCurrentWidget(page);
}

QStringList TPageRegistry::Names() const
{
    // Plain pages come first, then editing pages.
    return PlainPageNames() + EditingPageNames();
}

bool TPageRegistry::IsKnown(const QString& pageName) const
{
    return PlainPageNames().contains(pageName) || EditingPageNames().contains(pageName);
}

bool TPageRegistry::IsBuilt(const QString& pageName) const
{
    // A plain page counts as built even without a factory, because its notice is its whole
    // content. An editing page counts as built only once a factory is registered.
    return PlainPageNames().contains(pageName) || m_factories.count(pageName) > 0;
}

bool TPageRegistry::IsCreated(const QString& pageName) const
{
    return m_pages.count(pageName) > 0;
}

// Fixed names of the pages that edit the configuration; IsKnown accepts a name only if it is in
// this list or in PlainPageNames.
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
