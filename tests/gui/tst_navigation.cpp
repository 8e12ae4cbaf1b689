// The settings tree and page framework: pre-order page names, store on leaving a
// page, no reload on re-selecting, help anchors, missing sections, work areas and
// device types.

#include "GuiTestSupport.h"

#include "link/DeviceIdentity.h"
#include "editor/PageRegistry.h"
#include "editor/CheckListBox.h"
#include "editor/PageContext.h"
#include "editor/SettingsNavigator.h"
#include "editor/SettingsPage.h"
#include "messages/Mui.h"
#include "shell/AppSettingsForm.h"
#include "shell/Localization.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/ZDevSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A page that counts its loads and stores.
class TCountingPage : public TSettingsPage {
public:
    using TSettingsPage::TSettingsPage;
    // Load and store are both declared, so the framework calls PageLoad and PageStore, which only
    // count their calls for the tests to check.
    bool HasLoad() const override { return true; }
    bool HasStore() const override { return true; }
    void PageLoad(TPageContext&) override { ++Loads; }
    void PageStore(TPageContext&) override { ++Stores; }
    int Loads = 0;
    int Stores = 0;
};

// Hold the page that each factory registered in init created most recently; the factories are
// capture-less lambdas, so these globals are how tests reach the pages, and init clears them.
TCountingPage* g_main = nullptr;
TCountingPage* g_special = nullptr;

// Deep nests three levels deep with comments at each level and uses RSpecSettingsTS for two nodes;
// Walk places RZoneAssignmentsTS, whose page is not built, between a main page and two nodes that
// share one special page.
const char* kThreeLevels = R"(<?xml version="1.0" encoding="UTF-8"?>
<menu>
  <section name="Other"><item name="x" index="InWorkTS"/></section>
  <section name="Deep">
    <!-- comments are skipped at every level -->
    <item name="A" index="SelectSubMenuTS">
      <item name="A1" index="RMainSettingsTS">
        <!-- nested comment -->
        <item name="A1a" index="RSpecSettingsTS"/>
      </item>
      <item name="A2" index="RBellSettingsTS"/>
    </item>
    <item name="B" index="RSpecSettingsTS"/>
  </section>
  <section name="Walk">
    <item name="M" index="RMainSettingsTS"/>
    <item name="Z" index="RZoneAssignmentsTS"/>
    <item name="S1" index="RSpecSettingsTS"/>
    <item name="S2" index="RSpecSettingsTS"/>
  </section>
</menu>)";

