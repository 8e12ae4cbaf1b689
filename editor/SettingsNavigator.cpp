/*
 * Drives the settings tree and the page shown beside it. The tree is built from a menu file
 * section, and m_pageNames records each node's page in pre-order so that a node's absolute index
 * looks up its page. Selecting a node first stores the page being left (DevSettingsTVChanging) and
 * then loads the chosen one (DevSettingsTVChange). m_currentNode holds the index whose page is
 * loaded, and -1 forces the next change to load. m_building mutes the selection handler while the
 * tree is rebuilt. The help pane follows the page and the focused control.
 */
#include "editor/SettingsNavigator.h"

#include "editor/MenuFile.h"
#include "editor/PageContext.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsPage.h"
#include "editor/TipsIndex.h"
#include "messages/Mui.h"
#include "shell/BalloonTip.h"
#include "shell/Localization.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// With no current language set, "RU" is used as the code.
QString CurrentLanguageCode()
{
    const std::string& current = Mui::CurrentLanguage();
    return current.empty() ? QStringLiteral("RU") : QString::fromStdString(current);
}

QString ProgramFolder()
{
    return TLocalization::Instance().ProgramFolder();
}

// Splits at the first '#'. For example, "help/a.htm#Box" becomes a file URL for help/a.htm with
// the fragment "Box"; without a '#' the whole text is the local path.
QUrl HelpUrl(const QString& pathWithAnchor)
{
    const int hash = pathWithAnchor.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(hash < 0 ? pathWithAnchor : pathWithAnchor.left(hash));
    if (hash >= 0)
        url.setFragment(pathWithAnchor.mid(hash + 1));
    return url;
}

} // namespace

TSettingsNavigator::TSettingsNavigator(const TNavigatorControls& controls, TPageRegistry* pages,
                                       TPageContext* context, QObject* parent)
    : QObject(parent), m_controls(controls), m_pages(pages), m_context(context)
{
    // A single-shot 5 second timer hides the balloon tip when it expires. Every page change stops
    // it, so a pending hide is cancelled.
    m_balloonTimer = new QTimer(this);
    m_balloonTimer->setObjectName(QStringLiteral("BalloonTimer"));
    m_balloonTimer->setSingleShot(true);
    m_balloonTimer->setInterval(5000);
    connect(m_balloonTimer, &QTimer::timeout, this, [] { HideBalloonTip(); });
    // Only the new item is used; the previous one is not needed because m_currentNode already
    // records what is shown.
    connect(m_controls.Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
    connect(m_controls.SaveButton, &QPushButton::clicked, this, &TSettingsNavigator::SaveSettingsButtonClick);
    connect(m_context, &TPageContext::ControlEntered, this, &TSettingsNavigator::ControlEnter);
}

void TSettingsNavigator::BuildSettingsTree(const QString& section)
{
    BuildSettingsTree(ProgramFolder() + QStringLiteral("drv_base/Menu.xml"), section);
}

void TSettingsNavigator::AddItems(QTreeWidgetItem* parent, const std::vector<TMenuItem>& items)
{
    for (const TMenuItem& item : items) {
        // A null parent means a top-level node of the tree.
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_controls.Tree);
        node->setText(0, QString::fromStdString(item.Caption));
        const QString page = QString::fromStdString(item.Page);
        // Every node appends its page, including disabled nodes, so the list stays in step with
        // the iterator order that AbsoluteIndex uses. A name the registry does not know stays
        // enabled, but Find returns null for it, so nothing opens.
        m_pageNames << page;
        // A page not built yet would open blank: its node says so instead of opening.
        if (m_pages->IsKnown(page) && !m_pages->IsBuilt(page)) {
            node->setFlags(node->flags() & ~Qt::ItemIsEnabled);
            node->setToolTip(0, tr("Страница будет доступна в следующей версии"));
        }
        AddItems(node, item.Children);
        // Only top-level nodes are expanded; deeper levels start collapsed.
        if (!parent)
            node->setExpanded(true);
    }
}

void TSettingsNavigator::BuildSettingsTree(const QString& fileName, const QString& section, const QString& language)
{
    const QString code = language.isEmpty() ? CurrentLanguageCode() : language;
    // For example, ".../Menu.xml" with "RU" is read as ".../Menu.RU.xml".
    const std::string path = LanguageFilePath(fileName.toStdString(), code.toStdString());
    QTreeWidget* tree = m_controls.Tree;
    // Clearing the tree must not store the page being left: that page belongs to the
    // configuration being replaced.
    m_building = true;
    tree->clear();
    m_pageNames.clear();
    // Resetting to -1 lets the first node load even though its index is 0.
    m_currentNode = -1;
    m_section = section;
    if (const auto items = LoadMenuSection(path, section.toStdString())) {
        AddItems(nullptr, *items);
    } else {
        // When the file or section cannot be read, a single caption node is shown. m_pageNames
        // stays empty, so DevSettingsTVChange returns at its range check and opens no page.
        auto* node = new QTreeWidgetItem(tree);
        node->setText(0, QString::fromStdString(Mui::MessageText(122)));
    }
    // Selecting the first node shows its page without the changing step: the page
    // still on screen belongs to the old configuration and must not be stored into
    // the new one.
    QTreeWidgetItem* first = tree->topLevelItem(0);
    // setCurrentItem fires currentItemChanged, but m_building makes the handler return, so no
    // store runs.
    if (first)
        tree->setCurrentItem(first);
    m_building = false;
    // If the first node is disabled, the change handler returns without opening a page.
    if (first)
        DevSettingsTVChange(first);
}

