#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>

// Points the settings store at a fresh temporary folder (call before QApplication
// exists) and loads the Russian catalogue from the program folder.
void InitGuiTestEnvironment();
// Removes every stored setting, as on a machine where the program never ran.
void ClearStoredSettings();

// Answers message boxes from a queue and remembers what was shown, so no box blocks.
class TScriptedBoxes {
public:
    TScriptedBoxes();
    ~TScriptedBoxes();
    void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    const QStringList& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QStringList m_shown;
};
