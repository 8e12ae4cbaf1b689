#pragma once

#include <QString>

// A test that drives the real program from outside (tests/e2e) cannot read the
// status bar or a message box's text off the screen. With KELMO_UI_TRACE naming a
// file, the window appends there each status-bar text and each message box as it is
// shown, one line each; without it nothing is written.
namespace UiTrace {
bool Enabled();
// kind: "status0", "status1", "box"; line breaks inside the text become " | ".
void Note(const QString& kind, const QString& text);
} // namespace UiTrace
