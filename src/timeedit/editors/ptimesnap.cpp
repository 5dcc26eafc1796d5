// PTimeScale's snapping: to the ticks of its grid, or to the snap entry chosen for the display format,
// and the snap entries' lengths and settings.
#include <algorithm>
#include <cmath>

#include "frame/base/fdefaults.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescalesnapvalue.h"
#include "transport/ttempotrack.h"

namespace {

double offsetFor(int32_t mode)
{
    return mode == PTimeScale::kSnapDown ? 0.0 : mode == PTimeScale::kSnapUp ? 1.0 : 0.5;
}

// v snapped to a resolution of `perUnit` steps per unit.
double snapIn(double v, double perUnit, double off) { return std::floor(v * perUnit + off) / perUnit; }

} // namespace

bool PTimeScale::snapTime(TTime& time, int32_t direction) const
{
    if (!(gridStep_ > 0.0))
        return false;
    const double value = time.getValueIn(displayDomain_);
    const double steps = value / gridStep_;
    const double line = direction == kSnapDown ? std::floor(steps) : direction == kSnapUp ? std::ceil(steps) : std::round(steps);
    time.setValue(TTime(displayDomain_, line * gridStep_).getValueIn(time.getDomain()));
    return true;
}

bool PTimeScale::snapTime(TTime& time, int32_t mode, bool useSnapEntry)
{
    if ((useSnapEntry && snapValue_) || (quantize_ && displayDomain_.isMusical()))
        return snapToSnapValue(time, mode);
    return snapGrid(time, mode);
}

bool PTimeScale::snapGrid(TTime& time, int32_t mode)
{
    if (gridStep_ == 0.0)
        return false;
    if (displayDomain_.isMusical())
        return snapMusicalGrid(time, mode);
    int64_t index = 0;
    getTickIndex(time, index);
    const double value = time.getValueIn(displayDomain_);
    // Truncation puts negative times past their tick: step back to the tick at or before.
    if (double(index) * gridStep_ > value)
        --index;
    const double t1 = double(index) * gridStep_;
    const double t2 = double(index + 1) * gridStep_;
    double result = t1;
    if (mode == kSnapUp)
        result = t2;
    else if (mode != kSnapDown)
        result = t2 - value <= value - t1 ? t2 : t1;
    time.assign(TTime(displayDomain_, result));
    return true;
}

bool PTimeScale::snapMusicalGrid(TTime& time, int32_t mode)
{
    TSignatureTrack* signature = displayDomain_.getSignatureTrack();
    const double ticks = time.getValueIn(displayDomain_);
    int32_t x = 0;
    timeToX(time, x);
    TBarInfo info;
    const double clamped = std::clamp(ticks, 0.0, 2147483647.0);
    if (!signature || !signature->getBarInfo(int32_t(clamped), info))
        TSignatureTrack::fourFourBarInfo(int32_t(clamped), info);
    auto barStart = [&](int32_t bar) {
        bar = std::min(bar, 1000000); // tick positions stay inside 32 bits
        return signature ? signature->getTickPosition(bar, 0, 0) : TSignatureTrack::fourFourTickPosition(bar, 0, 0);
    };
    const int64_t g = barStart(info.bar) / 120;
    const int64_t h = barStart(info.bar + 1) / 120;
    int32_t x1 = 0;
    int32_t x2 = 0;
    timeToX(TTime(displayDomain_, double(g) * 120.0), x1);
    timeToX(TTime(displayDomain_, double(h) * 120.0), x2);
    auto tickX = [&](int64_t i) {
        int32_t at = 0;
        timeToX(TTime(displayDomain_, double(i) * 120.0), at);
        return at;
    };
    int64_t chosen = g;
    if (labelInterval_ == 1) {
        const int32_t n = std::max(info.numerator, 1);
        const int32_t d = std::max(info.denominator, 1);
        const int64_t w = int64_t(x2) - x1;
        const int32_t lowest = w / (n * d) > 6 ? kMinorTick : w / n > 9 ? kMediumTick : kMajorTick;
        if (mode == kSnapDown) {
            chosen = g;
            for (int64_t i = h; i >= g; --i)
                if (getTickLevel(i) >= lowest && tickX(i) <= x) {
                    chosen = i;
                    break;
                }
        } else if (mode == kSnapUp) {
            chosen = h;
            for (int64_t i = g; i <= h; ++i)
                if (getTickLevel(i) >= lowest && tickX(i) >= x) {
                    chosen = i;
                    break;
                }
        } else {
            int64_t best = std::llabs(int64_t(x) - x1);
            for (int64_t i = g + 1; i <= h; ++i) {
                if (getTickLevel(i) < lowest)
                    continue;
                const int64_t distance = std::llabs(int64_t(tickX(i)) - x);
                if (distance < best) {
                    best = distance;
                    chosen = i;
                }
            }
        }
    } else if (mode == kSnapUp) {
        chosen = h;
    } else if (mode != kSnapDown) {
        chosen = int64_t(x) - x1 < int64_t(x2) - x ? g : h;
    }
    time.assign(TTime(displayDomain_, double(chosen) * 120.0));
    return true;
}