// Texts of the labels on the page shown.
QStringList ShownTexts(TZDevSettingsForm* form)
{
    // Collects the label texts of the page currently shown in the DevSettingsPC stack.
    QStringList texts;
    for (QLabel* label : Child<QStackedWidget>(*form, "DevSettingsPC")->currentWidget()->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

// Each slot gets a fresh form with counting pages registered in init, and most slots build their
// tree from the small menu written once in initTestCase.
class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pageNamesArePreOrder();
    void leavingStoresReselectingDoesNothing();
    void missingSectionShowsMessage122();
    void radioGroupAnchorCarriesItemIndex();
    void workAreasSwitchActions();
    void commandsLeaveTheWindowByTheirIds_data();
    void commandsLeaveTheWindowByTheirIds();
    void moduleItemsConnectWithTheirTag_data();
    void moduleItemsConnectWithTheirTag();
    void deviceTypes_data();
    void deviceTypes();
    void everyPageExists();
    void checkListPopupSkipsDisabledItems();
    void initialisePagesHintsEveryCheckList();
    void pagesAreCreatedWhenFirstShown();
    void unbuiltPageNodeOpensNothing();
    void arrowKeysWalkTheTree();
    void samePageKeepsItsHelp();
    void noUnfinishedWorkNoticeAtStartOrCollapse();

private:
    // Lives for the whole test case, so the menu written in initTestCase stays on disk for every
    // slot.
    QTemporaryDir m_dir;
    std::unique_ptr<TAppSettingsForm> m_settings;
    std::unique_ptr<TZDevSettingsForm> m_form;
    // Names Menu.xml while the file written is Menu.RU.xml, with the current language set to RU;
    // the slots hand this base name to the navigator and expect the tree from the written file.
    QString m_menu;
};

void TestNavigation::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
    QFile file(m_dir.filePath(QStringLiteral("Menu.RU.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kThreeLevels);
    file.close();
    m_menu = m_dir.filePath(QStringLiteral("Menu.xml"));
}

void TestNavigation::init()
{
    ClearStoredSettings();
    // The old form is released before new settings replace the ones it was given a pointer to.
    m_form.reset();
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    g_main = g_special = nullptr;
    // Registering factories for these two names makes the pages created under them counting pages,
    // and each factory records its page in the matching global.
    m_form->Pages()->RegisterFactory(QStringLiteral("RMainSettingsTS"), [](TPageContext&) {
        return g_main = new TCountingPage(QStringLiteral("RMainSettingsTS"));
    });
    m_form->Pages()->RegisterFactory(QStringLiteral("RSpecSettingsTS"), [](TPageContext&) {
        return g_special = new TCountingPage(QStringLiteral("RSpecSettingsTS"));
    });
}

void TestNavigation::pageNamesArePreOrder()
{
    // In Deep the nodes in pre-order are A, A1, A1a, A2 and B, which give the five page names
    // below; the comments produce no nodes.
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Deep"));
    const QStringList expected{QStringLiteral("SelectSubMenuTS"), QStringLiteral("RMainSettingsTS"),
                               QStringLiteral("RSpecSettingsTS"), QStringLiteral("RBellSettingsTS"),
                               QStringLiteral("RSpecSettingsTS")};
    QCOMPARE(m_form->Navigator()->PageNames(), expected);
    // Every node's absolute index names its own page.
    int index = 0;
    // The iterator visits the nodes in the same pre-order, so the nth node visited must have
    // absolute index n; ending at 5 shows that no comment became a node.
    for (QTreeWidgetItemIterator it(Child<QTreeWidget>(*m_form, "DevSettingsTV")); *it; ++it, ++index)
        QCOMPARE(m_form->Navigator()->AbsoluteIndex(*it), index);
    QCOMPARE(index, expected.size());
    QCOMPARE(m_form->Navigator()->CurrentNodeIndex(), 0); // the first node is selected
}

void TestNavigation::leavingStoresReselectingDoesNothing()
{
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Deep"));
    QTreeWidget* tree = Child<QTreeWidget>(*m_form, "DevSettingsTV");
    // a1 is node A1, shown with the main counting page, and b is node B, shown with the special
    // page; the group box title is the node's name.
    QTreeWidgetItem* a1 = tree->topLevelItem(0)->child(0);
    QTreeWidgetItem* b = tree->topLevelItem(1);
    tree->setCurrentItem(a1);
    QCOMPARE(g_main->Loads, 1);
    QCOMPARE(Child<QStackedWidget>(*m_form, "DevSettingsPC")->currentWidget(), g_main);
    QCOMPARE(g_main->GroupBox()->title(), QStringLiteral("A1"));

    // Calling the changing and change handlers directly with the current node imitates selecting
    // it again, which must neither load nor store the page.
    m_form->Navigator()->DevSettingsTVChanging(a1); // the same node again
    m_form->Navigator()->DevSettingsTVChange(a1);
    QCOMPARE(g_main->Loads, 1);
    QCOMPARE(g_main->Stores, 0);

    // Pages come into being when first shown.
    QVERIFY(!m_form->Pages()->IsCreated(QStringLiteral("RSpecSettingsTS")));
    QVERIFY(!g_special);
    const int specialLoads = 0;
    // Selecting B stores the page left (main) once, creates the special page on first use and
    // loads it once.
    tree->setCurrentItem(b);
    QVERIFY(g_special);
    QCOMPARE(g_main->Stores, 1); // the page left is stored
    QCOMPARE(g_special->Loads, specialLoads + 1);

    // Rebuilding the tree does not store the page of the replaced configuration.
    const int stores = g_special->Stores;
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Deep"));
    QCOMPARE(g_special->Stores, stores);
}

void TestNavigation::missingSectionShowsMessage122()
{
    // An unknown section leaves a single top node showing message 122 and an empty page-name list.
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("NoSuchSection"));
    QCOMPARE(Child<QTreeWidget>(*m_form, "DevSettingsTV")->topLevelItemCount(), 1);
    QCOMPARE(Child<QTreeWidget>(*m_form, "DevSettingsTV")->topLevelItem(0)->text(0),
             QString::fromStdString(Mui::MessageText(122)));
    QVERIFY(m_form->Navigator()->PageNames().isEmpty());
}

void TestNavigation::radioGroupAnchorCarriesItemIndex()
{
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Deep"));
    QTreeWidget* tree = Child<QTreeWidget>(*m_form, "DevSettingsTV");
    // Selecting A1 shows the main page, which then gets a group named SoundRG holding three radio
    // buttons.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    auto* group = new QGroupBox(g_main);
    group->setObjectName(QStringLiteral("SoundRG"));
    for (int i = 0; i < 3; ++i)
        new QRadioButton(QString::number(i), group);
    group->findChildren<QRadioButton*>().at(2)->setChecked(true);
    // With the third button checked, the help anchor is the group name followed by the checked
    // index, SoundRG2; here the page RMainSettingsTS maps to help/RMainSettings.htm.
    m_form->Navigator()->ControlEnter(group);
    const QUrl source = Child<QTextBrowser>(*m_form, "TipBrowser")->source();
    QCOMPARE(source.fragment(), QStringLiteral("SoundRG2"));
    QVERIFY(source.path().endsWith(QStringLiteral("help/RMainSettings.htm")));
}

void TestNavigation::workAreasSwitchActions()
{
    // Opening the event-log category by itself leaves the work area at None; only the #eventlog
    // link switches it to the event-log area.
    m_form->OpenCategory(TCategory::EventLog);
    QCOMPARE(m_form->WorkArea(), WorkAreaNone);
    m_form->LinkLabelClick(QStringLiteral("#eventlog"));
    QCOMPARE(m_form->WorkArea(), WorkAreaEventLog);
    // Reading, files, the filters, "show all" and the exports are offered.
    for (QAction* offered : {Command(*m_form, "ReadEventLogAction"), Child<QMenu>(*m_form, "FilterMenu")->menuAction(),
                             Command(*m_form, "FilterAction"), Command(*m_form, "ShowAllAction"),
                             Command(*m_form, "ExportHtmlAction"), Command(*m_form, "ExportExcelAction"),
                             Command(*m_form, "FileOpenAction"), Command(*m_form, "FileSaveAction")}) {
        QVERIFY2(offered->isVisible(), qPrintable(offered->text()));
        QVERIFY2(offered->isEnabled(), qPrintable(offered->text()));
    }
    // The write command is hidden while the event-log area is active.
    QVERIFY(!Command(*m_form, "MenuWriteAction")->isVisible());
    // Opening the radio-network category sets its work area, shows connect and hides the file and
    // filter commands that belong to the event log.
    m_form->OpenCategory(TCategory::RadioNetwork);
    QCOMPARE(m_form->WorkArea(), WorkAreaRadioNetwork);
    QVERIFY(Command(*m_form, "MenuConnectAction")->isVisible());
    QVERIFY(!Command(*m_form, "FileOpenAction")->isVisible());
    QVERIFY(!Child<QMenu>(*m_form, "FilterMenu")->menuAction()->isVisible());
    QCOMPARE(m_form->OpenedCategory(), TCategory::RadioNetwork);
    QVERIFY(!Child<TCategoryPanel>(*m_form, "CategoryPanel4")->IsExpanded());
    QVERIFY(Child<QTextBrowser>(*m_form, "TipBrowser")->source().path().contains(QStringLiteral("help/")));
}

// Every command the controllers act on reaches them with its own id, and only while
// its action is enabled: a menu item wired to the wrong id would read instead of write.
void TestNavigation::commandsLeaveTheWindowByTheirIds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<TWindowCommand>("command");
    using C = TWindowCommand;
    // Each row pairs an action's object name with the command the window must raise for it.
    const std::pair<const char*, C> rows[] = {
        {"FileOpenAction", C::FileOpen},     {"FileSaveAction", C::FileSave},
        {"OpenFirmwareFileAction", C::OpenFirmwareFile}, {"ExportHtmlAction", C::ExportHtml},
        {"ExportExcelAction", C::ExportExcel}, {"MenuDemoAction", C::Demo},
        {"MenuOnlineAction", C::Online},     {"MenuConnectAction", C::Connect},
        {"MenuDisconnectAction", C::Disconnect}, {"MenuReadAction", C::Read},
        {"MenuWriteAction", C::Write},       {"SetFactorySettingsAction", C::FactorySettings},
        {"WriteFirmwareAction", C::WriteFirmware}, {"ReadEventLogAction", C::ReadEventLog},
        {"FilterAction", C::Filter},         {"ShowAllAction", C::ShowAll},
    };
    for (const auto& [action, command] : rows)
        QTest::newRow(action) << QString::fromLatin1(action) << command;
}

void TestNavigation::commandsLeaveTheWindowByTheirIds()
{
    QFETCH(QString, action);
    QFETCH(TWindowCommand, command);
    QList<TWindowCommand> raised;
    connect(m_form.get(), &TZDevSettingsForm::CommandTriggered, this,
            [&raised](TWindowCommand c) { raised << c; });
    // The action is made visible first because a hidden action is never enabled; while it is
    // disabled, triggering it raises nothing, and once enabled it raises exactly its own command,
    // once.
    m_form->SetCommandVisible(command, true); // a hidden action is never enabled
    m_form->SetCommandEnabled(command, false);
    Command(*m_form, action)->trigger();
    QVERIFY(raised.isEmpty());
    m_form->SetCommandEnabled(command, true);
    QVERIFY(Command(*m_form, action)->isEnabled());
    Command(*m_form, action)->trigger();
    QCOMPARE(raised, QList<TWindowCommand>{command});
}

// A module of the connect sub-menu asks for a connection naming that module.
void TestNavigation::moduleItemsConnectWithTheirTag_data()
{
    // The three items of the DConnectBM menu, in menu order.
    QTest::addColumn<int>("item");
    QTest::newRow("receiver module") << 0;
    QTest::newRow("word bank") << 1;
    QTest::newRow("voice module") << 2;
}

void TestNavigation::moduleItemsConnectWithTheirTag()
{
    QFETCH(int, item);
    QList<std::pair<TWindowCommand, int>> raised;
    // The tag is read inside the slot, so it is the value in effect when the command is raised.
    connect(m_form.get(), &TZDevSettingsForm::CommandTriggered, this, [this, &raised](TWindowCommand c) {
        raised.append({c, m_form->CommandTag(TWindowCommand::Connect)});
    });
    Child<QMenu>(*m_form, "DConnectBM")->actions().at(item)->trigger();
    // The tag expected is the item position plus one; e.g. the voice module at position 2 gives
    // tag 3, the value the firmware tests use for the voice module.
    QCOMPARE(raised, (QList<std::pair<TWindowCommand, int>>{{TWindowCommand::Connect, item + 1}}));
}

void TestNavigation::deviceTypes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("type");
    // For code 305 the type depends on the letter, the major number and, for majors 1 and 3, the
    // minor number: 'e' 1.8 is QVM-M-e-9 while 1.7 is QVM-M-e, 'e' 3.12 is QVM-D-e-13 while 3.11
    // is QVM-D-e, and major 7 gives NoDevice.
    QTest::newRow("1e8") << 305 << 'e' << 1 << 8 << "QVM-M-e-9";
    QTest::newRow("1e7") << 305 << 'e' << 1 << 7 << "QVM-M-e";
    QTest::newRow("1d") << 305 << 'd' << 1 << 9 << "QVM-M-d";
    QTest::newRow("3e12") << 305 << 'e' << 3 << 12 << "QVM-D-e-13";
    QTest::newRow("3e11") << 305 << 'e' << 3 << 11 << "QVM-D-e";
    QTest::newRow("3d") << 305 << 'd' << 3 << 1 << "QVM-D-d";
    QTest::newRow("5e") << 305 << 'e' << 5 << 1 << "QV-D-e";
    QTest::newRow("5d") << 305 << 'd' << 5 << 1 << "QV-D-d";
    QTest::newRow("7") << 305 << 'e' << 7 << 1 << "NoDevice";
    // For code 18 the major and minor numbers choose the type, with boundaries between 3.9 and 4.0
    // and between 10.3 and 10.4; 26.0 is expected to give the same type as 3.9, and code 26 gives
    // an empty type.
    QTest::newRow("rx 39") << 18 << 'd' << 3 << 9 << "QVM-MRO";
    QTest::newRow("rx 40") << 18 << 'd' << 4 << 0 << "QVM-RPU-VELD";
    QTest::newRow("rx 103") << 18 << 'd' << 10 << 3 << "QVM-RPU";
    QTest::newRow("rx 104") << 18 << 'd' << 10 << 4 << "QVM-RPU-NEW";
    QTest::newRow("rx wraps as a byte") << 18 << 'd' << 26 << 0 << "QVM-MRO";
    QTest::newRow("other") << 26 << 'd' << 1 << 0 << "";
}