void TSettingsNavigator::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    if (m_building || !current)
        return;
    DevSettingsTVChanging(current);
    DevSettingsTVChange(current);
}

// Walks the whole tree in pre-order on each call. Returns -1 for a node that is not in the tree.
int TSettingsNavigator::AbsoluteIndex(QTreeWidgetItem* node) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(m_controls.Tree); *it; ++it, ++index)
        if (*it == node)
            return index;
    return -1;
}

void TSettingsNavigator::DevSettingsTVChanging(QTreeWidgetItem* node)
{
    // Re-selecting the node that is already shown stores nothing.
    if (AbsoluteIndex(node) == m_currentNode)
        return;
    if (!(node->flags() & Qt::ItemIsEnabled))
        return; // no page opens there: the page shown stays, unstored
    StoreCurrentPage();
    // After storing, -1 makes the following change load the new node's page.
    m_currentNode = -1;
}

void TSettingsNavigator::DevSettingsTVChange(QTreeWidgetItem* node)
{
    m_balloonTimer->stop();
    const int index = AbsoluteIndex(node);
    // This also covers the single caption node shown after a failed read, which has no page name.
    if (index < 0 || index >= m_pageNames.size())
        return;
    if (index == m_currentNode)
        return; // re-selecting the current node neither stores nor reloads
    if (!(node->flags() & Qt::ItemIsEnabled))
        return;
    const QString name = m_pageNames[index];
    TSettingsPage* page = m_pages->Find(name);
    if (!page)
        return;
    m_pages->SetActive(page);
    // Several nodes can share a page, and the group box title comes from the node rather than the
    // page, so each node shows its own caption.
    page->GroupBox()->setTitle(node->text(0));
    m_controls.SaveButton->setEnabled(true);
    if (page->HasLoad()) {
        ++m_loads;
        page->PageLoad(*m_context);
    }
    ShowHelp(HelpPagePath(name));
    // The index is recorded only once a page has been opened, so every early return leaves the
    // previous value in place.
    m_currentNode = index;
}

void TSettingsNavigator::ReloadCurrentPage()
{
    QTreeWidgetItem* node = m_controls.Tree->currentItem();
    if (!node)
        return;
    // Forcing -1 makes the same node load again without first storing it.
    m_currentNode = -1;
    DevSettingsTVChange(node);
}

void TSettingsNavigator::ShowPage(const QString& pageName)
{
    // Tree state is untouched: no store, no load, and m_currentNode keeps the node last opened
    // from the tree.
    if (TSettingsPage* page = m_pages->Find(pageName))
        m_pages->SetActive(page);
}

void TSettingsNavigator::StoreCurrentPage()
{
    TSettingsPage* page = m_pages->Active();
    if (!page || !page->HasStore())
        return;
    ++m_stores;
    page->PageStore(*m_context);
    // Emitted after every store, including stores triggered by a node change.
    emit PageStored();
}

void TSettingsNavigator::SaveSettingsButtonClick()
{
    TSettingsPage* page = m_pages->Active();
    if (!page || !page->HasStore())
        return;
    StoreCurrentPage();
    // Focus moves from the page's control to the page control.
    m_pages->PageControl()->setFocus();
}

QString TSettingsNavigator::HelpPagePath(const QString& pageKey) const
{
    // HelpFileOf looks up the page key and language in tips.xml; its result is a file name
    // relative to the help folder.
    const std::string tips = (ProgramFolder() + QStringLiteral("drv_base/tips.xml")).toStdString();
    const std::string file = HelpFileOf(tips, pageKey.toStdString(), CurrentLanguageCode().toStdString());
    return ProgramFolder() + QStringLiteral("help/") + QString::fromStdString(file);
}

void TSettingsNavigator::ShowHelp(const QString& pathWithAnchor)
{
    const QUrl url = HelpUrl(pathWithAnchor);
    // Nodes of one page (five relays, eight recipients) share a help page: reloading
    // it on every switch would throw away where the installer had scrolled to.
    if (url == m_controls.HelpPane->source())
        return;
    m_controls.HelpPane->setSource(url);
}

QString TSettingsNavigator::CurrentPageName() const
{
    QTreeWidgetItem* node = m_controls.Tree->currentItem();
    const int index = node ? AbsoluteIndex(node) : -1;
    if (index >= 0 && index < m_pageNames.size())
        return m_pageNames[index];
    // When the selected node has no page name, the page shown is used instead, for example one
    // opened through ShowPage.
    TSettingsPage* page = m_pages->Active();
    return page ? page->PageName() : QString();
}

void TSettingsNavigator::ControlEnter(QWidget* control)
{
    if (!control)
        return;
    QString anchor = QLatin1Char('#') + control->objectName();
    // A radio group is a group box whose buttons are exclusive; its anchor carries the
    // index of the checked item.
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        const QList<QAbstractButton*> buttons = group->findChildren<QAbstractButton*>();
        // The index is the position of the first checked button in findChildren order. For
        // example, if the third button is checked, "#Name" becomes "#Name2".
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) {
                anchor += QString::number(i);
                break;
            }
    }
    // Only the list named PartPropsLB adds a row number, and that number is the row of the first
    // selected item.
    if (auto* list = qobject_cast<QListWidget*>(control); list && control->objectName() == QLatin1String("PartPropsLB")) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty())
            anchor += QString::number(list->row(selected.first()));
    }
    // The anchor is appended to the page's help path, and HelpUrl splits it off again at the first
    // '#'.
    ShowHelp(HelpPagePath(CurrentPageName()) + anchor);
}
