#pragma once
#include "link/ProgressGauge.h"

#include <iosfwd>

// A text progress bar on a terminal; a gauge that draws nothing when the stream is not a
// terminal (so logs and pipes stay clean).
class TTerminalProgress {
public:
    TTerminalProgress(std::ostream& stream, bool enabled);
    ~TTerminalProgress();
    TProgressGauge Gauge();
    void SetMaximum(int maximum);
    void Finish();

private:
    void Draw();

    std::ostream& stream_;
    bool enabled_;
    bool drawn_ = false;
    int maximum_ = 0;
    int position_ = 0;
};
