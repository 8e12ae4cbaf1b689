#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QStackedWidget;
class TPageContext;
class TSettingsPage;

// Makes a page; it gets the context it will work on.
using TPageFactory = std::function<TSettingsPage*(TPageContext& context)>;

// Every settings page of the main window by its page name, in the page control. A page
// is created when it is first needed, so start-up builds none of the forty pages the
// installer may never open. Pages without a factory have not been built yet.
class TPageRegistry : public QObject {
    Q_OBJECT
public:
    TPageRegistry(QStackedWidget* pageControl, TPageContext& context, QObject* parent = nullptr);

    // A factory registered later for the same page replaces the earlier one.
    void RegisterFactory(const QString& pageName, TPageFactory factory);

    // The page, created on first use: from its factory; for the pages without
    // operations and the pages not built yet, a page with a short notice. Null for a
    // name no page has.
    TSettingsPage* Find(const QString& pageName);
    TSettingsPage* Active() const;
    void SetActive(TSettingsPage* page);
    QStackedWidget* PageControl() const { return m_pageControl; }
    // Page names of the table of settings pages with their operations, and the pages
    // without operations; together every page the main window knows.
    QStringList Names() const;
    bool IsKnown(const QString& pageName) const;
    // A page of its own (not a notice that it will come in a later version).
    bool IsBuilt(const QString& pageName) const;
    bool IsCreated(const QString& pageName) const;

    // One-time set-up of the fixed lists of the pages created so far (again after the
    // program settings dialog: the language may have changed); later pages get it when
    // created.
    void InitialisePages();

    static QStringList EditingPageNames();
    static QStringList PlainPageNames();

private:
    TSettingsPage* Create(const QString& pageName);
    void Initialise(TSettingsPage* page);

    QStackedWidget* m_pageControl;
    TPageContext& m_context;
    std::map<QString, TPageFactory> m_factories;
    std::map<QString, TSettingsPage*> m_pages;
};
