// Field bindings: every page's bindings against every definition the page is shown for,
// and what a binding does with the bytes of its block.

#include "GuiTestSupport.h"

#include "configmodel/DescriptorRecords.h"
#include "configmodel/DeviceCapabilities.h"
#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"
#include "editor/BuiltPages.h"
#include "editor/CheckListBox.h"
#include "editor/MenuFile.h"
#include "editor/PageContext.h"
#include "editor/PageRegistry.h"
#include "editor/SettingsPage.h"
#include "editor/bindings/BitListBinding.h"
#include "editor/bindings/CheckBinding.h"
#include "editor/bindings/ChoiceBinding.h"
#include "editor/bindings/NumberBinding.h"
#include "editor/bindings/PageBindings.h"
#include "editor/bindings/TextBinding.h"
#include "editor/bindings/TimeBinding.h"
#include "editor/pages/RadioGroup.h"
#include "link/DeviceIdentity.h"
#include "messages/Mui.h"
#include "shell/Localization.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <set>

using SarvoMap::TSarvoMemoryMap;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Definition files, maplist.xml and Menu.xml are read from drv_base beside the test executable.
// The trailing slash lets callers append a bare file name.
QString DataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/drv_base/");
}

// Collects the name attribute of every map element at any depth in maplist.xml, in document order.
std::vector<std::string> DefinitionFiles()
{
    pugi::xml_document doc;
    std::vector<std::string> files;
    // An unreadable maplist gives an empty list. Every walk would then check nothing, which is why
    // initTestCase requires more than ten files.
    if (!doc.load_file((DataFolder() + QStringLiteral("maplist.xml")).toStdString().c_str()))
        return files;
    for (const pugi::xpath_node& node : doc.select_nodes("//map"))
        files.push_back(node.node().attribute("name").as_string());
    return files;
}

// The Menu.xml section a definition's device is shown with.
std::string SectionOf(const TSarvoMemoryMap& map)
{
    SarvoMap::TSarvoDescriptor descriptor;
    // A definition whose descriptor cannot be read falls into the NoDevice section.
    // ForEachShownPage exempts that section from its at-least-one-bound-page check.
    if (!SarvoMap::GetDescriptor(map, descriptor))
        return "NoDevice";
    return TDeviceIdentity::DeviceType(SarvoMap::ToIdentification(descriptor));
}

// Reads the Russian Menu.xml, takes the items of one section and flattens them to page names in
// pre-order. A set collapses pages listed more than once, and a missing section yields no pages at
// all.
std::set<std::string> PagesOfSection(const std::string& section)
{
    const std::string menu = LanguageFilePath((DataFolder() + QStringLiteral("Menu.xml")).toStdString(), "RU");
    const auto items = LoadMenuSection(menu, section);
    if (!items)
        return {};
    const std::vector<std::string> names = PageNamesInPreOrder(*items);
    return {names.begin(), names.end()};
}

// Builds a failure message of the form file / page / "block": problem, so a failed check names the
// definition, the page and the block.
QString Describe(const std::string& file, const std::string& page, const std::string& block, const char* problem)
{
    return QString::fromStdString(file + " / " + page + " / \"" + block + "\": ") + QLatin1String(problem);
}

// A definition of a few blocks for the binding cases.
const char* kCaseDefinition = R"(<map devprefix="T" fwver="1.9.0" size="64" devtype="305">
  <B name="byte" access="rwf"><ClassName>Byte</ClassName><Address>0</Address><Size>1</Size><FactoryValue type="byte">0</FactoryValue></B>
  <B name="word" access="rwf"><ClassName>Word</ClassName><Address>2</Address><Size>2</Size><FactoryValue type="binary">0000</FactoryValue></B>
  <B name="pair" access="rwf"><ClassName>TModeTime</ClassName><Address>4</Address><Size>2</Size><FactoryValue type="binary">0000</FactoryValue></B>
  <B name="name" access="rwf"><ClassName>TObjectInfo</ClassName><Address>8</Address><Size>18</Size><FactoryValue type="binary">00</FactoryValue></B>
</map>)";

