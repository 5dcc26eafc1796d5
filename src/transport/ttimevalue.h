// TTimeValue: the value behind every control that shows or edits a time: a TTime between a minimum
// and a maximum, shown in the display format of its domain (or of the transport's display format,
// when it follows it) and parsed back from typed text, including relative entry.
#pragma once

#include <atomic>
#include <string>

#include "transport/ttime.h"
#include "transport/tvalue.h"

// Shared like every value (see TValue); main thread. A value that follows the display format is a
// dependent of the transport device's time-format value and leaves it before it goes.
class TTimeValue : public TValue {
    OX_CLASS(TTimeValue, TValue)
public:
    static constexpr uint32_t kAbsolute = 0x10000;  // linear times without the display origin
    static constexpr uint32_t kFollows = 0x20000;   // shown in the transport's display domain
    static constexpr uint32_t kZeroBased = 0x40000; // bars, beats and sixteenths count from 0
    static constexpr uint32_t kShort = 0x80000;     // leading zeros removed
    // Bit 0 of the display options: time codes carry their subframes.
    static constexpr int32_t kShowSubframes = 1;
    // The default upper bound: 365 days.
    static constexpr double kDefaultMaximumSeconds = 31536000.0;

    explicit TTimeValue(const TTimeDomain& domain = TTimeDomain(), bool allowNegative = false);
    explicit TTimeValue(const TTime& time, bool allowNegative = false);
    // Time, bounds and flags; it follows nothing until told to.
    TTimeValue(const TTimeValue& other);
    ~TTimeValue() override;

    const TTime& getTime() const { return time_; }
    double getSeconds() const { return time_.getSeconds(); }
    // Converted into the own domain and clamped; change 1 only when the value moved.
    void setTime(const TTime& time);
    void setSeconds(double seconds) { setTime(TTime(TTimeDomain::seconds(), seconds)); }
    // A value in the own domain's units, clamped.
    void setRawValue(double value);
    // setTime, then the target hears a user's change.
    void setTimeAndReport(const TTime& time);

    // Whole units of the own domain.
    void setValue(int32_t value) override;
    int32_t getValue() const override;
    int32_t getMin() const override;
    void setMin(int32_t min) override { setMinimumValue(double(min)); }
    int32_t getMax() const override;
    void setMax(int32_t max) override { setMaximumValue(double(max)); }
    void setUserValue(int32_t value) override;
    // One step: a quarter note in the musical domain, one unit in a linear one.
    void increment() override;
    void decrement() override;

    void setMinimumValue(double value) { setMinimum(TTime(time_.getDomain(), value)); }
    void setMaximumValue(double value) { setMaximum(TTime(time_.getDomain(), value)); }
    // Raising the minimum above the maximum raises the maximum too; lowering the maximum below
    // the minimum leaves values clamped to the minimum.
    void setMinimum(const TTime& time);
    void setMaximum(const TTime& time);
    void getMinimumTime(TTime& time) const { time.assign(TTime(time_.getDomain(), minimum_)); }
    void getMaximumTime(TTime& time) const { time.assign(TTime(time_.getDomain(), maximum_)); }
    double getMinimumRaw() const { return minimum_; }
    double getMaximumRaw() const { return maximum_; }
    double getMaximumSeconds() const { return TTime(time_.getDomain(), maximum_).getSeconds(); }

    // Converts time and bounds into the domain (nothing when it is the same).
    void setDomain(const TTimeDomain& domain);
    const TTimeDomain& getDomain() const { return time_.getDomain(); }
    // The transport's display domain when following it, else the own domain.
    TTimeDomain getDisplayDomain() const;

    void getText(CmCString& out) const override { toText(out); }
    void getShortText(CmCString& out) const override;
    // Parses typed text and sets it as a user's change; text that holds more digits than the
    // format can take changes nothing.
    void setText(const char* text) override { fromText(text); }
    void toText(CmCString& out) const;
    bool fromText(const char* text);

    void setAbsolute(bool on);
    void setZeroBased(bool on);
    void setShortText(bool on);
    void setFollowDisplayFormat(bool on);
    bool isAbsolute() const { return hasFlag(kAbsolute); }
    bool isZeroBased() const { return hasFlag(kZeroBased); }
    bool isShortText() const { return hasFlag(kShort); }
    bool isFollowingDisplayFormat() const { return hasFlag(kFollows); }

    // From the followed time-format value: 1 shows the text anew, 2 (it goes away) ends following.
    void update(CmObject* sender, int32_t code) override;
    // Only the time is stored, in its binary form.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    static void setDisplayOptions(int32_t options) { displayOptions_.store(options, std::memory_order_relaxed); }
    static int32_t getDisplayOptions() { return displayOptions_.load(std::memory_order_relaxed); }

    // The shortening of a full text of a kind (see getShortText); the negative flag says whether
    // the time shown is below 0.
    static std::string shorten(const std::string& text, int32_t kind, bool negative);

private:
    std::string formatText() const;
    bool parseText(const char* text, TTime& result) const;
    void stopFollowing();

    TTime time_;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    CmObject* followed_ = nullptr; // the time-format value this one is a dependent of; not owned
    static std::atomic<int32_t> displayOptions_;
};
