// MRelativeTimeValue, a time measured from an event (a position inside it, a length, or an offset
// back from its start or end), shown and typed as bars.beats.sixteenths.ticks or in a linear time
// display, stepping by the editor's snap grid.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/values/uvalue.h"
#include "transport/ttime.h"

class MContext;
class MEvent;
class MRoot;

// Reference counted like every value; made by the event controllers for their info-line fields.
// The event is not retained (its controller lives no longer than it); the context is retained only
// when the value was made with the retain flag. Main thread.
class MRelativeTimeValue : public UValue {
    OX_CLASS(MRelativeTimeValue, UValue)
public:
    // Where the value is measured from.
    static constexpr int32_t kFromStart = 0;      // forward from the event's start
    static constexpr int32_t kBackFromEnd = 1;    // back from the event's end
    static constexpr int32_t kBackFromStart = 2;  // back from the event's start
    // Flags beside the value's own.
    static constexpr uint32_t kContextRetained = 0x40000000;
    static constexpr uint32_t kWatching = 0x80000000;

    // No event and no context (the class factory's).
    MRelativeTimeValue();
    MRelativeTimeValue(MEvent* event, MContext* context, int32_t anchor, bool retainContext);
    // Copies every field; the copy does not watch the root until told to.
    MRelativeTimeValue(const MRelativeTimeValue& other);
    ~MRelativeTimeValue() override;

    // The time in the event's domain (ticks for a musical event). A different value is announced.
    void setRawValue(double value);
    double getRawValue() const { return value_; }
    // setRawValue, then the bound target hears of it as a user change.
    void setUserRawValue(double value);

    void setValue(int32_t value) override { setRawValue(value); }
    // Truncated towards zero (and kept inside the 32-bit range).
    int32_t getValue() const override;
    int32_t getMin() const override { return INT32_MIN; }
    int32_t getMax() const override { return INT32_MAX; }
    void setMin(int32_t) override {}
    void setMax(int32_t) override {}
    void setUserValue(int32_t value) override { setUserRawValue(value); }
    void decrement() override { stepBack(); }
    void increment() override { stepForward(); }

    // The domain the text is shown in; a different kind or factor is announced.
    void setDomain(const TTimeDomain& domain);
    const TTimeDomain& getDomain() const { return display_; }

    // One unit of the display domain, or the snap grid of the front window when it gives one.
    void stepBack();
    void stepForward();

    void getText(CmCString& out) const override;
    // Refuses (keeps the value) what it cannot read: see the musical parser.
    void setText(const char* text) override;

    // Changes of the root's data, tempo or signature show the text again; a value whose context
    // lost its node lets go of it.
    void update(CmObject* sender, int32_t code) override;
    void setWatching(bool watching);
    bool isWatching() const { return (flags_ & kWatching) != 0; }
    // Stops watching and forgets the context (released when retained).
    void detach();

    MEvent* getEvent() const { return event_; }
    MContext* getContext() const { return context_; }
    int32_t getAnchor() const { return anchor_; }

    // A typed musical distance: an optional "-", then up to four numbers (bars, beats, sixteenths,
    // ticks) separated by any other character. False for text without a number, a fifth number
    // or a number beyond its field's bound.
    struct Distance {
        bool negative = false;
        int32_t fields[4] = {0, 0, 0, 0};
    };
    [[nodiscard]] static bool parseDistance(const char* text, Distance& out);

private:
    MRoot* getRoot() const;
    bool isUsable() const { return context_ && event_; }
    void step(double direction);
    // The anchor in seconds and in ticks.
    double anchorSeconds() const;
    double ticksAt(double seconds) const;
    double secondsAt(double ticks) const;
    // The position at `value` from the anchor: ticks for a musical event, seconds for a linear one.
    double positionTicks(double value) const;
    // A length given in any domain, as a length in the event's domain measured at the anchor.
    double lengthInEventDomain(const TTime& length) const;
    void musicalText(CmCString& out) const;
    bool setMusicalText(const char* text);

    MEvent* event_ = nullptr;      // not retained
    MContext* context_ = nullptr;  // retained when kContextRetained
    MRoot* watchedRoot_ = nullptr; // the root this value is a dependent of, while watching
    TTimeDomain display_;
    double value_ = 0.0;
    int32_t anchor_ = kFromStart;
};