void TestNavigation::deviceTypes()
{
    QFETCH(int, code);
    QFETCH(char, letter);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, type);
    // The build is fixed at 3, so the version text for 'e' includes it, e.g. ev1.8.3, while for
    // 'd' it shows only major and minor, e.g. dv1.9.
    TDeviceDescriptor d;
    d.DeviceCode = uint16_t(code);
    d.Variant = uint16_t(letter);
    d.Major = uint8_t(major);
    d.Minor = uint8_t(minor);
    d.Build = 3;
    QCOMPARE(QString::fromStdString(TDeviceIdentity::DeviceType(d)), type);
    QCOMPARE(QString::fromStdString(TDeviceIdentity::FirmwareVersionText(d)),
             letter == 'e' ? QStringLiteral("ev%1.%2.3").arg(major).arg(minor) : QStringLiteral("dv%1.%2").arg(major).arg(minor));
}

void TestNavigation::everyPageExists()
{
    // Every page any section of the real menus names is in the page control.
    for (const QString& section : {"QVM-M-e", "QVM-M-e-9", "QVM-M-d", "QVM-D-e", "QVM-D-e-13", "QVM-D-d", "QV-D-e",
                                   "QV-D-d", "QVM-MRO", "QVM-RPU-VELD", "QVM-RPU", "QVM-RPU-NEW", "QVM-RTR", "Wait",
                                   "NoDevice"}) {
        m_form->Navigator()->BuildSettingsTree(section);
        QVERIFY2(!m_form->Navigator()->PageNames().isEmpty(), qPrintable(section));
        for (const QString& page : m_form->Navigator()->PageNames())
            QVERIFY2(m_form->Pages()->Find(page), qPrintable(section + QStringLiteral(": ") + page));
        // A node opens its page only where the page is built; the others say why not.
        int index = 0;
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(*m_form, "DevSettingsTV")); *it; ++it, ++index) {
            const QString page = m_form->Navigator()->PageNames().value(index);
            // A node is enabled exactly when its page is built, and each disabled node carries the
            // fixed tooltip text instead.
            const bool enabled = (*it)->flags() & Qt::ItemIsEnabled;
            QVERIFY2(enabled == m_form->Pages()->IsBuilt(page), qPrintable(section + QStringLiteral(": ") + page));
            if (!enabled)
                QCOMPARE((*it)->toolTip(0), QStringLiteral("Страница будет доступна в следующей версии"));
        }
    }
}

