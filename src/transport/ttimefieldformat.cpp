// The field layouts of the time kinds and the unit walks behind them, drop-frame numbering included.
#include "transport/ttimefieldformat.h"

#include <cmath>

#include "transport/ttimedomain.h"

namespace {

const char* const kTimecode = "%s%02d:%02d:%02d:%02d:%02d";
const char* const kDropTimecode = "%s%02d:%02d:%02d;%02d:%02d";

const TTimeFieldFormat kFormats[TTimeDomain::kKindCount] = {
    {4, {0, 0, 0, 0, 0, 0}, {4, 2, 2, 3, 0, 0}, 0, "%s%04d.%02d.%02d.%03d"},
    {4, {24, 60, 60, 1000, 0, 0}, {2, 2, 2, 3, 0, 0}, 1, "%s%02d:%02d:%02d.%03d"},
    {5, {24, 60, 60, 24, 80, 0}, {2, 2, 2, 2, 2, 0}, 0, kTimecode},
    {5, {24, 60, 60, 25, 80, 0}, {2, 2, 2, 2, 2, 0}, 0, kTimecode},
    {5, {24, 60, 60, 30, 80, 0}, {2, 2, 2, 2, 2, 0}, 0, kTimecode},
    {5, {24, 60, 60, 30, 80, 0}, {2, 2, 2, 2, 2, 0}, 0, kTimecode},
    {5, {24, 60, 60, 30, 80, 0}, {2, 2, 2, 2, 2, 0}, 0, kDropTimecode},
    {5, {24, 60, 60, 30, 80, 0}, {2, 2, 2, 2, 2, 0}, 0, kDropTimecode},
    {2, {999999, 40, 0, 0, 0, 0}, {6, 2, 0, 0, 0, 0}, 0, "%s%06d'%02d"},
    {3, {999999, 16, 4, 0, 0, 0}, {6, 2, 1, 0, 0, 0}, 0, "%s%06d'%02d:%01d"},
    {1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, ""},
};

// floor(x + 0.5) as a count; values beyond a 64-bit count stop at its end.
int64_t roundedCount(double x)
{
    const double rounded = std::floor(x + 0.5);
    if (!(rounded < 9.2e18))
        return rounded > 0.0 ? INT64_C(9200000000000000000) : 0;
    return rounded > 0.0 ? int64_t(rounded) : 0;
}

constexpr int64_t kHourFrames = 107892;   // real frames in one drop-frame hour
constexpr int64_t kHourLabels = 108000;   // labels in one hour
constexpr int64_t kTenMinuteFrames = 17982;
constexpr int64_t kMinuteLabels = 1800;

} // namespace

const TTimeFieldFormat& TTimeFieldFormat::of(int32_t kind)
{
    if (kind < 0 || kind >= TTimeDomain::kKindCount)
        kind = TTimeDomain::kSeconds;
    return kFormats[kind];
}

int64_t TTimeFieldFormat::toUnits(int32_t kind, double value)
{
    switch (kind) {
    case TTimeDomain::kSeconds: return roundedCount(value * 1000.0);
    case TTimeDomain::kFrames24:
    case TTimeDomain::kFrames25:
    case TTimeDomain::kFrames2997:
    case TTimeDomain::kFrames30: return roundedCount(value * kSubframes);
    case TTimeDomain::kFrames2997Drop:
    case TTimeDomain::kFrames30Drop: return dropFrameToUnits(value);
    default: return roundedCount(value);
    }
}

double TTimeFieldFormat::fromUnits(int32_t kind, int64_t units)
{
    switch (kind) {
    case TTimeDomain::kSeconds: return double(units) / 1000.0;
    case TTimeDomain::kFrames24:
    case TTimeDomain::kFrames25:
    case TTimeDomain::kFrames2997:
    case TTimeDomain::kFrames30: return double(units) / kSubframes;
    case TTimeDomain::kFrames2997Drop:
    case TTimeDomain::kFrames30Drop: return dropFrameFromUnits(units);
    default: return double(units);
    }
}

int64_t TTimeFieldFormat::dropFrameToUnits(double frames)
{
    if (!(frames >= 0.0))
        return 0;
    const double whole = std::floor(frames);
    const double fraction = frames - whole;
    if (!(whole < 1e17))
        return roundedCount(frames * kSubframes);
    int64_t n = int64_t(whole);
    int64_t label = n;
    // Whole hours, then whole ten-minute blocks, then single minutes that each drop two labels.
    if (n > kHourLabels) {
        const int64_t hours = (n - kHourLabels - 1) / kHourFrames + 1;
        n -= hours * kHourFrames;
        label += hours * 108;
    }
    const int64_t tens = n / kTenMinuteFrames;
    n -= tens * kTenMinuteFrames;
    label += tens * 18;
    if (n >= kMinuteLabels) {
        const int64_t minutes = (n - kMinuteLabels) / 1798 + 1;
        n -= minutes * 1798;
        label += minutes * 2;
    }
    return label * kSubframes + roundedCount(fraction * kSubframes);
}

double TTimeFieldFormat::dropFrameFromUnits(int64_t units)
{
    if (units < 0)
        units = 0;
    int64_t n = units / kSubframes;
    int64_t label = n;
    if (n > kHourLabels) {
        const int64_t hours = (n - kHourLabels - 1) / kHourLabels + 1;
        n -= hours * kHourLabels;
        label -= hours * 108;
    }
    if (n > 18000) {
        const int64_t tens = (n - 18000 - 1) / 18000 + 1;
        n -= tens * 18000;
        label -= tens * 18;
    }
    if (n > kMinuteLabels) {
        const int64_t minutes = (n - kMinuteLabels - 1) / kMinuteLabels + 1;
        n -= minutes * kMinuteLabels;
        label -= minutes * 2;
    }
    return double(label) + double(units % kSubframes) / kSubframes;
}
