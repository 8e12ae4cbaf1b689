#include "editor/SettingsNavigator.h"

#include "editor/MenuFile.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsPage.h"
#include "editor/TipsIndex.h"
#include "messages/Mui.h"
#include "shell/BalloonTip.h"
#include "ui/ZDevSettingsForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QString CurrentLanguageCode()
{
    const std::string& current = Mui::CurrentLanguage();
    return current.empty() ? QStringLiteral("RU") : QString::fromStdString(current);
}

void AddItems(QTreeWidget* tree, QTreeWidgetItem* parent, const std::vector<TMenuItem>& items, QStringList& names)
{
    for (const TMenuItem& item : items) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, QString::fromStdString(item.Caption));
        names << QString::fromStdString(item.Page);
        AddItems(tree, node, item.Children, names);
        if (!parent)
            node->setExpanded(true);
    }
}

} // namespace

TSettingsNavigator::TSettingsNavigator(TZDevSettingsForm* form, TPageRegistry* pages)
    : QObject(form), m_form(form), m_pages(pages)
{
    m_balloonTimer = new QTimer(this);
    m_balloonTimer->setObjectName(QStringLiteral("BalloonTimer"));
    m_balloonTimer->setSingleShot(true);
    m_balloonTimer->setInterval(5000);
    connect(m_balloonTimer, &QTimer::timeout, this, [] { HideBalloonTip(); });
    connect(form->DevSettingsTV, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
    connect(form->SaveSettingsButton, &QPushButton::clicked, this, &TSettingsNavigator::SaveSettingsButtonClick);
    for (const QString& name : pages->Names()) {
        TSettingsPage* page = pages->Find(name);
        connect(page, &TSettingsPage::ControlChanged, this, [this] { m_form->PageEdited = true; });
        connect(page, &TSettingsPage::ControlEntered, this, &TSettingsNavigator::ControlEnter);
    }
}

void TSettingsNavigator::BuildSettingsTree(const QString& section)
{
    BuildSettingsTree(m_form->ProgramFolder() + QStringLiteral("drv_base/Menu.xml"), section);
}

void TSettingsNavigator::BuildSettingsTree(const QString& fileName, const QString& section, const QString& language)
{
    const QString code = language.isEmpty() ? CurrentLanguageCode() : language;
    const std::string path = LanguageFilePath(fileName.toStdString(), code.toStdString());
    QTreeWidget* tree = m_form->DevSettingsTV;
    // Clearing the tree must not store the page being left: that page belongs to the
    // configuration being replaced.
    m_building = true;
    tree->clear();
    m_pageNames.clear();
    m_currentNode = -1;
    m_section = section;
    if (const auto items = LoadMenuSection(path, section.toStdString())) {
        AddItems(tree, nullptr, *items, m_pageNames);
    } else {
        auto* node = new QTreeWidgetItem(tree);
        node->setText(0, QString::fromStdString(Mui::MessageText(122)));
    }
    // Selecting the first node shows its page without the changing step: the page
    // still on screen belongs to the old configuration and must not be stored into
    // the new one.
    QTreeWidgetItem* first = tree->topLevelItem(0);
    if (first)
        tree->setCurrentItem(first);
    m_building = false;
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

int TSettingsNavigator::AbsoluteIndex(QTreeWidgetItem* node) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(m_form->DevSettingsTV); *it; ++it, ++index)
        if (*it == node)
            return index;
    return -1;
}

void TSettingsNavigator::DevSettingsTVChanging(QTreeWidgetItem* node)
{
    if (AbsoluteIndex(node) == m_currentNode)
        return;
    SaveSettingsButtonClick();
    m_currentNode = -1;
}

void TSettingsNavigator::DevSettingsTVChange(QTreeWidgetItem* node)
{
    m_balloonTimer->stop();
    const int index = AbsoluteIndex(node);
    if (index < 0 || index >= m_pageNames.size())
        return;
    if (index == m_currentNode)
        return; // re-selecting the current node neither stores nor reloads
    const QString name = m_pageNames[index];
    TSettingsPage* page = m_pages->Find(name);
    if (!page)
        return;
    m_form->DevSettingsPC->setCurrentWidget(page);
    page->GroupBox()->setTitle(node->text(0));
    m_form->SaveSettingsButton->setEnabled(true);
    if (page->HasLoad()) {
        ++m_loads;
        page->PageLoad(m_form);
    }
    m_form->ShowHelpFile(HelpPagePath(name));
    m_currentNode = index;
}

void TSettingsNavigator::ReloadCurrentPage()
{
    QTreeWidgetItem* node = m_form->DevSettingsTV->currentItem();
    if (!node)
        return;
    m_currentNode = -1;
    DevSettingsTVChange(node);
}

void TSettingsNavigator::ShowPage(const QString& pageName)
{
    if (TSettingsPage* page = m_pages->Find(pageName))
        m_form->DevSettingsPC->setCurrentWidget(page);
}

void TSettingsNavigator::SaveSettingsButtonClick()
{
    TSettingsPage* page = m_pages->Active();
    if (!page || !page->HasStore())
        return;
    ++m_stores;
    page->PageStore(m_form);
    m_form->PageEdited = false;
    m_form->DevSettingsPC->setFocus();
}

QString TSettingsNavigator::HelpPagePath(const QString& pageKey) const
{
    const std::string tips = (m_form->ProgramFolder() + QStringLiteral("drv_base/tips.xml")).toStdString();
    const std::string file = HelpFileOf(tips, pageKey.toStdString(), CurrentLanguageCode().toStdString());
    return m_form->ProgramFolder() + QStringLiteral("help/") + QString::fromStdString(file);
}

QString TSettingsNavigator::CurrentPageName() const
{
    QTreeWidgetItem* node = m_form->DevSettingsTV->currentItem();
    const int index = node ? AbsoluteIndex(node) : -1;
    if (index >= 0 && index < m_pageNames.size())
        return m_pageNames[index];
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
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) {
                anchor += QString::number(i);
                break;
            }
    }
    if (auto* list = qobject_cast<QListWidget*>(control); list && control->objectName() == QLatin1String("PartPropsLB")) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty())
            anchor += QString::number(list->row(selected.first()));
    }
    m_form->ShowHelpFile(HelpPagePath(CurrentPageName()) + anchor);
}