int32_t PTimeScale::getSnapIndex() const
{
    if (snapValue_)
        return snapValue_->getValue();
    return displayDomain_.isMusical() ? 0 : 3;
}

double PTimeScale::musicalStepLength(int32_t wantedLevel) const
{
    for (int64_t i = 1; i <= 1000; ++i)
        if (getTickLevel(i) >= wantedLevel)
            return double(i) * 120.0;
    return 120000.0;
}

double PTimeScale::getSnapLength()
{
    const int32_t entry = getSnapIndex();
    const int32_t kind = displayDomain_.getKind();
    const double factor = displayDomain_.getFactor();
    switch (kind) {
    case TTimeDomain::kMusical: {
        if (entry == 2 && quantize_) {
            TSignatureTrack* signature = displayDomain_.getSignatureTrack();
            return signature ? quantize_(1.0, signature, kSnapUp) : 0.0;
        }
        static const double kNotes[] = {0, 0, 240, 120, 60, 30};
        if (entry == 0)
            return musicalStepLength(kMajorTick);
        if (entry == 1)
            return musicalStepLength(kMediumTick);
        return entry >= 2 && entry <= 5 ? kNotes[entry] : 0.0;
    }
    case TTimeDomain::kSeconds: {
        static const double kLengths[] = {0.001, 0.01, 0.1, 1.0};
        return entry >= 0 && entry <= 3 ? kLengths[entry] : 0.0;
    }
    case TTimeDomain::kFilm16:
    case TTimeDomain::kFilm35: {
        static const double kFrames[] = {0.25, 0.5, 1.0, 2.0, 16.0};
        if (entry < 0 || entry > 4)
            return 0.0;
        return kind == TTimeDomain::kFilm35 ? kFrames[entry] * 4.0 : kFrames[entry];
    }
    case TTimeDomain::kSamples:
        if (entry == 3)
            return factor > 0.0 ? 1.0 / factor : 0.0;
        return entry == 0 ? 1.0 : entry == 1 ? 10.0 : entry == 2 ? 100.0 : 0.0;
    default: {
        static const double kFrames[] = {0.0125, 0.25, 0.5, 1.0, 2.0};
        if (entry == 5)
            return factor > 0.0 ? 1.0 / factor : 0.0;
        return entry >= 0 && entry <= 4 ? kFrames[entry] : 0.0;
    }
    }
}

