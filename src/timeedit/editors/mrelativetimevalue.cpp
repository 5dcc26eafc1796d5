// The relative time value: conversions between the event's domain, seconds and ticks through the
// root's tempo and signature, the musical and linear texts, parsing with bounded fields, stepping
// by the snap grid and following the root's changes.
#include "timeedit/editors/mrelativetimevalue.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/udesktop.h"
#include "transport/tdefaulttracks.h"
#include "transport/ttempotrack.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(MRelativeTimeValue, 0)

namespace {
UTranslatableString gMinusText("-");

constexpr int32_t kTicksPerBeat = 480;
constexpr int32_t kTicksPerSixteenth = 120;
constexpr int32_t kSixteenthsPerBeat = 4;
// The largest number each typed field takes: far beyond any song, and small enough that no sum of
// them can leave the 32-bit tick range of the signature interface.
constexpr int32_t kFieldBounds[4] = {100000, 10000, 100000, 10000000};
// Bars further from 0 than this are refused (about 2 * 10^9 ticks in 4/4).
constexpr int64_t kMaxBar = 1000000;

const TTempoTrack& fallbackTempo()
{
    static TDefaultTempoTrack tempo;
    return tempo;
}

// The nearest whole tick, kept inside the 32-bit range.
int32_t nearestTick(double ticks)
{
    if (!(ticks == ticks))
        return 0;
    const double rounded = std::nearbyint(std::clamp(ticks, double(INT32_MIN), double(INT32_MAX)));
    return int32_t(rounded);
}

bool fitsTick(double ticks) { return ticks == ticks && ticks >= double(INT32_MIN) && ticks <= double(INT32_MAX); }

void barInfo(const TSignatureTrack* signature, int32_t ticks, TBarInfo& info)
{
    if (!signature || !signature->getBarInfo(ticks, info))
        TSignatureTrack::fourFourBarInfo(ticks, info);
    if (info.numerator < 1)
        info.numerator = 4;
}

int32_t tickPosition(const TSignatureTrack* signature, int32_t bar, int32_t beat, int32_t tick)
{
    return signature ? signature->getTickPosition(bar, beat, tick) : TSignatureTrack::fourFourTickPosition(bar, beat, tick);
}
} // namespace

MRelativeTimeValue::MRelativeTimeValue()
{
    flags_ = kEnabled | 2;
    setFlag8000(true);
}

MRelativeTimeValue::MRelativeTimeValue(MEvent* event, MContext* context, int32_t anchor, bool retainContext)
    : MRelativeTimeValue()
{
    event_ = event;
    context_ = context;
    anchor_ = anchor;
    if (retainContext && context_) {
        context_->retain();
        setFlag(kContextRetained, true);
    }
}

MRelativeTimeValue::MRelativeTimeValue(const MRelativeTimeValue& other)
    : UValue(other), event_(other.event_), context_(other.context_), display_(other.display_), value_(other.value_),
      anchor_(other.anchor_)
{
    setFlag(kWatching, false);
    if (context_ && (flags_ & kContextRetained))
        context_->retain();
}

MRelativeTimeValue::~MRelativeTimeValue() { detach(); }

void MRelativeTimeValue::setRawValue(double value)
{
    if (value == value_)
        return;
    value_ = value;
    changed(1);
}

void MRelativeTimeValue::setUserRawValue(double value)
{
    setRawValue(value);
    tellTarget();
}

int32_t MRelativeTimeValue::getValue() const
{
    if (!(value_ == value_))
        return 0;
    return int32_t(std::trunc(std::clamp(value_, double(INT32_MIN), double(INT32_MAX))));
}

void MRelativeTimeValue::setDomain(const TTimeDomain& domain)
{
    const bool differs = domain.getKind() != display_.getKind() || domain.getFactor() != display_.getFactor();
    display_ = domain;
    if (differs)
        changed(1);
}

MRoot* MRelativeTimeValue::getRoot() const { return context_ ? context_->getRoot() : nullptr; }

double MRelativeTimeValue::anchorSeconds() const
{
    return anchor_ == kBackFromEnd ? context_->getEndSeconds(event_) : context_->getStartSeconds(event_);
}

double MRelativeTimeValue::ticksAt(double seconds) const
{
    MRoot* root = getRoot();
    const TTempoTrack* tempo = root && root->getTempoInterface() ? root->getTempoInterface() : &fallbackTempo();
    return tempo->secondsToMusical(seconds);
}

double MRelativeTimeValue::secondsAt(double ticks) const
{
    MRoot* root = getRoot();
    const TTempoTrack* tempo = root && root->getTempoInterface() ? root->getTempoInterface() : &fallbackTempo();
    return tempo->musicalToSeconds(ticks);
}