void TestNavigation::checkListPopupSkipsDisabledItems()
{
    TCheckListBox list;
    // Items 0 and 2 start checked, items 1 and 3 unchecked, and items 0 and 1 are then disabled.
    for (int i = 0; i < 4; ++i)
        list.AddCheckItem(QString::number(i), i % 2 == 0);
    list.SetItemEnabled(0, false); // checked and disabled
    list.SetItemEnabled(1, false); // unchecked and disabled
    QList<int> changed;
    connect(&list, &TCheckListBox::CheckChanged, &list, [&changed](int row) { changed << row; });
    auto states = [&list] {
        QString text;
        for (int i = 0; i < list.count(); ++i)
            text += list.IsChecked(i) ? QLatin1Char('x') : QLatin1Char('.');
        return text;
    };
    // Only the enabled items 2 and 3 change: invert turns x.x. into x..x, check-all sets item 2,
    // and clear-all clears items 2 and 3, so the change signals arrive as 2, 3, then 2, then 2, 3.
    list.InvertAll();
    QCOMPARE(states(), QStringLiteral("x..x"));
    list.CheckAll();
    QCOMPARE(states(), QStringLiteral("x.xx"));
    list.ClearAll();
    QCOMPARE(states(), QStringLiteral("x..."));
    QCOMPARE(changed, (QList<int>{2, 3, 2, 2, 3}));
}

