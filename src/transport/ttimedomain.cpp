// Time domains: linear and musical units, conversion through seconds, both stored forms.
#include "transport/ttimedomain.h"

#include <cmath>

#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "transport/ttempotrack.h"

namespace {

// The names the time format choice shows, translated.
UTranslatableString kKindNames[TTimeDomain::kKindCount] = {
    UTranslatableString("Bars+Beats"), UTranslatableString("Seconds"),    UTranslatableString("24 fps"),
    UTranslatableString("25 fps"),     UTranslatableString("29.97 fps"),  UTranslatableString("30 fps"),
    UTranslatableString("29.97 dfps"), UTranslatableString("30 dfps"),    UTranslatableString("16mm Film"),
    UTranslatableString("35mm Film"),  UTranslatableString("Samples"),
};

// A stored factor must be a usable divisor.
bool isUsableFactor(double factor) { return std::isfinite(factor) && factor > 0.0; }

} // namespace

const char* TTimeDomain::getKindName(int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kKindNames[kind].getText() : "";
}

double TTimeDomain::getKindFactor(int32_t kind)
{
    switch (kind) {
    case kSeconds: return 1.0;
    case kFrames24: return 1.0 / 24.0;
    case kFrames25: return 1.0 / 25.0;
    case kFrames2997:
    case kFrames2997Drop: return 1.0 / 29.97;
    case kFrames30:
    case kFrames30Drop: return 1.0 / 30.0;
    case kFilm16: return 1.0 / 24.0;
    case kFilm35: return 1.0 / 96.0;
    default: return 0.0;
    }
}

TTimeDomain TTimeDomain::samples(double rate)
{
    TTimeDomain domain;
    domain.setKind(kSamples, rate);
    return domain;
}

TTimeDomain::TTimeDomain() = default;

TTimeDomain::TTimeDomain(int32_t kind, double factor) : kind_(kind), factor_(factor)
{
    if (kind_ == kMusical || !isUsableFactor(factor_))
        factor_ = 1.0;
}

TTimeDomain::TTimeDomain(TTempoTrack* tempo, TSignatureTrack* signature) : kind_(kMusical)
{
    setMusical(tempo, signature);
}

TTimeDomain::TTimeDomain(const TTimeDomain& other) { assign(other); }

TTimeDomain::~TTimeDomain() = default;

const TTimeDomain& TTimeDomain::seconds()
{
    static const TTimeDomain domain;
    return domain;
}

TTimeDomain& TTimeDomain::assign(const TTimeDomain& other)
{
    if (&other == this)
        return *this;
    kind_ = other.kind_;
    factor_ = other.factor_;
    tempo_ = other.tempo_;
    signature_ = other.signature_;
    return *this;
}

void TTimeDomain::releaseInterfaces()
{
    tempo_.reset();
    signature_.reset();
}

void TTimeDomain::setKind(int32_t kind, double rate)
{
    releaseInterfaces();
    // A musical domain needs its interfaces (setMusical); an unknown kind has no unit at all.
    if (kind <= kMusical || kind >= kKindCount)
        kind = kSeconds;
    kind_ = kind;
    if (kind == kSamples)
        factor_ = isUsableFactor(rate) ? 1.0 / rate : 1.0;
    else
        factor_ = getKindFactor(kind);
}

void TTimeDomain::setMusical(TTempoTrack* tempo, TSignatureTrack* signature)
{
    // Retained before the old ones go, in case they are the same interfaces.
    tempo_ = FRef<TTempoTrack>::retain(tempo);
    signature_ = FRef<TSignatureTrack>::retain(signature);
    kind_ = kMusical;
    factor_ = 1.0;
}

bool TTimeDomain::isEqual(const TTimeDomain& other) const
{
    if (kind_ != other.kind_)
        return false;
    if (kind_ == kMusical)
        return tempo_ == other.tempo_ && signature_ == other.signature_;
    return factor_ == other.factor_;
}

double TTimeDomain::toSeconds(double value) const
{
    if (kind_ == kMusical)
        return tempo_ ? tempo_->musicalToSeconds(value) : value;
    return value * factor_;
}

double TTimeDomain::fromSeconds(double seconds) const
{
    if (kind_ == kMusical)
        return tempo_ ? tempo_->secondsToMusical(seconds) : seconds;
    return seconds / factor_;
}

double TTimeDomain::convertValue(double value, const TTimeDomain& target) const
{
    if (value == 0.0 || isEqual(target))
        return value;
    return target.fromSeconds(toSeconds(value));
}

bool TTimeDomain::write(FArchive& archive) const
{
    FStream* stream = archive.stream;
    if (!stream || !stream->writeInt32(kind_))
        return false;
    return kind_ == kMusical || stream->writeDouble(factor_);
}

bool TTimeDomain::read(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t kind = 0;
    if (!stream || !stream->readInt32(&kind))
        return false;
    if (kind == kMusical) {
        // Keeps interfaces already bound (a node read into a project that has them).
        if (kind_ != kMusical)
            setMusical(nullptr, nullptr);
        return true;
    }
    double factor = 1.0;
    if (!stream->readDouble(&factor) || !isUsableFactor(factor))
        return false;
    releaseInterfaces();
    kind_ = kind;
    factor_ = factor;
    return true;
}

bool TTimeDomain::store(FAttributes& attributes, const char* key) const
{
    auto* nested = new FAttributes;
    nested->setInt64("Type", kind_);
    if (kind_ != kMusical)
        nested->setFloat("Period", factor_);
    return attributes.setAttributes(key, nested, true);
}

bool TTimeDomain::restore(FAttributes& attributes, const char* key)
{
    FAttributes* nested = attributes.getAttributes(key);
    if (!nested)
        return false;
    int32_t kind = kSeconds;
    if (!nested->getInt32("Type", &kind))
        return false;
    if (kind == kMusical) {
        if (kind_ != kMusical)
            setMusical(nullptr, nullptr);
        return true;
    }
    double factor = 1.0;
    if (nested->getDouble("Period", &factor) && !isUsableFactor(factor))
        return false;
    releaseInterfaces();
    kind_ = kind;
    factor_ = factor;
    return true;
}
