// TTime: a time value, a double in a time domain.
#pragma once

#include "transport/ttimedomain.h"

// A value object, used on its holder's thread.
class TTime {
public:
    TTime() = default;
    TTime(const TTimeDomain& domain, double value) : domain_(domain), value_(value) {}
    TTime(int32_t kind, double factor, double value) : domain_(kind, factor), value_(value) {}

    double getValue() const { return value_; }
    void setValue(double value) { value_ = value; }
    const TTimeDomain& getDomain() const { return domain_; }

    double getValueIn(const TTimeDomain& domain) const { return domain_.convertValue(value_, domain); }
    // Takes the other time converted into this time's own domain; returns the new value.
    double assign(const TTime& other);
    // Converts the value into the domain and adopts it.
    void setDomain(const TTimeDomain& domain);

    // Comparisons with the other time converted into this time's domain.
    bool isBefore(const TTime& other) const { return value_ < other.getValueIn(domain_); }
    bool isAfter(const TTime& other) const { return value_ > other.getValueIn(domain_); }
    bool isBeforeOrAt(const TTime& other) const { return value_ <= other.getValueIn(domain_); }
    bool isAfterOrAt(const TTime& other) const { return value_ >= other.getValueIn(domain_); }
    bool isEqual(const TTime& other) const { return value_ == other.getValueIn(domain_); }

private:
    TTimeDomain domain_;
    double value_ = 0.0;
};
