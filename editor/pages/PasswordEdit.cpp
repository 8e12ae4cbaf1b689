#include "editor/pages/PasswordEdit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

bool g_takingFocusBack = false;

} // namespace

TPasswordEdit::TPasswordEdit(const QString& name, int maxLength, const QString& hint, QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(maxLength);
    setPlaceholderText(hint);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]*")), this));
}

void TPasswordEdit::TakeFocusBack()
{
    // Deferred: the focus change that reported the leaving is still under way and would
    // override a focus set from inside it.
    QTimer::singleShot(0, this, [this] {
        const QScopedValueRollback<bool> guard(g_takingFocusBack, true);
        setFocus(Qt::OtherFocusReason);
    });
}

bool TPasswordEdit::TakingFocusBack()
{
    return g_takingFocusBack;
}

void TPasswordEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A message box or another window taking the focus is not leaving the edit; neither
    // is the focus moving while a refused edit takes it back (two refusing edits would
    // otherwise hand the focus to each other forever).
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || g_takingFocusBack)
        return;
    emit Left(this);
}
