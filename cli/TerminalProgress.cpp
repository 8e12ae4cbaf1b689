/*
 * Draws a text bar and percentage on one terminal line, repainting it with a carriage return each
 * time the gauge's step callback advances the position; Finish, also run by the destructor, ends
 * the line.
 */
#include "cli/TerminalProgress.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace {
constexpr int kWidth = 40;
}

TTerminalProgress::TTerminalProgress(std::ostream& stream, bool enabled) : stream_(stream), enabled_(enabled) {}

TTerminalProgress::~TTerminalProgress()
{
    Finish();
}

TProgressGauge TTerminalProgress::Gauge()
{
    if (!enabled_)
        return {};
    // Both callbacks capture this, so the gauge must not outlive this object; a disabled bar
    // returns an empty gauge instead.
    return {[this](int maximum) { SetMaximum(maximum); },
            [this]() {
                ++position_;
                Draw();
            }};
}

void TTerminalProgress::SetMaximum(int maximum)
{
    maximum_ = std::max(maximum, 0);
    position_ = 0;
    if (enabled_)
        Draw();
}

void TTerminalProgress::Draw()
{
    if (maximum_ <= 0)
        return;
    const int shown = std::min(position_, maximum_);
    // With maximum 200 and position 50, 10 of the 40 cells are filled and 25% is shown.
    const int filled = shown * kWidth / maximum_;
    stream_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
            << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << shown * 100 / maximum_ << "%"
            << std::flush;
    drawn_ = true;
}

void TTerminalProgress::Finish()
{
    if (drawn_)
        stream_ << '\n' << std::flush;
    drawn_ = false;
}
