/*
 * Shows one plain-text, tooltip-style frame beside an input control, with a standard icon, a bold
 * title and wrapped text. ShowBalloonTip first hides any balloon held in g_balloon. It then builds
 * the new frame on the control's top-level window, sizes it, moves it to BalloonTipAnchor's point
 * and records it. HideBalloonTip clears the pointer before the deferred deletion.
 */
#include "shell/BalloonTip.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Guarded pointer: it turns null by itself if the frame is destroyed another way, such as being
// closed (WA_DeleteOnClose).
QPointer<QFrame> g_balloon;

// Codes 1..3 match the TBalloonIcon values; 0 or any other value gives a null icon, and
// MakeBalloon then adds no icon label.
QIcon IconFor(int icon)
{
    QStyle* style = QApplication::style();
    switch (icon) {
    case 1: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    default: return {};
    }
}

QFrame* MakeBalloon(QWidget* owner, int icon, const QString& title, const QString& text)
{
    auto* balloon = new QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setObjectName(QStringLiteral("BalloonTip"));
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->setFrameShape(QFrame::Box);
    balloon->setPalette(QToolTip::palette());
    balloon->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(balloon);
    auto* head = new QHBoxLayout;
    const QIcon qicon = IconFor(icon);
    if (!qicon.isNull()) {
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(qicon.pixmap(16, 16));
        head->addWidget(iconLabel);
    }
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("BalloonTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    head->addWidget(titleLabel, 1);
    layout->addLayout(head);
    auto* textLabel = new QLabel(text);
    textLabel->setObjectName(QStringLiteral("BalloonText"));
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    layout->addWidget(textLabel);
    return balloon;
}

} // namespace

QPoint BalloonTipAnchor(const QWidget* control, int x, int y)
{
    const QRect client = control->contentsRect();
    // For a line edit x is ignored and y counts from the contents' bottom: text 40 px wide with a
    // contents left of 2 points at 42.
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text());
        return control->mapToGlobal(QPoint(textWidth + client.left(), y + client.bottom()));
    }
    return control->mapToGlobal(QPoint(x + client.left(), y + client.top()));
}

void ShowBalloonTip(QWidget* control, int icon, const QString& title, const QString& text, int x, int y)
{
    HideBalloonTip();
    if (!control)
        return;
    QFrame* balloon = MakeBalloon(control->window(), icon, title, text);
    balloon->adjustSize();
    balloon->move(BalloonTipAnchor(control, x, y));
    balloon->show();
    g_balloon = balloon;
}

void HideBalloonTip()
{
    if (!g_balloon)
        return;
    QFrame* balloon = g_balloon;
    // Cleared first, so CurrentBalloonTip reports none at once although the deletion waits for the
    // event loop.
    g_balloon = nullptr;
    balloon->hide();
    balloon->deleteLater();
}

QWidget* CurrentBalloonTip()
{
    return g_balloon;
}
