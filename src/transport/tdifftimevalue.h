// TDiffTimeValue: a length between two times, shown in the start's format, or in a musical domain
// as bars, beats, sixteenths and ticks of difference ("1.0.0.0" for one bar).
#pragma once

#include "transport/ttime.h"
#include "transport/tvalue.h"

// Shared like every value; main thread. The length is end minus start in the start's domain.
class TDiffTimeValue : public TValue {
    OX_CLASS(TDiffTimeValue, TValue)
public:
    TDiffTimeValue() = default;
    TDiffTimeValue(const TTimeDomain& domain, double start, double end);
    TDiffTimeValue(const TTime& start, const TTime& end);
    TDiffTimeValue(const TDiffTimeValue& other) = default;

    // Both converted into the held domains; change 1 unless both equal the held ones exactly.
    void setTimes(const TTime& start, const TTime& end);
    void getTimes(TTime& start, TTime& end) const;
    void setRawValues(double start, double end);
    // Converts both times into the domain, when it differs from the start's.
    void setDomain(const TTimeDomain& domain);
    const TTimeDomain& getDomain() const { return start_.getDomain(); }

    void getText(CmCString& out) const override;
    void getShortText(CmCString& out) const override;
    // A typed length moves the end; a linear length cannot be negative.
    void setText(const char* text) override;

private:
    TTime start_;
    TTime end_;
};