void TestNavigation::initialisePagesHintsEveryCheckList()
{
    // A second form is built in place of init's, without the counting factories, so the pages
    // checked are the window's own.
    m_settings = std::make_unique<TAppSettingsForm>(QStringLiteral("v2_4"));
    m_form = std::make_unique<TZDevSettingsForm>(m_settings.get(), nullptr, QStringLiteral("v2_4"));
    for (const QString& name : m_form->Pages()->Names())
        QVERIFY(m_form->Pages()->Find(name));
    const QList<TCheckListBox*> lists = m_form->findChildren<TCheckListBox*>();
    QVERIFY(!lists.isEmpty());
    // Every check list in the window carries message 415 as its tooltip.
    for (TCheckListBox* list : lists)
        QCOMPARE(list->toolTip(), QString::fromStdString(Mui::MessageText(415)));
    QVERIFY(m_form->PartitionPropertyNames().size() > 1);
    QCOMPARE(m_form->CaptionFormat(), QString::fromStdString(Mui::MessageText(1)));
    // A popup change on a page's list marks the page as edited.
    TCheckListBox* filter = m_form->findChild<TCheckListBox*>(QStringLiteral("DisplayFilterList"));
    QVERIFY(filter);
    // The edited flag is cleared first, so the check that follows can only pass because inverting
    // the filter list set it.
    m_form->SetPageEdited(false);
    filter->InvertAll();
    QVERIFY(m_form->PageEdited());
}

