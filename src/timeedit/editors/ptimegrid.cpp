// PTimeScale's time grid: the step that keeps ticks at least 10 pixels apart in each display format,
// tick levels (minor, medium, major), the label interval and the grid lines of a view.
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttempotrack.h"

namespace {

struct GridRow {
    double step;
    int32_t major;
    int32_t medium; // -1: half the major count when that is even
};

constexpr GridRow kSecondsRows[] = {
    {0.001, 10, -1}, {0.01, 10, -1}, {0.1, 10, -1}, {1, 10, -1},   {2, 5, -1},     {5, 12, -1},
    {10, 6, -1},     {20, 6, -1},    {30, 8, -1},   {60, 10, -1},  {120, 5, -1},   {300, 12, -1},
    {600, 6, -1},    {1200, 6, -1},  {1800, 8, -1}, {3600, 6, -1}, {0, 0, 0},
};
constexpr GridRow kFrames24Rows[] = {{0.0125, 10, 5}, {0.1, 10, 5}, {1, 24, 6}, {6, 4, 0}, {24, 5, 0}, {0, 0, 0}};
constexpr GridRow kFrames25Rows[] = {{0.0125, 10, 5}, {0.1, 10, 5}, {1, 25, 5}, {5, 5, 0}, {25, 5, 0}, {0, 0, 0}};
constexpr GridRow kFrames30Rows[] = {{0.0125, 10, 5}, {0.1, 10, 5}, {1, 30, 10}, {10, 3, 1}, {30, 5, 0}, {0, 0, 0}};

std::vector<GridRow> film16Rows()
{
    std::vector<GridRow> rows = {{1, 10, -1},  {2, 10, -1},   {8, 10, -1},   {10, 8, -1},   {20, 8, -1},
                                 {80, 10, -1}, {200, 10, -1}, {400, 10, -1}, {800, 10, -1}, {2000, 10, -1}};
    for (double step = 4000; step <= 8192000; step *= 2)
        rows.push_back({step, 10, -1});
    rows.push_back({0, 0, 0});
    return rows;
}

std::vector<GridRow> film35Rows()
{
    std::vector<GridRow> rows = {{1, 8, -1}, {2, 8, -1}, {4, 8, -1}, {8, 8, -1}, {16, 8, -1}};
    for (double step : {64.0, 320.0, 640.0, 1280.0, 2560.0, 6400.0, 12800.0, 25600.0, 64000.0, 128000.0, 256000.0,
                        640000.0, 1280000.0, 2560000.0})
        rows.push_back({step, 10, -1});
    rows.push_back({0, 0, 0});
    return rows;
}

// The first row whose step is above r; the closing row of step 0 when none is.
template <class Rows>
const GridRow& lookUp(const Rows& rows, double r)
{
    for (const GridRow& row : rows)
        if (row.step == 0.0 || row.step > r)
            return row;
    return *std::prev(std::end(rows));
}

int32_t mediumOf(const GridRow& row)
{
    if (row.medium >= 0)
        return row.medium;
    return row.major % 2 == 0 ? row.major / 2 : 0;
}

int32_t gLevelPens[4] = {4, 5, 6, 7};

void barInfoAt(TSignatureTrack* signature, double ticks, TBarInfo& info)
{
    const double clamped = std::clamp(ticks, -2147483648.0, 2147483647.0);
    if (!signature || !signature->getBarInfo(int32_t(clamped), info))
        TSignatureTrack::fourFourBarInfo(int32_t(clamped), info);
}

// Bars past a million would carry tick positions beyond 32 bits.
constexpr int32_t kLastBar = 1000000;

int32_t barStartTicks(TSignatureTrack* signature, int32_t bar)
{
    bar = std::clamp(bar, -kLastBar, kLastBar);
    return signature ? signature->getTickPosition(bar, 0, 0) : TSignatureTrack::fourFourTickPosition(bar, 0, 0);
}

} // namespace

int32_t PTimeScale::getLevelPen(int32_t level) { return gLevelPens[std::clamp(level, 0, 3)]; }

double PTimeScale::displayUnitsAt(int32_t x) const
{
    TTime time(displayDomain_, 0.0);
    xToTime(x, time);
    return time.getValue();
}