// One load-and-store case. The Stored bytes go into a block, Bind creates a control and its
// binding, and Shown reads the control after Load. Edit plays the user's change, then the block's
// bytes and Modified flag are compared after Store.
struct TBindingCase {
    const char* Name;
    // The block the case writes into and checks. The binding's first requirement must name this
    // block.
    const char* Block;
    Bytes Stored;                  // laid over the block before the load
    // Creates the control under the given parent and adds its binding to the given bindings. It
    // returns that binding so a case can chain Mask or Codec.
    std::function<TFieldBinding&(TPageBindings&, QWidget* parent)> Bind;
    std::function<QString(QWidget*)> Shown;  // the control's state after the load
    QString ExpectedShown;
    std::function<void(QWidget*)> Edit;      // the user's change, if any
    Bytes ExpectedStored;          // the block after the store
    bool ExpectedModified;
};

// Returns the first child of type T found anywhere under parent, or null when there is none.
template <class T>
T* Only(QWidget* parent)
{
    return parent->findChildren<T*>().value(0);
}

// Each of these readers turns a control's state into a string, so one comparison in
// bindingsLoadAndStore serves every kind of control.
QString SpinValue(QWidget* parent)
{
    return QString::number(Only<QSpinBox>(parent)->value());
}

// Gives -1 when no item is current. The combo case uses this for a stored byte that no item names.
QString ComboIndex(QWidget* parent)
{
    return QString::number(Only<QComboBox>(parent)->currentIndex());
}

// Reports the group's ItemIndex as a number, so a group with no button chosen shows as -1.
QString RadioIndex(QWidget* parent)
{
    return QString::number(Only<TRadioGroup>(parent)->ItemIndex());
}

// One mark per item: 'x' for checked and '.' for unchecked. Word bytes 0x85,0x00 on an 8-item list
// check bits 0, 2 and 7, which gives "x.x....x".
QString Checks(QWidget* parent)
{
    const TCheckListBox* list = Only<TCheckListBox>(parent);
    QString marks;
    for (int i = 0; i < list->count(); ++i)
        marks += list->IsChecked(i) ? QLatin1Char('x') : QLatin1Char('.');
    return marks;
}

// Items are labelled by their index, so without a codec item i stands for stored value i.
QComboBox* NewCombo(QWidget* parent, int items)
{
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < items; ++i)
        combo->addItem(QString::number(i));
    return combo;
}

// Creates a check list whose items are labelled 0 to items-1.
TCheckListBox* NewList(QWidget* parent, int items)
{
    auto* list = new TCheckListBox(parent);
    for (int i = 0; i < items; ++i)
        list->AddCheckItem(QString::number(i));
    return list;
}

