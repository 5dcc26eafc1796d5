// The tempo table: clamping of tempi, the ramp formulas and the conversions between ticks and seconds.
#include "engine/mtempomap.h"

#include <algorithm>
#include <cmath>

namespace mtempo {

namespace {

constexpr double kDefaultSecondsPerBeat = 0.5;

bool isRamp(const MTempoPoint& to) { return to.function == kRamp; }

// The tempo as the ramps use it: 60 / seconds per beat rounded to single precision, which the
// positions in stored songs were computed with.
double bpmOf(const MTempoPoint& point) { return double(float(60.0 / point.secondsPerBeat)); }

} // namespace

float clampBpm(float bpm)
{
    if (std::isnan(bpm))
        return kDefaultBpm;
    return std::clamp(bpm, kMinBpm, kMaxBpm);
}

float clampSecondsPerBeat(float secondsPerBeat)
{
    if (std::isnan(secondsPerBeat))
        return float(kDefaultSecondsPerBeat);
    return std::clamp(secondsPerBeat, 60.0f / kMaxBpm, 60.0f / kMinBpm);
}

float secondsPerBeatFromBpm(float bpm) { return float(60.0 / double(clampBpm(bpm))); }

float bpmFromSecondsPerBeat(float secondsPerBeat) { return float(60.0 / double(clampSecondsPerBeat(secondsPerBeat))); }

void rampCoefficients(const MTempoPoint& from, const MTempoPoint& to, double& slope, double& intercept)
{
    const double width = to.position - from.position;
    slope = width > 0.0 ? (bpmOf(to) - bpmOf(from)) * kTicksPerBeat / width : 0.0;
    intercept = bpmOf(from) - from.position * slope / kTicksPerBeat;
}

// The integral of 60 / tempo over the ticks, written around the start of the ramp (log1p and
// expm1 below) so that long songs and gentle ramps lose no precision to cancellation.
double rampSeconds(const MTempoPoint& from, const MTempoPoint& to, double ticks)
{
    double slope = 0.0, intercept = 0.0;
    rampCoefficients(from, to, slope, intercept);
    const double startBpm = bpmOf(from);
    const double offset = ticks - from.position;
    if (slope == 0.0)
        return offset / kTicksPerBeat * 60.0 / startBpm;
    // The tempo stays between the two positive end tempi inside the ramp; outside it (a caller
    // asking beyond the ramp's end) the line could reach 0, where no time is defined.
    const double growth = std::max(slope * offset / (kTicksPerBeat * startBpm), -1.0 + 1e-12);
    return 60.0 / slope * std::log1p(growth);
}

} // namespace mtempo

using namespace mtempo;

MTempoMap::MTempoMap(std::vector<MTempoPoint> points) : points_(std::move(points))
{
    positions_.reserve(points_.size());
    times_.reserve(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        MTempoPoint& point = points_[i];
        if (i == 0) {
            point.time = point.position * point.secondsPerBeat / kTicksPerBeat;
        } else {
            const MTempoPoint& previous = points_[i - 1];
            const double d = isRamp(point) ? rampSeconds(previous, point, point.position)
                                           : previous.secondsPerBeat * (point.position - previous.position) /
                                                 kTicksPerBeat;
            point.time = previous.time + d;
        }
        positions_.push_back(point.position);
        times_.push_back(point.time);
    }
}

int32_t MTempoMap::indexAtPosition(double ticks) const
{
    return int32_t(std::upper_bound(positions_.begin(), positions_.end(), ticks) - positions_.begin()) - 1;
}

int32_t MTempoMap::indexAtSeconds(double seconds) const
{
    return int32_t(std::upper_bound(times_.begin(), times_.end(), seconds) - times_.begin()) - 1;
}

double MTempoMap::musicalToSeconds(double ticks) const
{
    if (points_.empty())
        return ticks / kTicksPerBeat * kDefaultSecondsPerBeat;
    const int32_t index = indexAtPosition(ticks);
    if (index < 0) // before the first point its tempo holds, counted from position 0
        return ticks * points_[0].secondsPerBeat / kTicksPerBeat;
    const MTempoPoint& e = points_[size_t(index)];
    if (size_t(index) + 1 < points_.size() && isRamp(points_[size_t(index) + 1]))
        return e.time + rampSeconds(e, points_[size_t(index) + 1], ticks);
    return e.time + (ticks - e.position) * e.secondsPerBeat / kTicksPerBeat;
}

double MTempoMap::secondsToMusical(double seconds) const
{
    if (points_.empty())
        return seconds / kDefaultSecondsPerBeat * kTicksPerBeat;
    const int32_t index = indexAtSeconds(seconds);
    if (index < 0)
        return seconds / points_[0].secondsPerBeat * kTicksPerBeat;
    const MTempoPoint& e = points_[size_t(index)];
    const double elapsed = seconds - e.time;
    if (size_t(index) + 1 < points_.size() && isRamp(points_[size_t(index) + 1])) {
        double slope = 0.0, intercept = 0.0;
        rampCoefficients(e, points_[size_t(index) + 1], slope, intercept);
        const double startBpm = bpmOf(e);
        if (slope != 0.0)
            return e.position + std::expm1(slope * elapsed / 60.0) * kTicksPerBeat * startBpm / slope;
    }
    return e.position + elapsed / e.secondsPerBeat * kTicksPerBeat;
}

float MTempoMap::tempoAt(double ticks) const
{
    if (points_.empty())
        return kDefaultBpm;
    const int32_t index = std::max(indexAtPosition(ticks), 0);
    const MTempoPoint& e = points_[size_t(index)];
    if (size_t(index) + 1 < points_.size() && isRamp(points_[size_t(index) + 1]) && ticks >= e.position) {
        double slope = 0.0, intercept = 0.0;
        rampCoefficients(e, points_[size_t(index) + 1], slope, intercept);
        return float(bpmOf(e) + slope * (ticks - e.position) / kTicksPerBeat);
    }
    return float(60.0 / e.secondsPerBeat);
}
