// Lengths as text: linear ones through a time value, musical ones as bars, beats, sixteenths and
// ticks of difference, and typed lengths back into an end time.
#include "transport/tdifftimevalue.h"

#include <cmath>
#include <cstring>

#include "frame/base/fclass.h"
#include "transport/ttempotrack.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(TDiffTimeValue, 0)

namespace {
constexpr int32_t kTicksPerBeat = 480;
constexpr int32_t kSixteenthsPerBeat = 4;
constexpr int32_t kMaxFieldDigits = 29;

void barInfo(const TTimeDomain& domain, int32_t ticks, TBarInfo& info)
{
    if (TSignatureTrack* signature = domain.getSignatureTrack())
        signature->getBarInfo(ticks, info);
    else
        TSignatureTrack::fourFourBarInfo(ticks, info);
}

int32_t tickOf(double value)
{
    const double ticks = std::floor(value + 0.5);
    return ticks < -2147483648.0 ? INT32_MIN : ticks > 2147483647.0 ? INT32_MAX : int32_t(ticks);
}
} // namespace

TDiffTimeValue::TDiffTimeValue(const TTimeDomain& domain, double start, double end)
    : start_(domain, start), end_(domain, end)
{
}

TDiffTimeValue::TDiffTimeValue(const TTime& start, const TTime& end) : start_(start), end_(end) {}

void TDiffTimeValue::setTimes(const TTime& start, const TTime& end)
{
    if (start_.isEqual(start) && end_.isEqual(end))
        return;
    start_.assign(start);
    end_.assign(end);
    changed(1);
}

void TDiffTimeValue::getTimes(TTime& start, TTime& end) const
{
    start.assign(start_);
    end.assign(end_);
}

void TDiffTimeValue::setRawValues(double start, double end)
{
    setTimes(TTime(start_.getDomain(), start), TTime(end_.getDomain(), end));
}

void TDiffTimeValue::setDomain(const TTimeDomain& domain)
{
    if (domain.isEqual(start_.getDomain()))
        return;
    start_.setDomain(domain);
    end_.setDomain(domain);
    changed(1);
}

void TDiffTimeValue::getText(CmCString& out) const
{
    const TTimeDomain& domain = start_.getDomain();
    if (!domain.isMusical()) {
        // A length: no display origin, no leading zeros, and a sign when negative.
        TTimeValue length(TTime(domain, end_.minus(start_)), true);
        length.setAbsolute(true);
        length.getShortText(out);
        return;
    }
    int32_t a = tickOf(start_.getValue());
    int32_t b = tickOf(end_.getValueIn(domain));
    const bool negative = b < a;
    if (negative)
        std::swap(a, b);
    TBarInfo from;
    TBarInfo to;
    barInfo(domain, a, from);
    barInfo(domain, b, to);
    int32_t ticks = to.tick - from.tick;
    int32_t sixteenths = ticks / (kTicksPerBeat / kSixteenthsPerBeat);
    ticks %= kTicksPerBeat / kSixteenthsPerBeat;
    int32_t beats = to.beat - from.beat;
    int32_t bars = to.bar - from.bar;
    if (ticks < 0) {
        ticks += kTicksPerBeat / kSixteenthsPerBeat;
        --sixteenths;
    }
    if (sixteenths < 0) {
        sixteenths += kSixteenthsPerBeat;
        --beats;
    }
    if (beats < 0) {
        beats += from.numerator;
        --bars;
    }
    const bool showSign = negative && (bars || beats || sixteenths || ticks);
    out.format("%s%d.%d.%d.%d", showSign ? "-" : "", bars, beats, sixteenths, ticks);
}

void TDiffTimeValue::getShortText(CmCString& out) const
{
    getText(out);
    if (!start_.getDomain().isMusical())
        return; // already short
    out = TTimeValue::shorten(out.getText(), TTimeDomain::kMusical, false).c_str();
}

void TDiffTimeValue::setText(const char* text)
{
    if (!text)
        return;
    const TTimeDomain& domain = start_.getDomain();
    if (!domain.isMusical()) {
        TTimeValue length(domain, false);
        length.setAbsolute(true);
        if (!length.fromText(text))
            return;
        end_.assign(TTime(domain, start_.plus(length.getTime())));
    } else {
        if (!*text)
            return;
        // Bars, beats, sixteenths and ticks, read from the right.
        int64_t fields[4] = {0, 0, 0, 0};
        long at = long(std::strlen(text));
        for (int32_t i = 3; i >= 0; --i) {
            int64_t value = 0;
            int64_t scale = 1;
            int32_t digits = 0;
            while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9' && digits < kMaxFieldDigits) {
                // Digits beyond what a 64-bit field holds are dropped; the field is huge anyway and
                // is clamped to a tick position below.
                if (scale <= INT64_C(100000000000000000)) {
                    value += (text[at - 1] - '0') * scale;
                    scale *= 10;
                }
                --at;
                ++digits;
            }
            fields[i] = value;
            if (at > 0)
                --at;
        }
        TBarInfo start;
        barInfo(domain, tickOf(start_.getValue()), start);
        auto clamp32 = [](int64_t v) { return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
        int64_t tick = fields[2] * (kTicksPerBeat / kSixteenthsPerBeat) + fields[3] + start.tick;
        int64_t beat = fields[1] + start.beat;
        int64_t bar = fields[0] + start.bar;
        if (tick > kTicksPerBeat) {
            tick -= kTicksPerBeat;
            ++beat;
        }
        if (beat > start.numerator) {
            beat -= start.numerator;
            ++bar;
        }
        const int32_t position = domain.getSignatureTrack()
                                     ? domain.getSignatureTrack()->getTickPosition(clamp32(bar), clamp32(beat), clamp32(tick))
                                     : TSignatureTrack::fourFourTickPosition(clamp32(bar), clamp32(beat), clamp32(tick));
        end_.setValue(TTime(domain, double(position)).getValueIn(end_.getDomain()));
    }
    reportToTarget();
    changed(1);
}
