// A fixed-tempo, fixed-signature timeline for the sync generator tests: the clock runs a constant
// offset ahead of the song and the test sets "now".
#pragma once

#include "transport/tsynctimeline.h"

struct FixedTimeline : TSyncTimeline {
    double tempo = 120.0;       // quarter notes a minute
    double clockOffset = 10.0;  // clock time of song position 0
    double now = 10.0;
    int numerator = 4, denominator = 4;
    bool hasSignature = true;

    double clockNow() const override { return now; }
    double secondsOfTicks(double ticks) const override { return ticks / 480.0 * 60.0 / tempo; }
    double ticksOfSeconds(double seconds) const override { return seconds * tempo / 60.0 * 480.0; }
    double clockTimeOfSeconds(double seconds) const override { return seconds + clockOffset; }
    bool barInfo(int32_t tick, TSyncBar& bar) const override
    {
        if (!hasSignature)
            return false;
        const int beatTicks = denominator == 0 ? 480 : 1920 / denominator;
        const int barTicks = beatTicks * numerator;
        bar = {tick / barTicks * barTicks, tick % barTicks / beatTicks, tick % beatTicks, numerator, denominator};
        return true;
    }
};