void TestNavigation::pagesAreCreatedWhenFirstShown()
{
    // No editing page is created before a tree is built.
    for (const QString& name : TPageRegistry::EditingPageNames())
        QVERIFY2(!m_form->Pages()->IsCreated(name), qPrintable(name));
    // Building QVM-M-e-9 creates only the page of the selected first node, SelectSubMenuTS; the
    // voice page stays uncreated until its node is shown.
    m_form->Navigator()->BuildSettingsTree(QStringLiteral("QVM-M-e-9"));
    QVERIFY(m_form->Pages()->IsCreated(QStringLiteral("SelectSubMenuTS")));
    QVERIFY(!m_form->Pages()->IsCreated(QStringLiteral("RVoiceModuleTS")));
    const int voice = m_form->Navigator()->PageNames().indexOf(QStringLiteral("RVoiceModuleTS"));
    QVERIFY(voice > 0);
    QTreeWidgetItemIterator it(Child<QTreeWidget>(*m_form, "DevSettingsTV"));
    // Moving the iterator forward by the page-name index reaches that page's node, since both
    // follow the same pre-order.
    it += voice;
    Child<QTreeWidget>(*m_form, "DevSettingsTV")->setCurrentItem(*it);
    QVERIFY(m_form->Pages()->IsCreated(QStringLiteral("RVoiceModuleTS")));
    QCOMPARE(m_form->Pages()->Active()->PageName(), QStringLiteral("RVoiceModuleTS"));
    // Showing the voice page does not create other pages such as the bell page.
    QVERIFY(!m_form->Pages()->IsCreated(QStringLiteral("RBellSettingsTS")));
}

void TestNavigation::unbuiltPageNodeOpensNothing()
{
    // In Walk, node 1 (Z) has a page that is not built, so it is disabled, and the main page of
    // node 0 is active after the build.
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Walk"));
    QTreeWidgetItem* unbuilt = Child<QTreeWidget>(*m_form, "DevSettingsTV")->topLevelItem(1);
    QVERIFY(!(unbuilt->flags() & Qt::ItemIsEnabled));
    QCOMPARE(unbuilt->toolTip(0), QStringLiteral("Страница будет доступна в следующей версии"));
    QCOMPARE(m_form->Pages()->Active(), g_main);
    // Even when it becomes current by code, it neither stores the page shown nor opens one.
    Child<QTreeWidget>(*m_form, "DevSettingsTV")->setCurrentItem(unbuilt);
    QCOMPARE(m_form->Pages()->Active(), g_main);
    QCOMPARE(g_main->Stores, 0);
    QVERIFY(!m_form->Pages()->IsCreated(QStringLiteral("RZoneAssignmentsTS")));
}

