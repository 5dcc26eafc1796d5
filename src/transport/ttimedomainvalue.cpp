// The time format choice: indexes and names to domains and back.
#include "frame/base/fref.h"
#include "transport/ttimedomainvalue.h"

#include <charconv>
#include <cstring>

#include "frame/base/fclass.h"
#include "transport/tdefaulttracks.h"
#include "transport/tgtransport.h"

OX_REGISTER_CLASS(TTimeDomainValue, 0)

namespace {
constexpr double kDefaultSampleRate = 44100.0;
// The samples name is recognised by its first characters, so that a rate may follow it.
constexpr size_t kSamplesPrefix = 7;
} // namespace

TTimeDomainValue::TTimeDomainValue(int32_t kind, double parameter) { domain_.setKind(kind, parameter); }

TTimeDomainValue::TTimeDomainValue(TTempoTrack* tempo, TSignatureTrack* signature) : domain_(tempo, signature) {}

TTimeDomainValue::TTimeDomainValue(const TTimeDomain& domain) : domain_(domain) {}

TTimeDomain TTimeDomainValue::domainOfKind(int32_t kind)
{
    TGTransport* transport = TGTransport::get();
    if (kind == TTimeDomain::kMusical) {
        if (transport)
            return transport->getMusicalDomain();
        FRef<TTempoTrack> tempo = FRef<TTempoTrack>::adopt(new TDefaultTempoTrack);
        FRef<TSignatureTrack> signature = FRef<TSignatureTrack>::adopt(new TDefaultSignatureTrack);
        return TTimeDomain(tempo.get(), signature.get());
    }
    if (kind == TTimeDomain::kSamples)
        return TTimeDomain::samples(transport ? transport->getSampleRate() : kDefaultSampleRate);
    TTimeDomain domain;
    if (kind >= TTimeDomain::kFrames24 && kind <= TTimeDomain::kFrames30Drop)
        domain.setKind(kind);
    return domain;
}

void TTimeDomainValue::setDomain(const TTimeDomain& domain)
{
    if (domain.isEqual(domain_))
        return;
    domain_ = domain;
    changed(1);
}

void TTimeDomainValue::setUserDomain(const TTimeDomain& domain)
{
    setDomain(domain);
    reportToTarget();
}

void TTimeDomainValue::setKind(int32_t kind) { setDomain(domainOfKind(kind)); }

int32_t TTimeDomainValue::getValue() const
{
    return domain_.getKind() == TTimeDomain::kSamples ? kSamplesIndex : domain_.getKind();
}

void TTimeDomainValue::setValue(int32_t index)
{
    if (index == kSamplesIndex)
        setKind(TTimeDomain::kSamples);
    else if (index >= TTimeDomain::kMusical && index <= TTimeDomain::kFrames30Drop)
        setKind(index);
    else
        setKind(TTimeDomain::kSeconds);
}

const char* TTimeDomainValue::getFormatName(int32_t kind)
{
    if (kind == TTimeDomain::kFilm16 || kind == TTimeDomain::kFilm35)
        return "";
    return TTimeDomain::getKindName(kind);
}

void TTimeDomainValue::getText(CmCString& out) const { out = getFormatName(domain_.getKind()); }

void TTimeDomainValue::setText(const char* text)
{
    if (!text)
        text = "";
    TTimeDomain domain;
    const char* samples = getFormatName(TTimeDomain::kSamples);
    if (std::strcmp(text, getFormatName(TTimeDomain::kMusical)) == 0) {
        domain = domainOfKind(TTimeDomain::kMusical);
    } else if (std::strncmp(text, samples, kSamplesPrefix) == 0) {
        // The rate is read in the C locale's form, whatever the user's locale.
        const char* rateText = text + kSamplesPrefix;
        while (*rateText == ' ' || *rateText == '\t')
            ++rateText;
        double rate = 0.0;
        const auto [end, error] = std::from_chars(rateText, rateText + std::strlen(rateText), rate);
        (void)end;
        if (error != std::errc() || !(rate > 0.0))
            rate = kDefaultSampleRate;
        domain = TTimeDomain::samples(rate);
    } else {
        for (int32_t kind = TTimeDomain::kFrames24; kind <= TTimeDomain::kFrames30Drop; ++kind)
            if (std::strcmp(text, getFormatName(kind)) == 0)
                domain.setKind(kind);
    }
    setUserDomain(domain);
}
