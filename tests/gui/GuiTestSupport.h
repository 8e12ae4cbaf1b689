#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>

// Points the settings store and the user's data folder at a fresh temporary folder
// (call before QApplication exists); from then on an unscripted message box fails.
void InitGuiTestEnvironment();
// Removes every stored setting, as on a machine where the program never ran.
void ClearStoredSettings();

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
    void Clear() { m_shown.clear(); }

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QStringList m_shown;
};
