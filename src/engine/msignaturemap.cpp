// Bar arithmetic over a list of signatures.
#include "engine/msignaturemap.h"

#include <algorithm>

namespace msignature {

bool isValidSignature(int32_t numerator, int32_t denominator)
{
    return numerator > 0 && denominator > 0 && kWholeNote / denominator > 0;
}

int64_t beatLength(int32_t numerator, int32_t denominator)
{
    return isValidSignature(numerator, denominator) ? kWholeNote / denominator : kWholeNote / 4;
}

int64_t barLength(int32_t numerator, int32_t denominator)
{
    return isValidSignature(numerator, denominator) ? int64_t(numerator) * (kWholeNote / denominator) : kWholeNote;
}

int32_t toTicks(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, kNoPosition - 1)); }

} // namespace msignature

using namespace msignature;

namespace {

// The remainder of a division that always lies in [0, divisor).
int64_t floorMod(int64_t value, int64_t divisor)
{
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

bool MSignatureMap::getBarPosition(int32_t ticks, TBarPosition& position, int32_t* index) const
{
    if (points_.empty())
        return false;
    // A position never equals the mark of a missing next signature.
    const int64_t t = ticks == kNoPosition ? kNoPosition - 1 : ticks;
    int64_t barsBefore = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        const MSignaturePoint& e = points_[i];
        const int64_t beat = beatLength(e.numerator, e.denominator);
        const int64_t bar = barLength(e.numerator, e.denominator);
        const int64_t next = i + 1 < points_.size() ? points_[i + 1].position : kNoPosition;
        int64_t r = 0;
        if (i == 0 && t < e.position) {
            // Before the first signature its bars are counted back from it.
            const int64_t before = e.position - t;
            r = floorMod(-before, bar);
            position.nextSignature = e.position;
            position.bar = int32_t(-(before / bar) - (r != 0 ? 1 : 0));
        } else if (next > t) {
            const int64_t offset = t - e.position;
            r = offset % bar;
            position.nextSignature = int32_t(next);
            position.bar = int32_t(barsBefore + offset / bar);
        } else {
            // A partial bar before a signature change counts as no bar.
            barsBefore += (next - e.position) / bar;
            continue;
        }
        position.barStart = toTicks(t - r);
        position.beat = int32_t(r / beat);
        position.tick = int32_t(r % beat);
        position.signaturePosition = e.position;
        position.numerator = e.numerator;
        position.denominator = e.denominator;
        if (index)
            *index = int32_t(i);
        return true;
    }
    return false;
}

int32_t MSignatureMap::getMusicalPosition(int32_t bar, int32_t beat, int32_t tick) const
{
    int64_t barsBefore = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        const MSignaturePoint& e = points_[i];
        const int64_t barTicks = barLength(e.numerator, e.denominator);
        const int64_t next = i + 1 < points_.size() ? points_[i + 1].position : kNoPosition;
        const int64_t barsAtNext = barsBefore + (next - e.position) / barTicks;
        if (barsAtNext > bar || i + 1 == points_.size())
            return toTicks(e.position + (bar - barsBefore) * barTicks +
                           int64_t(beat) * beatLength(e.numerator, e.denominator) + tick);
        barsBefore = barsAtNext;
    }
    return kNoPosition;
}

int32_t MSignatureMap::snapToBar(int32_t ticks, int32_t mode, int32_t tolerance) const
{
    if (ticks < 0)
        return 0;
    if (points_.empty())
        return ticks;
    const MSignaturePoint* current = &points_[0];
    for (size_t i = 1; i < points_.size(); ++i) {
        if (points_[i].position > ticks)
            break;
        if (points_[i].position == ticks)
            return ticks;
        current = &points_[i];
    }
    const int64_t bar = barLength(current->numerator, current->denominator);
    const int64_t r = floorMod(int64_t(ticks) - current->position, bar);
    const int64_t previous = ticks - r;
    bool up = false;
    if (mode == kNearest)
        up = r > bar / 2; // exactly half a bar goes down
    else if (mode == kUpPastTolerance)
        up = r > tolerance;
    return toTicks(up ? previous + bar : previous);
}

int32_t MSignatureMap::getBarLength(int32_t ticks) const
{
    if (points_.empty())
        return kWholeNote;
    const MSignaturePoint* current = &points_[0];
    for (const MSignaturePoint& point : points_)
        if (point.position <= ticks)
            current = &point;
    return toTicks(barLength(current->numerator, current->denominator));
}