bool PTimeScale::snapToSnapValue(TTime& time, int32_t mode)
{
    const int32_t entry = getSnapIndex();
    const int32_t kind = displayDomain_.getKind();
    const double off = offsetFor(mode);
    const double o = getOrigin().getValueIn(displayDomain_);
    const double value = time.getValueIn(displayDomain_);
    double result = value;
    switch (kind) {
    case TTimeDomain::kMusical: {
        TSignatureTrack* signature = displayDomain_.getSignatureTrack();
        if (entry == 2 && quantize_ && signature) {
            result = quantize_(value, signature, mode);
            break;
        }
        const double step = getSnapLength();
        double e = value;
        if (step > 0.0)
            e += mode == kSnapUp ? step : mode == kSnapDown ? 0.0 : step / 2.0;
        if (entry == 2 || entry == 4 || entry == 5) {
            const double unit = entry == 2 ? 240.0 : entry == 4 ? 60.0 : 30.0;
            result = unit * std::trunc(e / unit);
        } else if (entry >= 0 && entry <= 3) {
            const int32_t wanted = entry == 0 ? kMajorTick : entry == 1 ? kMediumTick : kMinorTick;
            int64_t i = std::max<int64_t>(int64_t(std::trunc(std::min(e, 9.0e15) / 120.0)), 0);
            while (i >= 1 && getTickLevel(i) < wanted)
                --i;
            result = 120.0 * double(i);
        }
        break;
    }
    case TTimeDomain::kSeconds: {
        static const double kPerUnit[] = {1000, 100, 10, 1};
        if (entry >= 0 && entry <= 3)
            result = snapIn(value + o, kPerUnit[entry], off) - o;
        break;
    }
    case TTimeDomain::kFilm16:
    case TTimeDomain::kFilm35: {
        static const double kPerFrame[] = {4, 2, 1, 0.5, 1.0 / 16.0};
        if (entry < 0 || entry > 4)
            break;
        const double quarters = kind == TTimeDomain::kFilm35 ? 4.0 : 1.0;
        result = snapIn((value + o) / quarters, kPerFrame[entry], off) * quarters - o;
        break;
    }
    case TTimeDomain::kSamples: {
        const double factor = displayDomain_.getFactor();
        const double rate = factor > 0.0 ? 1.0 / factor : 0.0;
        const double kPerUnit[] = {1, 0.1, 0.01, rate > 0.0 ? 1.0 / rate : 0.0};
        if (entry >= 0 && entry <= 3 && kPerUnit[entry] > 0.0)
            result = snapIn(value + o, kPerUnit[entry], off) - o;
        break;
    }
    default: {
        if (entry == 5) {
            const TTime seconds(TTimeDomain::seconds(), time);
            const double os = getOrigin().getSeconds();
            result = TTime(TTimeDomain::seconds(), std::floor(seconds.getValue() + os + off) - os).getValueIn(displayDomain_);
        } else if (entry >= 0 && entry <= 4) {
            static const double kPerFrame[] = {80, 4, 2, 1, 0.5};
            result = snapIn(value + o, kPerFrame[entry], off) - o;
        }
        break;
    }
    }
    if (result < 0.0)
        result = 0.0;
    time.assign(TTime(displayDomain_, result));
    return true;
}

bool PTimeScale::snapX(int32_t& x, int32_t mode)
{
    TTime time(displayDomain_, 0.0);
    xToTime(x, time);
    snapToSnapValue(time, mode);
    return timeToX(time, x);
}

PTimeScaleSnapValue* PTimeScale::getSnapValue()
{
    if (!snapValue_)
        snapValue_ = FRef<PTimeScaleSnapValue>::adopt(new PTimeScaleSnapValue(this));
    return snapValue_.get();
}

void PTimeScale::restoreSnapModes(FDefaults* settings)
{
    if (!snapValue_)
        return;
    snapValue_->restore(settings);
    snapValue_->update(this, 1);
}

void PTimeScale::storeSnapModes(FDefaults* settings)
{
    if (snapValue_)
        snapValue_->store(settings);
    else if (settings)
        for (int32_t kind = 0; kind < PTimeScaleSnapValue::kListKinds; ++kind)
            settings->setInt(PTimeScaleSnapValue::getSettingsKey(kind), PTimeScaleSnapValue::getDefaultEntry(kind));
}

void PTimeScale::registerSnapModeDefaults(FDefaults* settings) { PTimeScaleSnapValue::registerDefaults(settings); }
