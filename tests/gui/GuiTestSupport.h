#pragma once

#include <QAction>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimDeviceProfile.h"
#include "ui/WindowController.h"

class TSimDevice;

// Points the settings store and the user's data folder at a fresh temporary folder
// (call before QApplication exists); from then on an unscripted message box fails.
void InitGuiTestEnvironment();
// Removes every stored setting, as on a machine where the program never ran.
void ClearStoredSettings();
// Delivers what the event loop has due now (posted events, zero-time timers such as a
// device removal's report, and what those in turn post), without waiting for anything:
// a check after it sees whatever was on its way.
void RunDueEvents();

// Answers message boxes from a queue and remembers what was shown, so no box blocks.
// A box shown with the queue empty fails the running test (outside a TScriptedBoxes
// every box does): each box a test expects, an "OK" included, is scripted.
class TScriptedBoxes {
public:
    TScriptedBoxes();
    ~TScriptedBoxes();
    void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    // Answers the next `count` boxes with OK (information, warning and error boxes).
    void Acknowledge(int count = 1) { m_answers.insert(m_answers.end(), count, QMessageBox::Ok); }
    int Unanswered() const { return static_cast<int>(m_answers.size()); }
    const QStringList& Shown() const { return m_shown; }
    // The button each shown box had as its default (what Enter would have chosen).
    const QList<QMessageBox::StandardButton>& DefaultButtons() const { return m_defaults; }
    void Clear()
    {
        m_shown.clear();
        m_defaults.clear();
    }

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QStringList m_shown;
    QList<QMessageBox::StandardButton> m_defaults;
};

// The window's widgets are its own: a test reaches them as a user would, by the object
// names they carry ("MenuReadAction", "DevSettingsTV"). A name that no longer exists
// fails the test at once instead of crashing on a null pointer later.
QObject* ChildNamed(const QObject& parent, const QString& name, const QMetaObject& type);
template <class T>
T* Child(const QObject& parent, const QString& name)
{
    return static_cast<T*>(ChildNamed(parent, name, T::staticMetaObject));
}
// The action of a menu or toolbar command, to trigger or inspect.
QAction* Command(const QObject& window, const QString& actionName);

// Stands in for the owner of the map and the device where a test drives the window
// without the connection control.
class TFakeWindowController : public IWindowController {
public:
    SarvoMap::TSarvoMemoryMap* CurrentMap() const override { return MapSource ? MapSource() : nullptr; }
    bool DeviceConnected() const override { return Connected && Connected(); }
    bool ExchangeRunning() const override { return Exchanging && Exchanging(); }
    bool ClearEventLog() override { return ClearLog && ClearLog(); }
    bool FinishClosing() override { return true; }

    std::function<SarvoMap::TSarvoMemoryMap*()> MapSource;
    std::function<bool()> Connected;
    std::function<bool()> Exchanging;
    std::function<bool()> ClearLog;
};

// What the tests of settings transfer and of unsaved work build their cases from.
namespace GuiTest {
// The program's texts and messages from the folder of the test program, in Russian, the
// language the tests compare against.
void LoadProgramTexts();
// The device definitions installed next to the test program.
QString DataFolder();
// A message of the program in the language now chosen.
QString Msg(int number);
// What a block of the map holds now.
std::vector<uint8_t> Bytes(const SarvoMap::TSarvoMemoryMap& map, const char* block);
// A simulated device whose memory is the factory image of its own definition (all 0xFF
// when the definition cannot be read).
std::shared_ptr<TSimDevice> MakeSimulator(TSimDeviceProfile profile);
std::shared_ptr<TSimDevice> MakeSimulator(const std::string& type);
} // namespace GuiTest