void PTimeScale::computeGrid(int32_t x)
{
    gridStep_ = 1.0;
    const double r = displayUnitsAt(x + 10) - displayUnitsAt(x);
    const int32_t kind = displayDomain_.getKind();
    GridRow row{1.0, 10, 5};
    switch (kind) {
    case TTimeDomain::kMusical:
        row = {120.0, 8, 4};
        break;
    case TTimeDomain::kSeconds:
        row = lookUp(kSecondsRows, r);
        break;
    case TTimeDomain::kFrames24:
    case TTimeDomain::kFrames25:
    case TTimeDomain::kFrames2997:
    case TTimeDomain::kFrames30:
    case TTimeDomain::kFrames2997Drop:
    case TTimeDomain::kFrames30Drop: {
        const double factor = displayDomain_.getFactor();
        const double fps = factor > 0.0 ? 1.0 / factor : 25.0;
        if (r > fps) {
            const GridRow& seconds = lookUp(kSecondsRows, r / fps);
            const double wholeFps = kind == TTimeDomain::kFrames24 ? 24.0 : kind == TTimeDomain::kFrames25 ? 25.0 : 30.0;
            row = {seconds.step * wholeFps, seconds.major, seconds.medium};
        } else if (kind == TTimeDomain::kFrames24) {
            row = lookUp(kFrames24Rows, r);
        } else if (kind == TTimeDomain::kFrames25) {
            row = lookUp(kFrames25Rows, r);
        } else {
            row = lookUp(kFrames30Rows, r);
        }
        break;
    }
    case TTimeDomain::kFilm16: {
        static const std::vector<GridRow> rows = film16Rows();
        row = lookUp(rows, r);
        break;
    }
    case TTimeDomain::kFilm35: {
        static const std::vector<GridRow> rows = film35Rows();
        row = lookUp(rows, r);
        break;
    }
    case TTimeDomain::kSamples: {
        row = {1.0, 10, -1};
        if (r > 1.0) {
            double rest = r;
            int32_t e = 0;
            while (rest > 10.0) {
                rest /= 10.0;
                ++e;
            }
            const double power = std::pow(10.0, e);
            if (rest <= 2.0)
                row = {2.0 * power, 5, -1};
            else if (rest <= 5.0)
                row = {5.0 * power, 5, -1};
            else
                row = {10.0 * power, 10, -1};
        }
        break;
    }
    default:
        break;
    }
    gridStep_ = row.step;
    majorCount_ = row.major;
    mediumCount_ = mediumOf(row);
    if (gridStep_ != 0.0)
        computeLabelInterval();
}

void PTimeScale::computeLabelInterval()
{
    labelInterval_ = 1;
    if (displayDomain_.isMusical()) {
        TSignatureTrack* signature = displayDomain_.getSignatureTrack();
        TBarInfo info;
        barInfoAt(signature, start_.getValueIn(displayDomain_), info);
        const int32_t b0 = info.bar;
        int32_t x0 = 0;
        timeToX(TTime(displayDomain_, barStartTicks(signature, b0)), x0);
        for (int32_t interval = 1;; interval *= 2) {
            labelInterval_ = interval;
            int32_t x = 0;
            timeToX(TTime(displayDomain_, barStartTicks(signature, b0 + interval)), x);
            if (int64_t(x) - x0 >= 40 || interval - b0 > 1000 || b0 + int64_t(interval) >= kLastBar)
                return;
        }
    }
    int32_t x0 = 0;
    int32_t level = 0;
    getTick(0, x0, level);
    int32_t x1 = 0;
    getTick(1, x1, level);
    if (int64_t(x1) - x0 > 90)
        return;
    int64_t medium = 0;
    // A grid with a major count always reaches a labelled major tick; the bound guards the others.
    for (int64_t i = 1; i < 1000000; ++i) {
        int32_t x = 0;
        getTick(i, x, level);
        if (int64_t(x) - x0 < minLabelDistance_)
            continue;
        if (level == kMediumTick && medium == 0)
            medium = i;
        if (level == kMajorTick) {
            labelInterval_ = int32_t(medium != 0 && i % medium == 0 ? medium : i);
            return;
        }
    }
}

bool PTimeScale::getTickTime(int64_t index, TTime& out) const
{
    out.assign(TTime(displayDomain_, double(index) * gridStep_));
    return true;
}

bool PTimeScale::getTickIndex(const TTime& time, int64_t& index) const
{
    if (gridStep_ == 0.0) {
        index = 0;
        return true;
    }
    const double steps = std::trunc(time.getValueIn(displayDomain_) / gridStep_);
    index = int64_t(std::clamp(steps, -9.0e18, 9.0e18));
    return true;
}