double MRelativeTimeValue::positionTicks(double value) const
{
    const double sign = anchor_ == kFromStart ? 1.0 : -1.0;
    const TTimeDomain& domain = context_->getEventDomain(event_);
    const double anchor = anchorSeconds();
    if (domain.isMusical())
        return ticksAt(anchor) + sign * value;
    return ticksAt(domain.toSeconds(domain.fromSeconds(anchor) + sign * value));
}

double MRelativeTimeValue::lengthInEventDomain(const TTime& length) const
{
    const TTimeDomain& event = context_->getEventDomain(event_);
    const TTimeDomain& given = length.getDomain();
    if (event.isMusical() == given.isMusical())
        return length.getValueIn(event);
    const double anchor = anchorSeconds();
    if (event.isMusical()) // a linear length measured in ticks from the anchor
        return ticksAt(anchor + length.getSeconds()) - ticksAt(anchor);
    // A musical length measured in seconds from the anchor.
    const double seconds = secondsAt(ticksAt(anchor) + length.getValue()) - anchor;
    return event.fromSeconds(seconds);
}

void MRelativeTimeValue::getText(CmCString& out) const
{
    out.assign("");
    if (!isUsable())
        return;
    if (display_.isMusical()) {
        musicalText(out);
        return;
    }
    const TTimeDomain& domain = context_->getEventDomain(event_);
    TTime length;
    if (!domain.isMusical()) {
        length = TTime(domain, value_);
    } else {
        const double anchor = anchorSeconds();
        const double anchorTicks = ticksAt(anchor);
        const double seconds = anchor_ == kFromStart ? secondsAt(anchorTicks + value_) - anchor
                                                     : anchor - secondsAt(anchorTicks - value_);
        length = TTime(TTimeDomain::seconds(), seconds);
    }
    TTimeValue shown(TTime(display_, length.getValueIn(display_)), true);
    shown.setAbsolute(true);
    shown.getShortText(out);
}

void MRelativeTimeValue::musicalText(CmCString& out) const
{
    MRoot* root = getRoot();
    const TSignatureTrack* signature = root ? root->getSignatureInterface() : nullptr;
    double first = ticksAt(anchorSeconds());
    double second = positionTicks(value_);
    if (first > second)
        std::swap(first, second);
    TBarInfo a;
    TBarInfo b;
    barInfo(signature, nearestTick(first), a);
    barInfo(signature, nearestTick(second), b);
    const int32_t d = b.tick - a.tick;
    int32_t sixteenths = d / kTicksPerSixteenth;
    int32_t ticks = d % kTicksPerSixteenth;
    int32_t beats = b.beat - a.beat;
    int32_t bars = b.bar - a.bar;
    if (ticks < 0) {
        ticks += kTicksPerSixteenth;
        --sixteenths;
    }
    if (sixteenths < 0) {
        sixteenths += kSixteenthsPerBeat;
        --beats;
    }
    if (beats < 0) {
        beats += a.numerator;
        --bars;
    }
    const bool anyField = bars != 0 || beats != 0 || sixteenths != 0 || ticks != 0;
    const char* prefix = value_ < 0.0 && anyField ? gMinusText.getText() : "";
    out.format("%s%d.%d.%d.%d", prefix, bars, beats, sixteenths, ticks);
}

bool MRelativeTimeValue::parseDistance(const char* text, Distance& out)
{
    out = Distance();
    if (!text)
        return false;
    const char* p = text;
    if (*p == '-') {
        out.negative = true;
        ++p;
        while (*p == ' ')
            ++p;
    }
    int32_t field = 0;
    bool anyDigit = false;
    while (*p) {
        if (*p < '0' || *p > '9') {
            // A separator before any number of this field: skip it with the spaces after it.
            ++p;
            while (*p == ' ')
                ++p;
            continue;
        }
        if (field == 4)
            return false; // a fifth number: not a distance
        int64_t number = 0;
        while (*p >= '0' && *p <= '9') {
            number = number * 10 + (*p - '0');
            if (number > kFieldBounds[field])
                return false; // refused rather than wrapped or silently dropped
            ++p;
        }
        out.fields[field++] = int32_t(number);
        anyDigit = true;
        if (*p) {
            ++p; // the character that ended the number
            while (*p == ' ')
                ++p;
        }
    }
    return anyDigit;
}