// Case factories share the two class lists. Every binding reads from offset 0 of its block except
// the text binding, which starts at offset 2.
std::vector<TBindingCase> BindingCases()
{
    const std::vector<std::string> byte{"Byte"};
    const std::vector<std::string> word{"Word"};
    // Takes the spin's maximum, so one case can store a byte above the range and expect it
    // clamped: 255 with a maximum of 254 shows and stores 254, and the block is marked.
    const auto spin = [byte](int max) {
        return [byte, max](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
            auto* box = new QSpinBox(parent);
            box->setRange(0, max);
            return b.Add<TNumberBinding>(box, "byte", 0, byte);
        };
    };
    // A three-item combo. Stored 7 shows index -1, and Store then leaves the 7 in place and
    // unmarked.
    const auto combo = [byte](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
        return b.Add<TChoiceBinding>(NewCombo(parent, 3), "byte", 0, byte);
    };
    // Mask(0x01) makes the group see only bit 0. Stored 0xFE reads as index 0, and Store writes 0,
    // which differs from 0xFE and marks the block.
    const auto radio = [byte](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
        auto* group = new TRadioGroup(QStringLiteral("G"), {}, {QStringLiteral("a"), QStringLiteral("b")}, parent);
        return b.Add<TChoiceBinding>(group, "byte", 0, byte).Mask(0x01);
    };
    // Eight items over the two-byte word. A bit with no item is cleared on store: 0x01,0x80
    // becomes 0x01,0x00 and marks the block.
    const auto bits = [word](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
        return b.Add<TBitListBinding>(NewList(parent, 8), "word", 0, 2, word);
    };
    // Covers 16 bytes from offset 2 of the 18-byte name block. The two leading bytes stay outside
    // the binding, as the expected bytes show.
    const auto text = [](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
        return b.Add<TTextBinding>(new QLineEdit(parent), "name", 2, 16, std::vector<std::string>{"TObjectInfo"});
    };
    // Used by cases that check that a plain load followed by a store gives back the bytes it read.
    const auto noEdit = [](QWidget*) {};
    // Five text bytes followed by zero padding up to the 16-byte field.
    const Bytes sklad{0xD1, 0xEA, 0xEB, 0xE0, 0xE4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Two leading bytes that the text binding does not cover, then the text field, making 18 bytes
    // in all.
    Bytes named{7, 9};
    named.insert(named.end(), sklad.begin(), sklad.end());
    // The expected block after the rename. The leading 7, 9 are kept and the new text is
    // zero-padded to 16 bytes.
    Bytes renamed{7, 9, 0xCE, 0xF4, 0xE8, 0xF1, 0x20, 0xB9, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // The case table. Where ExpectedModified is false, the stored bytes equal the ones laid in, so
    // the binding must not mark an unchanged block.
    return {
        {"spin unchanged", "byte", {30}, spin(255), SpinValue, "30", noEdit, {30}, false},
        {"spin changed", "byte", {30}, spin(255), SpinValue, "30",
         [](QWidget* p) { Only<QSpinBox>(p)->setValue(200); }, {200}, true},
        {"spin shows a number past its range at the end", "byte", {255}, spin(254), SpinValue, "254", noEdit, {254},
         true},
        {"combo keeps a byte no item names", "byte", {7}, combo, ComboIndex, "-1", noEdit, {7}, false},
        {"combo changed", "byte", {1}, combo, ComboIndex, "1",
         [](QWidget* p) { Only<QComboBox>(p)->setCurrentIndex(2); }, {2}, true},
        {"combo with a value codec", "byte", {90}, [byte](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
             // The first function maps the stored byte to an index: 90 gives 1 and anything else
             // gives 0. The second maps an index back: 1 stores 90 and 0 stores 255. Choosing
             // index 0 therefore stores 255.
             return b.Add<TChoiceBinding>(NewCombo(parent, 2), "byte", 0, byte)
                 .Codec([](std::uint8_t v) { return v == 90 ? 1 : 0; },
                        [](int i) { return std::uint8_t(i == 1 ? 90 : 255); });
         },
         ComboIndex, "1", [](QWidget* p) { Only<QComboBox>(p)->setCurrentIndex(0); }, {255}, true},
        {"radio reads the masked bit", "byte", {0xFE}, radio, RadioIndex, "0", noEdit, {0}, true},
        {"radio changed", "byte", {0}, radio, RadioIndex, "0", [](QWidget* p) { Only<TRadioGroup>(p)->Button(1)->click(); },
         {1}, true},
        {"radio with nothing chosen keeps the byte", "byte", {1}, radio, RadioIndex, "1",
         [](QWidget* p) { Only<TRadioGroup>(p)->SetItemIndex(-1); }, {1}, false},
        {"check list bits", "word", {0x85, 0x00}, bits, Checks, "x.x....x",
         [](QWidget* p) { Only<TCheckListBox>(p)->SetChecked(1, true); }, {0x87, 0x00}, true},
        {"check list unchanged", "word", {0x85, 0x00}, bits, Checks, "x.x....x", noEdit, {0x85, 0x00}, false},
        {"check list clears bits past its items", "word", {0x01, 0x80}, bits, Checks, "x.......", noEdit, {0x01, 0x00},
         true},
        {"check box stores 1 or 0", "byte", {2}, [byte](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
             // Any non-zero byte shows checked. Store writes exactly 1, so a stored 2 comes back
             // as 1 and the block is marked.
             return b.Add<TCheckBinding>(new QCheckBox(parent), "byte", 0, byte);
         },
         [](QWidget* p) { return QString::number(Only<QCheckBox>(p)->isChecked()); }, "1", noEdit, {1}, true},
        {"time past a day", "pair", {25, 70}, [](TPageBindings& b, QWidget* parent) -> TFieldBinding& {
             // The pair holds hours and then minutes. Out-of-range values 25 and 70 show as 23:59,
             // and Store writes 23, 59 back, which marks the block.
             return b.Add<TTimeBinding>(new QTimeEdit(parent), "pair", 0, std::vector<std::string>{"TModeTime"});
         },
         [](QWidget* p) { return Only<QTimeEdit>(p)->time().toString(QStringLiteral("HH:mm")); }, "23:59", noEdit,
         {23, 59}, true},
        {"text in Windows-1251", "name", named, text, [](QWidget* p) { return Only<QLineEdit>(p)->text(); },
         QStringLiteral("Склад"), [](QWidget* p) { Only<QLineEdit>(p)->setText(QStringLiteral("Офис №1")); }, renamed,
         true},
        {"text unchanged", "name", named, text, [](QWidget* p) { return Only<QLineEdit>(p)->text(); },
         QStringLiteral("Склад"), noEdit, named, false},
        {"text cut to its field", "name", named, text, [](QWidget* p) { return QString::number(Only<QLineEdit>(p)->maxLength()); },
         "16", [](QWidget* p) { Only<QLineEdit>(p)->setText(QString(20, QLatin1Char('A'))); },
         [] {
             // Twenty typed 'A's are cut to the 16-character maxLength, so only 16 reach the field
             // after the untouched 7, 9.
             Bytes b{7, 9};
             b.insert(b.end(), 16, 'A');
             return b;
         }(),
         true},
    };
}

} // namespace

class TestPageBindings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyBindingFindsItsBlock();
    void untouchedPagesMarkNothing();
    void bindingsLoadAndStore();
    void missingBlockLeavesTheMapAlone();
    void conditionalBindingHidesItsControls();
    void contextCapabilitiesFollowTheMap();

private:
    // Every built page of every section, with each definition the section is shown for.
    void ForEachShownPage(const std::function<void(const std::string& file, TSarvoMemoryMap& map,
                                                   const std::string& page, TSettingsPage& settingsPage)>& check);

    // Pages reach the map being walked through MapSource, which returns m_map.
    TPageContext m_context;
    QStackedWidget m_pageControl;
    // Built once in initTestCase and reused for every definition. Each page is loaded and stored
    // again per map.
    std::unique_ptr<TPageRegistry> m_pages;
    // Points at the map local to the current ForEachShownPage iteration. It is null outside a
    // walk.
    TSarvoMemoryMap* m_map = nullptr;
};