bool PTimeScale::getTick(int64_t index, int32_t& x, int32_t& level) const
{
    timeToX(TTime(displayDomain_, double(index) * gridStep_), x);
    level = getTickLevel(index);
    return true;
}

int32_t PTimeScale::getTickLevel(int64_t index) const
{
    if (displayDomain_.isMusical()) {
        TBarInfo info;
        barInfoAt(displayDomain_.getSignatureTrack(), double(index) * 120.0, info);
        if (info.tick != 0)
            return kMinorTick;
        return info.beat != 0 ? kMediumTick : kMajorTick;
    }
    if (majorCount_ != 0 && index % majorCount_ == 0)
        return kMajorTick;
    if (mediumCount_ >= 1 && index % mediumCount_ == 0)
        return kMediumTick;
    return kMinorTick;
}

bool PTimeScale::drawGrid(UDrawDevice& port, const URect& rect, int32_t minLevel)
{
    if (gridStep_ == 0.0 || rect.isEmpty())
        return true;
    const TTime savedStart = start_;
    const bool musical = displayDomain_.isMusical();
    if (!musical || isLocal())
        start_ = TTime(start_.getDomain(), start_.plus(getOrigin()));
    int32_t penLevel = -1; // the pen is changed only when the level does
    auto line = [&](int32_t x, int32_t level) {
        if (level != penLevel) {
            penLevel = level;
            port.setPen(gLevelPens[std::clamp(level, 0, 3)]);
        }
        port.moveTo(UPoint(x, rect.top));
        port.lineTo(UPoint(x, rect.bottom));
    };
    TTime leftTime(displayDomain_, 0.0);
    xToTime(rect.left, leftTime);
    if (!musical) {
        int64_t index = 0;
        getTickIndex(leftTime, index);
        int32_t lastX = rect.left - 20;
        // Ticks lie at least 10 pixels apart; the bound guards scales whose positions do not advance.
        const int64_t lastIndex = index + int64_t(rect.getWidth()) * 16 + 64;
        for (; index <= lastIndex; ++index) {
            int32_t x = 0;
            int32_t level = 0;
            getTick(index, x, level);
            if (x >= rect.right)
                break;
            if (x >= rect.left && level >= minLevel && x > lastX + 5) {
                line(x, level);
                lastX = x;
            }
        }
    } else {
        gLevelPens[3] = 8;
        penLevel = -1;
        TSignatureTrack* signature = displayDomain_.getSignatureTrack();
        TBarInfo info;
        barInfoAt(signature, leftTime.getValue(), info);
        const int32_t interval = labelInterval_ > 0 ? labelInterval_ : 1;
        int32_t bar = info.bar - info.bar % interval;
        // A signature interface that stops advancing cannot hold the drawing: one pass per bar at most.
        for (int32_t guard = 0; guard < (1 << 20); ++guard) {
            const int32_t barTicks = barStartTicks(signature, bar);
            int32_t x = 0;
            timeToX(TTime(displayDomain_, barTicks), x);
            if (x >= rect.right)
                break;
            int32_t nextX = 0;
            timeToX(TTime(displayDomain_, barStartTicks(signature, bar + interval)), nextX);
            if (nextX < rect.left) {
                bar += interval;
                continue;
            }
            if (interval != 1) {
                if (x >= rect.left)
                    line(x, kMajorTick);
            } else {
                TBarInfo barInfo;
                barInfoAt(signature, barTicks, barInfo);
                const int32_t n = std::max(barInfo.numerator, 1);
                const int32_t d = std::max(barInfo.denominator, 1);
                const int32_t w = nextX - x;
                const int32_t lowest = (w / (n * d) > 6 || (w + 1) / (n * d) > 6) ? kMinorTick
                                       : (w / n > 9 || (w + 1) / n > 9)             ? kMediumTick
                                                                                    : kMajorTick;
                const int64_t first = barTicks / 120;
                const int64_t next = barStartTicks(signature, bar + 1) / 120;
                for (int64_t i = first; i < next; ++i) {
                    const int32_t level = getTickLevel(i);
                    if (level < lowest)
                        continue;
                    int32_t tickX = 0;
                    timeToX(TTime(displayDomain_, double(i) * 120.0), tickX);
                    if (tickX >= rect.left && tickX < rect.right)
                        line(tickX, level);
                }
            }
            bar += interval;
            if (bar > kLastBar)
                break;
        }
    }
    start_ = savedStart;
    return true;
}