// The window is shown and made active, and the tree is given focus, because key clicks must reach
// the tree to move between nodes.
void TestNavigation::arrowKeysWalkTheTree()
{
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Walk"));
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTreeWidget* tree = Child<QTreeWidget>(*m_form, "DevSettingsTV");
    tree->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(tree->hasFocus());
    // Walk has M, Z, S1 and S2; Down from M skips the disabled Z and lands on S1 at index 2,
    // storing the main page once.
    QTest::keyClick(tree, Qt::Key_Down); // over the node whose page is not built
    QCOMPARE(m_form->Navigator()->CurrentNodeIndex(), 2);
    QCOMPARE(m_form->Pages()->Active(), g_special);
    QCOMPARE(g_main->Stores, 1);
    QVERIFY(tree->hasFocus()); // storing the page left does not take the keyboard away
    // S1 and S2 share the special page, so leaving S1 still stores it, once.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(m_form->Navigator()->CurrentNodeIndex(), 3);
    QCOMPARE(g_special->Stores, 1);
    // Two Up presses go from S2 to S1 and then past Z back to M at index 0.
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(m_form->Navigator()->CurrentNodeIndex(), 0);
    QCOMPARE(m_form->Pages()->Active(), g_main);
    QVERIFY(tree->hasFocus());
}

void TestNavigation::samePageKeepsItsHelp()
{
    m_form->Navigator()->BuildSettingsTree(m_menu, QStringLiteral("Walk"));
    QTreeWidget* tree = Child<QTreeWidget>(*m_form, "DevSettingsTV");
    // S1 is shown first, and the spies are created after that, so they count only the changes made
    // by later steps.
    tree->setCurrentItem(tree->topLevelItem(2));
    const QUrl help = Child<QTextBrowser>(*m_form, "TipBrowser")->source();
    QSignalSpy sources(Child<QTextBrowser>(*m_form, "TipBrowser"), &QTextBrowser::sourceChanged);
    QSignalSpy history(Child<QTextBrowser>(*m_form, "TipBrowser"), &QTextBrowser::historyChanged);
    // Moving from S1 to S2 loads the shared page again but leaves the help source as it was, with
    // no source or history change; reloading the current page does not change the source either.
    tree->setCurrentItem(tree->topLevelItem(3));
    QCOMPARE(g_special->Loads, 2); // the page itself is loaded for its node
    QCOMPARE(Child<QTextBrowser>(*m_form, "TipBrowser")->source(), help);
    QCOMPARE(sources.count(), 0);
    QCOMPARE(history.count(), 0);
    m_form->Navigator()->ReloadCurrentPage();
    QCOMPARE(sources.count(), 0);
}

void TestNavigation::noUnfinishedWorkNoticeAtStartOrCollapse()
{
    // The fixed text looked for in the labels of the page shown.
    const QString unfinished = QStringLiteral("Находится на стадии разработки");
    // At start the page shown has labels and none of them carries that text; after a category is
    // opened and all categories are closed, the work area is None again and the text is still
    // absent.
    QVERIFY(!ShownTexts(m_form.get()).isEmpty());
    QVERIFY(!ShownTexts(m_form.get()).join(QLatin1Char('\n')).contains(unfinished));
    m_form->OpenCategory(TCategory::EventLog);
    m_form->CloseCategories();
    QCOMPARE(m_form->WorkArea(), WorkAreaNone);
    QVERIFY(!ShownTexts(m_form.get()).join(QLatin1Char('\n')).contains(unfinished));
}

int main(int argc, char* argv[])
{
    // The test environment is set up before QApplication is built, and the organization and
    // application names are set before the test object runs.
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvek"));
    QApplication::setApplicationName(QStringLiteral("KelmoR"));
    TestNavigation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_navigation.moc"
