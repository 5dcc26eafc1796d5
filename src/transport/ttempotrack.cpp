// Class objects of the tempo and signature conversion interfaces, and the answers of interfaces
// that keep no map of their own.
#include "transport/ttempotrack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TTempoTrack, 0)
OX_REGISTER_CLASS(TSignatureTrack, 0)

namespace {
constexpr double kTicksPerQuarter = 480.0;

// 60 seconds divided by the seconds that one quarter note lasts from the position.
float tempoOver(const TTempoTrack& tempo, double ticks)
{
    const double seconds = tempo.musicalToSeconds(ticks + kTicksPerQuarter) - tempo.musicalToSeconds(ticks);
    return seconds > 0.0 && std::isfinite(seconds) ? float(60.0 / seconds) : 120.0f;
}

constexpr int32_t kFourFourBar = 1920;
constexpr int32_t kFourFourBeat = 480;
} // namespace

float TTempoTrack::getTempo(double ticks) const { return tempoOver(*this, ticks); }

float TTempoTrack::getTempoAtSeconds(double seconds) const { return tempoOver(*this, secondsToMusical(seconds)); }

bool TSignatureTrack::getBarInfo(int32_t ticks, TBarInfo& info) const
{
    fourFourBarInfo(ticks, info);
    return true;
}

int32_t TSignatureTrack::getTickPosition(int32_t bar, int32_t beat, int32_t tick) const
{
    return fourFourTickPosition(bar, beat, tick);
}

void TSignatureTrack::fourFourBarInfo(int32_t ticks, TBarInfo& info)
{
    // Floor division, so that positions before 0 lie in negative bars.
    const std::div_t bar = std::div(ticks, kFourFourBar);
    int32_t barNumber = bar.quot;
    int32_t rest = bar.rem;
    if (rest < 0) {
        rest += kFourFourBar;
        --barNumber;
    }
    info.bar = barNumber;
    info.beat = rest / kFourFourBeat;
    info.tick = rest % kFourFourBeat;
    info.numerator = 4;
    info.denominator = 4;
}

int32_t TSignatureTrack::fourFourTickPosition(int32_t bar, int32_t beat, int32_t tick)
{
    const int64_t position = int64_t(bar) * kFourFourBar + int64_t(beat) * kFourFourBeat + tick;
    return int32_t(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX));
}