// The program folder and the Russian messages are set before RegisterBuiltPages builds the pages.
// MapSource is installed before the registry is created from m_context.
void TestPageBindings::initTestCase()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
    // Captures this rather than a map, so every call sees whichever definition ForEachShownPage
    // has pointed m_map at.
    m_context.MapSource = [this] { return m_map; };
    m_pages = std::make_unique<TPageRegistry>(&m_pageControl, m_context);
    RegisterBuiltPages(*m_pages);
    // Guards against an empty or unreadable maplist, which would let every walk pass without
    // checking anything.
    QVERIFY(DefinitionFiles().size() > 10);
}

void TestPageBindings::ForEachShownPage(
    const std::function<void(const std::string&, TSarvoMemoryMap&, const std::string&, TSettingsPage&)>& check)
{
    // Each definition is loaded fresh, so one page's store cannot leak into the next file's
    // checks.
    for (const std::string& file : DefinitionFiles()) {
        TSarvoMemoryMap map((DataFolder() + QString::fromStdString(file)).toStdString());
        m_map = &map;
        const std::set<std::string> pages = PagesOfSection(SectionOf(map));
        int bound = 0;
        for (const std::string& page : pages) {
            TSettingsPage* settingsPage = m_pages->Find(QString::fromStdString(page));
            // Pages that are not registered, or that have no field bindings, are not checked.
            if (!settingsPage || !settingsPage->Bindings())
                continue;
            ++bound;
            check(file, map, page, *settingsPage);
        }
        // Every panel has pages with fields; a walk that finds none checked nothing.
        if (map.DevType() == 305 && SectionOf(map) != "NoDevice")
            QVERIFY2(bound > 0, file.c_str());
        // Cleared before the local map is destroyed, so MapSource cannot return a pointer to a map
        // that no longer exists.
        m_map = nullptr;
    }
}