bool MRelativeTimeValue::setMusicalText(const char* text)
{
    Distance typed;
    if (!parseDistance(text, typed))
        return false;
    MRoot* root = getRoot();
    const TSignatureTrack* signature = root ? root->getSignatureInterface() : nullptr;
    const double anchorExact = ticksAt(anchorSeconds());
    if (!fitsTick(anchorExact))
        return false;
    const int32_t anchorTick = nearestTick(anchorExact);
    TBarInfo at;
    barInfo(signature, anchorTick, at);
    const bool negate = anchor_ == kFromStart ? typed.negative : !typed.negative;
    const int64_t sign = negate ? -1 : 1;
    int64_t bar = at.bar + sign * typed.fields[0];
    int64_t beat = at.beat + sign * typed.fields[1];
    int64_t tick = at.tick + sign * (int64_t(typed.fields[2]) * kTicksPerSixteenth + typed.fields[3]);
    // Carry whole beats and bars (floor division, so that a negative rest borrows).
    auto carry = [](int64_t& low, int64_t& high, int64_t unit) {
        int64_t quotient = low / unit;
        int64_t rest = low % unit;
        if (rest < 0) {
            rest += unit;
            --quotient;
        }
        low = rest;
        high += quotient;
    };
    carry(tick, beat, kTicksPerBeat);
    carry(beat, bar, at.numerator);
    if (bar > kMaxBar || bar < -kMaxBar)
        return false;
    const double position = tickPosition(signature, int32_t(bar), int32_t(beat), int32_t(tick));
    const double delta = anchor_ == kFromStart ? position - anchorTick : anchorTick - position;
    const TTimeDomain& domain = context_->getEventDomain(event_);
    if (domain.isMusical()) {
        setUserRawValue(delta);
    } else {
        const double anchor = secondsAt(anchorTick);
        const double seconds = anchor_ == kFromStart ? secondsAt(position) - anchor : anchor - secondsAt(position);
        setUserRawValue(domain.fromSeconds(seconds));
    }
    return true;
}

void MRelativeTimeValue::setText(const char* text)
{
    if (!isUsable() || !text || !*text)
        return;
    if (display_.isMusical()) {
        (void)setMusicalText(text);
        return;
    }
    TTimeValue typed(display_, true);
    typed.setAbsolute(true);
    if (!typed.fromText(text))
        return;
    const TTimeDomain& domain = context_->getEventDomain(event_);
    if (!domain.isMusical()) {
        setUserRawValue(typed.getTime().getValueIn(domain));
        return;
    }
    const double length = typed.getTime().getSeconds();
    const double anchor = anchorSeconds();
    if (anchor_ == kFromStart)
        setUserRawValue(ticksAt(anchor + length) - ticksAt(anchor));
    else
        setUserRawValue(ticksAt(anchor) - ticksAt(anchor - length));
}

void MRelativeTimeValue::step(double direction)
{
    if (!isUsable())
        return;
    double amount = lengthInEventDomain(TTime(display_, 1.0));
    if (CmObject* front = UDesktop::getFrontWindow()) {
        FRef<TTimeValue> result = fAdopt(new TTimeValue(display_, false));
        FMessage message("GetSnapRange");
        message.setObject("Result", result.get(), false);
        if (front->handleMessage(message) > 0)
            amount = lengthInEventDomain(result->getTime());
    }
    setUserRawValue(value_ + direction * amount);
}

void MRelativeTimeValue::stepBack() { step(-1.0); }
void MRelativeTimeValue::stepForward() { step(1.0); }

void MRelativeTimeValue::update(CmObject* sender, int32_t code)
{
    (void)code;
    MRoot* root = getRoot();
    if (!root || sender != static_cast<CmObject*>(root))
        return;
    if (!display_.isMusical() && !context_->getEventDomain(event_).isMusical())
        return; // the text does not depend on tempo or signature
    auto hasChangedRange = [](const MDataNode* node) {
        double start = 0.0;
        double end = 0.0;
        return node && node->getRange(start, end);
    };
    auto nodeChanged = [&](MEvent* event) { return event && hasChangedRange(event->getNode()); };
    MDataNode* node = context_->getNode();
    const bool dataChanged = hasChangedRange(node);
    if (!dataChanged && !nodeChanged(root->getTempoTrack()) && !nodeChanged(root->getSignatureTrack()))
        return;
    if ((flags_ & kContextRetained) || (node && node->getRoot()))
        changed(1);
    else
        detach();
}

void MRelativeTimeValue::setWatching(bool watching)
{
    if (watching == isWatching())
        return;
    if (watching) {
        MRoot* root = getRoot();
        if (!root)
            return;
        root->addDependent(this);
        watchedRoot_ = root;
    } else {
        // The root kept from registering: a context that is not retained may be gone by now.
        watchedRoot_->removeDependent(this);
        watchedRoot_ = nullptr;
    }
    setFlag(kWatching, watching);
}

void MRelativeTimeValue::detach()
{
    setWatching(false);
    if (context_ && (flags_ & kContextRetained))
        context_->release();
    setFlag(kContextRetained, false);
    context_ = nullptr;
}
