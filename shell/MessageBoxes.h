#pragma once

#include <QMessageBox>
#include <functional>

// Every message box of the program goes through here, with its text and caption
// taken from the message catalogue. Tests replace the answerer so no box blocks.
class TMessageBoxes {
public:
    using Answerer = std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString& caption,
                                                               const QString& text, QMessageBox::StandardButtons,
                                                               QMessageBox::StandardButton defaultButton)>;

    // Catalogue texts joined with a line break each (e.g. 13 + 14 + 17).
    static QString Text(std::initializer_list<int> numbers);
    static QString Caption();

    static void Error(QWidget* parent, const QString& text);
    static void Warning(QWidget* parent, const QString& text);
    static void Information(QWidget* parent, const QString& text);
    // A box without caption and icon, for notes that are neither good nor bad news.
    static void Plain(QWidget* parent, const QString& text);
    // Yes/No question; true on Yes.
    static bool Question(QWidget* parent, const QString& text, bool defaultNo = false);
    // Yes/No with a warning icon (overwriting a file and the like); true on Yes.
    static bool WarningQuestion(QWidget* parent, const QString& text);
    // Yes/No question with a list the user can unfold ("Show details..."); an answerer
    // sees the details after the text, separated by an empty line.
    static bool QuestionWithDetails(QWidget* parent, const QString& text, const QString& details);

    static void SetAnswerer(Answerer answerer);
    static void ResetAnswerer();

private:
    static QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            const QString& details = {}, bool captioned = true);
    static Answerer& Current();
};