// For each requirement under the map's own capabilities, the block must exist and its class must
// be one of the listed classes (an empty list accepts any). It must be at least MinimumSize bytes
// and writable unless the requirement is read-only.
void TestPageBindings::everyBindingFindsItsBlock()
{
    ForEachShownPage([](const std::string& file, TSarvoMemoryMap& map, const std::string& page, TSettingsPage& p) {
        const auto capabilities = SarvoMap::TDeviceCapabilities::Of(map);
        for (const TBlockRequirement& need : p.Bindings()->Requirements(capabilities)) {
            const SarvoMap::TConfigBlockBase* block = map.Find(need.Block);
            QVERIFY2(block, qPrintable(Describe(file, page, need.Block, "missing")));
            QVERIFY2(need.Classes.empty() || std::count(need.Classes.begin(), need.Classes.end(), block->ClassName()),
                     qPrintable(Describe(file, page, need.Block, "of another class")));
            QVERIFY2(std::size_t(block->Size()) >= need.MinimumSize,
                     qPrintable(Describe(file, page, need.Block, "too short")));
            QVERIFY2(need.ReadOnly || (block->Access() & SarvoMap::kAccessWrite),
                     qPrintable(Describe(file, page, need.Block, "never written to the device")));
        }
    });
}

void TestPageBindings::untouchedPagesMarkNothing()
{
    // The factory configuration of every definition goes through each of its pages
    // unchanged: a binding whose store does not give back what its load read would mark
    // blocks the installer never touched.
    ForEachShownPage([this](const std::string& file, TSarvoMemoryMap& map, const std::string& page, TSettingsPage& p) {
        // All marks are cleared first, so any mark found afterwards comes from this page's load
        // and store alone.
        map.SetModifiedAll(false);
        p.PageLoad(m_context);
        p.PageStore(m_context);
        for (const auto& block : map.Blocks())
            QVERIFY2(!block->Modified, qPrintable(Describe(file, page, block->Name(), "marked as modified")));
    });
}

// Each case runs on a fresh map built from kCaseDefinition, so the cases cannot affect one
// another.
void TestPageBindings::bindingsLoadAndStore()
{
    for (const TBindingCase& c : BindingCases()) {
        auto map = TSarvoMemoryMap::FromXmlText(kCaseDefinition, "cases.xml");
        // Writes Stored over the start of the block. A shorter vector leaves the rest of the block
        // at its factory value.
        std::copy(c.Stored.begin(), c.Stored.end(), (*map)[c.Block].CurrentValue().begin());
        QWidget parent;
        TPageBindings bindings;
        TFieldBinding& binding = c.Bind(bindings, &parent);
        const auto capabilities = SarvoMap::TDeviceCapabilities::Of(*map);
        // Checks that the binding registered the case's block as its first requirement.
        QCOMPARE(bindings.Requirements(capabilities).at(0).Block, std::string(c.Block));
        bindings.Load(*map, capabilities);
        QVERIFY2(c.Shown(&parent) == c.ExpectedShown, qPrintable(QLatin1String(c.Name) + QStringLiteral(": shows ") +
                                                                   c.Shown(&parent)));
        // noEdit cases go straight to Store, which checks that a load followed by a store is
        // neutral.
        c.Edit(&parent);
        bindings.Store(*map, capabilities);
        const auto value = (*map)[c.Block].CurrentValue();
        QVERIFY2(Bytes(value.begin(), value.end()) == c.ExpectedStored, c.Name);
        QVERIFY2((*map)[c.Block].Modified == c.ExpectedModified, c.Name);
        // Other blocks are never touched.
        for (const auto& block : map->Blocks())
            if (block->Name() != c.Block)
                QVERIFY2(!block->Modified, c.Name);
        // The returned reference is only proof that Bind returned a binding; it is not used
        // further.
        Q_UNUSED(binding);
    }
}

