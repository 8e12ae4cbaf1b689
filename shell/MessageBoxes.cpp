/*
 * Wraps QMessageBox, and each box helper ends in Show, which adds the catalogue caption (message
 * 3) unless told not to. With an answerer installed, Show passes it icon, caption, text with
 * details and buttons, and returns its answer without a window or trace line. Otherwise it traces
 * the text, runs a modal box with the given default button and extra Y/N shortcuts, and returns
 * the clicked button.
 */
#include "shell/MessageBoxes.h"

#include "messages/Mui.h"
#include "shell/UiTrace.h"

#include <QAbstractButton>
#include <QShortcut>

namespace {

// In a translated interface the buttons' mnemonics follow their captions ("&Да"), which
// a keyboard left on the Latin layout cannot reach: Y and N answer as well.
void AddLatinAnswerKeys(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> keys[] = {{QMessageBox::Yes, "Y"},
                                                                        {QMessageBox::No, "N"}};
    for (const auto& [standard, letter] : keys) {
        // A box without Yes or No gets no shortcut for that answer.
        QAbstractButton* button = box.button(standard);
        if (!button)
            continue;
        // Two shortcuts per answer, the bare letter and Alt+letter, each parented to the box so
        // they are destroyed with it.
        for (const QString& sequence : {QString::fromLatin1(letter), QStringLiteral("Alt+") + QLatin1String(letter)})
            QObject::connect(new QShortcut(QKeySequence(sequence), &box), &QShortcut::activated, button,
                             &QAbstractButton::click);
    }
}

} // namespace

QString TMessageBoxes::Text(std::initializer_list<int> numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::fromStdString(Mui::MessageText(n));
    return parts.join(QLatin1Char('\n'));
}

QString TMessageBoxes::Caption()
{
    return QString::fromStdString(Mui::MessageText(3));
}

TMessageBoxes::Answerer& TMessageBoxes::Current()
{
    static Answerer answerer;
    return answerer;
}

void TMessageBoxes::SetAnswerer(Answerer answerer)
{
    Current() = std::move(answerer);
}

void TMessageBoxes::ResetAnswerer()
{
    Current() = nullptr;
}

QMessageBox::StandardButton TMessageBoxes::Show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton,
                                                const QString& details, bool captioned)
{
    const QString caption = captioned ? Caption() : QString();
    if (Current())
        return Current()(icon, caption, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details,
                         buttons, defaultButton);
    // Traced before the modal loop starts, so an outside test sees the text while the box still
    // waits for an answer.
    UiTrace::Note(QStringLiteral("box"), text);
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    AddLatinAnswerKeys(box);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TMessageBoxes::Error(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TMessageBoxes::Plain(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok, {}, false);
}

void TMessageBoxes::Warning(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TMessageBoxes::Information(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TMessageBoxes::Question(QWidget* parent, const QString& text, bool defaultNo)
{
    // defaultNo only moves the default button; the result is still true for Yes alone.
    return Show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                defaultNo ? QMessageBox::No : QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool TMessageBoxes::WarningQuestion(QWidget* parent, const QString& text)
{
    // No is the default, so pressing Enter declines.
    return Show(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool TMessageBoxes::QuestionWithDetails(QWidget* parent, const QString& text, const QString& details)
{
    return Show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, details)
           == QMessageBox::Yes;
}
