#pragma once

class QWidget;

// For the start-up benchmark: with KELMO_EXIT_AFTER_FIRST_PAINT set, the program prints
// "first paint" on stdout once the window has painted for the first time and quits.
// Without the variable nothing is installed.
void InstallFirstPaintProbe(QWidget* window);