// One binding names a block that does not exist, and the other asks for four bytes of the one-byte
// block. Load must still reset the spin away from 42, and Store must mark nothing.
void TestPageBindings::missingBlockLeavesTheMapAlone()
{
    auto map = TSarvoMemoryMap::FromXmlText(kCaseDefinition, "cases.xml");
    QWidget parent;
    auto* spin = new QSpinBox(&parent);
    spin->setValue(42);
    TPageBindings bindings;
    bindings.Add<TNumberBinding>(spin, "absent", 0, std::vector<std::string>{"Byte"});
    bindings.Add<TTextBinding>(new QLineEdit(&parent), "byte", 0, 4, std::vector<std::string>{"Byte"});
    const auto capabilities = SarvoMap::TDeviceCapabilities::Of(*map);
    bindings.Load(*map, capabilities);
    QCOMPARE(spin->value(), 0); // not the value of a configuration shown before
    bindings.Store(*map, capabilities);
    QVERIFY(!map->AnyModified());
}

// When gates the binding on the DisplayMode capability, and Showing ties the label's visibility to
// it. Under narrow the binding has no requirements, hides both controls, loads 0 and stores
// nothing, so the byte stays 5. Under wide both controls are shown and load 5.
void TestPageBindings::conditionalBindingHidesItsControls()
{
    auto map = TSarvoMemoryMap::FromXmlText(kCaseDefinition, "cases.xml");
    (*map)["byte"].CurrentValue()[0] = 5;
    QWidget parent;
    auto* spin = new QSpinBox(&parent);
    auto* label = new QLabel(&parent);
    TPageBindings bindings;
    bindings.Add<TNumberBinding>(spin, "byte", 0, std::vector<std::string>{"Byte"})
        .When(&SarvoMap::TDeviceCapabilities::DisplayMode)
        .Showing({label});
    const auto narrow = SarvoMap::TDeviceCapabilities::Of(1, 7, 5, 'e');
    const auto wide = SarvoMap::TDeviceCapabilities::Of(1, 9, 4, 'e');
    QVERIFY(bindings.Requirements(narrow).empty());
    bindings.Load(*map, narrow);
    QVERIFY(spin->isHidden() && label->isHidden());
    QCOMPARE(spin->value(), 0);
    spin->setValue(9);
    bindings.Store(*map, narrow);
    QCOMPARE((*map)["byte"].CurrentValue()[0], std::uint8_t(5));
    bindings.Load(*map, wide);
    QVERIFY(!spin->isHidden() && !label->isHidden());
    QCOMPARE(spin->value(), 5);
}

// Capabilities are worked out from the map on each call. Switching the map, or rewriting a map's
// descriptor bytes, changes the answer without any reset.
void TestPageBindings::contextCapabilitiesFollowTheMap()
{
    TPageContext context;
    // A default context has no MapSource, so every capability reads as false.
    QVERIFY(!context.Capabilities().Partitions48); // no map: nothing
    TSarvoMemoryMap wide((DataFolder() + QStringLiteral("305_e_1_9_4.xml")).toStdString());
    TSarvoMemoryMap qv((DataFolder() + QStringLiteral("305_d_5_2.xml")).toStdString());
    TSarvoMemoryMap* current = &wide;
    // Captures current by reference, so reassigning the pointer changes what the context reads.
    context.MapSource = [&current] { return current; };
    QVERIFY(context.Capabilities().Partitions48);
    current = &qv;
    QVERIFY(context.Capabilities().SystemFive);
    QVERIFY(!context.Capabilities().Partitions48);
    // The same map given another firmware's descriptor (a file of another version read
    // into it) is worked out again.
    SarvoMap::TSarvoDescriptor descriptor;
    QVERIFY(SarvoMap::GetDescriptor(wide, descriptor));
    // Writes wide's descriptor bytes into qv's descriptor block. The test then expects the context
    // to report Partitions48 for qv.
    auto bytes = qv["descriptor"].CurrentValue();
    std::copy(descriptor.Bytes.begin(), descriptor.Bytes.end(), bytes.begin());
    QVERIFY(context.Capabilities().Partitions48);
}

// InitGuiTestEnvironment is called before the QApplication is constructed.
int main(int argc, char* argv[])
{
    InitGuiTestEnvironment();
    QApplication app(argc, argv);
    TestPageBindings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagebindings.moc"
