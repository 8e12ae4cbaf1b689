/*
 * Sets up the environment for the GUI tests and provides their helpers. InitGuiTestEnvironment
 * points the configuration, data and home folders at a temporary folder and installs a message-box
 * answerer that fails any box nobody scripted. While a TScriptedBoxes lives, its queued answers
 * replace that answerer, and its destructor restores the fail-all one. Further helpers find named
 * children, deliver pending events, load the catalogue from the application folder and build
 * simulated devices from profiles.
 */
#include "GuiTestSupport.h"

#include "configmodel/SarvoMemoryMap.h"
#include "messages/Mui.h"
#include "shell/Localization.h"
#include "shell/MessageBoxes.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryBuilder.h"
#include "sim/SimProfiles.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A box that no test scripted an answer for fails the running test; the default
// button lets the code under test go on so the rest of the test still reports.
QMessageBox::StandardButton FailUnscripted(const QString& text, QMessageBox::StandardButton defaultButton)
{
    // qFail records the failure for the running test. Returning the default button lets the code
    // under test continue, so that later checks still report.
    QTest::qFail(qPrintable(QStringLiteral("message box without a scripted answer: \"%1\"").arg(text)), __FILE__,
                 __LINE__);
    return defaultButton;
}

void FailEveryBox()
{
    TMessageBoxes::SetAnswerer([](QMessageBox::Icon, const QString&, const QString& text,
                                  QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
        return FailUnscripted(text, defaultButton);
    });
}

} // namespace

void InitGuiTestEnvironment()
{
    // Static, so the folder lasts for the whole run. The variables set below send everything the
    // tests write into it, away from the real home.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
    // The offscreen platform is set only when none was given, so a caller can still choose a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    FailEveryBox();
}

void ClearStoredSettings()
{
    // Clears the stored settings under this organisation and application name and flushes the
    // change, so the next test starts with none.
    QSettings settings(QStringLiteral("Orvek"), QStringLiteral("KelmoR"));
    settings.clear();
    settings.sync();
}

TScriptedBoxes::TScriptedBoxes()
{
    // Every box shown is recorded with its default button. Answers are used front first, and a box
    // beyond the queue fails like an unscripted one.
    TMessageBoxes::SetAnswerer([this](QMessageBox::Icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
        m_shown << text;
        m_defaults << defaultButton;
        if (m_answers.empty())
            return FailUnscripted(text, defaultButton);
        const QMessageBox::StandardButton answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

TScriptedBoxes::~TScriptedBoxes()
{
    // The fail-all answerer goes back first, so that a box shown after this object is gone never
    // reaches the lambda holding its this.
    FailEveryBox();
    // An answer left over is a box the test expected and the program never showed.
    if (!m_answers.empty())
        QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) for boxes that were never shown; shown: %2")
                                    .arg(m_answers.size())
                                    .arg(m_shown.join(QStringLiteral(" | ")))),
                     __FILE__, __LINE__);
}

QObject* ChildNamed(const QObject& parent, const QString& name, const QMetaObject& type)
{
    // findChildren searches all descendants, and the first one of that name and type is returned.
    // If none matches, qFatal ends the run, so the null return is not reached.
    for (QObject* child : parent.findChildren<QObject*>(name))
        if (type.cast(child))
            return child;
    qFatal("no %s named \"%s\" under %s", type.className(), qPrintable(name), qPrintable(parent.objectName()));
    return nullptr;
}

QAction* Command(const QObject& window, const QString& actionName)
{
    return Child<QAction>(window, actionName);
}

void RunDueEvents()
{
    // Three rounds, so that events posted while earlier ones are handled, e.g. a deferred call
    // that posts another, are delivered too.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

namespace GuiTest {

void LoadProgramTexts()
{
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The localisation and the message catalogue both read from the folder of the test executable.
    TLocalization::Instance().SetProgramFolder(folder);
    Mui::SetProgramFolder(folder.toStdString());
    Mui::SetCurrentLanguage("RU");
    Mui::LoadMessages("");
}

QString DataFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/drv_base");
}

QString Msg(int number)
{
    return QString::fromStdString(Mui::MessageText(number));
}

std::vector<uint8_t> Bytes(const SarvoMap::TSarvoMemoryMap& map, const char* block)
{
    const auto value = map[block].CurrentValue();
    return {value.begin(), value.end()};
}

std::shared_ptr<TSimDevice> MakeSimulator(TSimDeviceProfile profile)
{
    std::string error;
    const TSimMemoryBuilder builder(DataFolder().toStdString());
    auto map = builder.DeviceMap(profile, error);
    // If no memory map can be built, the memory is profile.MemorySize bytes of 0xFF, so a
    // simulator is still made; the error text is dropped.
    std::vector<uint8_t> memory = map ? TSimMemoryBuilder::MemoryOf(*map, profile.MemorySize)
                                      : std::vector<uint8_t>(profile.MemorySize, 0xFF);
    return std::make_shared<TSimDevice>(std::move(profile), std::move(memory));
}

std::shared_ptr<TSimDevice> MakeSimulator(const std::string& type)
{
    // The profile found for the type is dereferenced directly, so the type must be one that
    // TSimProfiles knows.
    return MakeSimulator(*TSimProfiles::ForDeviceType(type));
}

} // namespace GuiTest
