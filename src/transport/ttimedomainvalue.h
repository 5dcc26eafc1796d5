// TTimeDomainValue: the choice of a time format, a time domain picked by index or by name from the
// nine formats the user can choose ("Bars+Beats", "Seconds", the frame rates, "Samples").
#pragma once

#include "transport/ttimedomain.h"
#include "transport/tvalue.h"

// Shared like every value; main thread. A musical choice holds references to the global
// transport's tempo and signature interfaces for as long as it holds that domain.
class TTimeDomainValue : public TValue {
    OX_CLASS(TTimeDomainValue, TValue)
public:
    // The index of the samples format in the choice.
    static constexpr int32_t kSamplesIndex = 8;

    // A linear kind; the parameter is the sample rate of the samples kind.
    explicit TTimeDomainValue(int32_t kind = TTimeDomain::kSeconds, double parameter = 0.0);
    TTimeDomainValue(TTempoTrack* tempo, TSignatureTrack* signature);
    explicit TTimeDomainValue(const TTimeDomain& domain);
    TTimeDomainValue(const TTimeDomainValue& other) = default;

    const TTimeDomain& getDomain() const { return domain_; }
    // Change 1 only when kind, factor or interfaces differ.
    void setDomain(const TTimeDomain& domain);
    // setDomain, then the target hears a user's change.
    void setUserDomain(const TTimeDomain& domain);
    // Kind 0 the transport's musical domain, 2 to 7 those kinds, 10 samples at the transport's
    // rate, anything else seconds.
    void setKind(int32_t kind);

    // The index in the choice: the kind, except 8 for samples.
    int32_t getValue() const override;
    // An index of the choice; any other index gives seconds.
    void setValue(int32_t index) override;
    int32_t getMin() const override { return 0; }
    int32_t getMax() const override { return kSamplesIndex; }
    void setMin(int32_t) override {}
    void setMax(int32_t) override {}

    // The format name of the kind (empty for the film kinds).
    void getText(CmCString& out) const override;
    // A format name; unknown names choose seconds, "Samples" followed by a rate that rate.
    void setText(const char* text) override;
    static const char* getFormatName(int32_t kind);

    // The domain of a kind as the global transport makes it (musical and samples need it; without
    // a transport they use its defaults: 120 bpm, 4/4, 44100 Hz).
    static TTimeDomain domainOfKind(int32_t kind);

private:
    TTimeDomain domain_;
};
