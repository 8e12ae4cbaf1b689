#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// A balloon under an input field that tells why a keystroke was refused. At most
// one balloon exists at a time; showing another replaces it.
enum class TBalloonIcon { None = 0, Information = 1, Warning = 2, Error = 3 };

void ShowBalloonTip(QWidget* control, int icon, const QString& title, const QString& text, int x = 0, int y = 0);
void HideBalloonTip();

// For tests and for the pages' balloon timer.
QWidget* CurrentBalloonTip();
// Where a balloon for this control points, in global coordinates: under the typed
// text of a line edit, otherwise at (x, y) from the control's top-left.
QPoint BalloonTipAnchor(const QWidget* control, int x, int y);
