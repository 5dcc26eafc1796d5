// TTime: a time value, a double in a time domain; arithmetic and comparisons through conversion,
// the display fields of its kind, and its two stored forms.
#pragma once

#include <cstdint>

#include "transport/ttimedomain.h"
#include "transport/ttimefieldformat.h"

class CmCString;
class FArchive;
class FAttributes;

// A value object, used on its holder's thread: copied freely, held as a member, built on the stack.
// A musical time keeps its domain's interfaces alive through the domain's references.
class TTime {
public:
    TTime() = default;
    TTime(const TTimeDomain& domain, double value) : domain_(domain), value_(value) {}
    // A linear domain of a kind with its seconds-per-unit factor (see TTimeDomain).
    TTime(int32_t kind, double factor, double value) : domain_(kind, factor), value_(value) {}
    // Musical.
    TTime(TTempoTrack* tempo, TSignatureTrack* signature, double value) : domain_(tempo, signature), value_(value)
    {
    }
    // The other time expressed in the given domain.
    TTime(const TTimeDomain& domain, const TTime& other) : domain_(domain), value_(other.getValueIn(domain)) {}

    double getValue() const { return value_; }
    void setValue(double value) { value_ = value; }
    const TTimeDomain& getDomain() const { return domain_; }

    double getValueIn(const TTimeDomain& domain) const { return domain_.convertValue(value_, domain); }
    double getSeconds() const { return getValueIn(TTimeDomain::seconds()); }
    // Takes the other time converted into this time's own domain; returns the new value.
    double assign(const TTime& other);
    // Converts the value into the domain and adopts it.
    void setDomain(const TTimeDomain& domain);

    // Arithmetic with the other time converted into this domain. The first four leave this time
    // as it is; modulo keeps the sign of this value.
    double plus(const TTime& other) const { return value_ + other.getValueIn(domain_); }
    double minus(const TTime& other) const { return value_ - other.getValueIn(domain_); }
    double multiply(const TTime& other) const { return value_ * other.getValueIn(domain_); }
    double modulo(const TTime& other) const;
    double add(const TTime& other) { return value_ = plus(other); }
    double subtract(const TTime& other) { return value_ = minus(other); }
    double multiplyBy(const TTime& other) { return value_ = multiply(other); }

    // Comparisons with the other time converted into this time's domain; exact, no tolerance.
    bool isBefore(const TTime& other) const { return value_ < other.getValueIn(domain_); }
    bool isAfter(const TTime& other) const { return value_ > other.getValueIn(domain_); }
    bool isBeforeOrAt(const TTime& other) const { return value_ <= other.getValueIn(domain_); }
    bool isAfterOrAt(const TTime& other) const { return value_ >= other.getValueIn(domain_); }
    bool isEqual(const TTime& other) const { return value_ == other.getValueIn(domain_); }

    // The display fields of the magnitude of the value, most significant first (see
    // TTimeFieldFormat); samples put their whole count into field 0.
    void splitFields(int64_t fields[TTimeFieldFormat::kMaxFields]) const;
    // The value that fields give in this domain; sums beyond a 64-bit count stop at its end.
    double joinFields(const int64_t fields[TTimeFieldFormat::kMaxFields]) const;
    const TTimeFieldFormat& getFieldFormat() const { return TTimeFieldFormat::of(domain_.getKind()); }

    // The text a default time value shows for this time, and the reverse: the parsed value
    // (clamped to 0 .. 365 days) replaces this one and is returned truncated.
    void toText(CmCString& text) const;
    int64_t fromText(const char* text);

    // Binary: the value (double), then the domain's own form. Attributes: "Time" and "Domain".
    // read answers false when the stream ends early; restore answers the domain's result.
    bool write(FArchive& archive) const;
    bool read(FArchive& archive);
    bool store(FAttributes& attributes) const;
    bool restore(FAttributes& attributes);

private:
    TTimeDomain domain_;
    double value_ = 0.0;
};
