#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QStackedWidget;
class TSettingsPage;

// Every settings page of the main window by its page name, in the page control.
// Dispatch of load and store goes through here rather than a chain of name tests.
class TPageRegistry {
public:
    explicit TPageRegistry(QStackedWidget* pageControl);

    void Add(TSettingsPage* page);
    TSettingsPage* Find(const QString& pageName) const;
    TSettingsPage* Active() const;
    QStringList Names() const;

    // Page names of the table of settings pages with their operations, and the pages
    // without operations; together every page the main window must have.
    static QStringList EditingPageNames();
    static QStringList PlainPageNames();

private:
    QStackedWidget* m_pageControl;
    std::map<QString, TSettingsPage*> m_pages;
};

// Creates every page: the ones built so far through their factories, the rest as a
// page with a short notice. Registered factories win over the notice.
using TPageFactory = std::function<TSettingsPage*()>;
void RegisterPageFactory(const QString& pageName, TPageFactory factory);
// Registers unless a factory for the page exists already.
void RegisterPageFactoryIfAbsent(const QString& pageName, TPageFactory factory);
void CreateAllPages(TPageRegistry& registry);
