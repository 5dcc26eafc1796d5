// Time values: conversion into other domains, arithmetic, display fields and stored forms.
#include "transport/ttime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "transport/ttempotrack.h"

namespace {

// The magnitude rounded to a whole tick, within what a tick position holds.
int32_t tickPosition(double value)
{
    const double ticks = std::floor(std::fabs(value) + 0.5);
    return ticks < double(INT32_MAX) ? int32_t(ticks) : INT32_MAX;
}

int32_t clampToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

double TTime::assign(const TTime& other)
{
    value_ = other.getValueIn(domain_);
    return value_;
}

void TTime::setDomain(const TTimeDomain& domain)
{
    value_ = domain_.convertValue(value_, domain);
    domain_ = domain;
}

double TTime::modulo(const TTime& other) const { return std::fmod(value_, other.getValueIn(domain_)); }

void TTime::splitFields(int64_t fields[TTimeFieldFormat::kMaxFields]) const
{
    for (int32_t i = 0; i < TTimeFieldFormat::kMaxFields; ++i)
        fields[i] = 0;
    const int32_t kind = domain_.getKind();
    if (kind == TTimeDomain::kMusical) {
        TBarInfo info;
        const int32_t ticks = tickPosition(value_);
        if (TSignatureTrack* signature = domain_.getSignatureTrack())
            signature->getBarInfo(ticks, info);
        else
            TSignatureTrack::fourFourBarInfo(ticks, info);
        fields[0] = info.bar;
        fields[1] = info.beat;
        fields[2] = info.tick / TTimeFieldFormat::kTicksPerSixteenth;
        fields[3] = info.tick % TTimeFieldFormat::kTicksPerSixteenth;
        return;
    }
    if (kind == TTimeDomain::kSamples) {
        fields[0] = TTimeFieldFormat::toUnits(kind, std::fabs(value_));
        return;
    }
    const TTimeFieldFormat& format = getFieldFormat();
    int64_t units = TTimeFieldFormat::toUnits(kind, std::fabs(value_));
    for (int32_t i = format.fieldCount - 1; i >= 0 && format.fieldRanges[i] > 0; --i) {
        fields[i] = units % format.fieldRanges[i];
        units /= format.fieldRanges[i];
    }
}

double TTime::joinFields(const int64_t fields[TTimeFieldFormat::kMaxFields]) const
{
    const int32_t kind = domain_.getKind();
    if (kind == TTimeDomain::kMusical) {
        const int32_t bar = clampToInt32(fields[0]);
        const int32_t beat = clampToInt32(fields[1]);
        const int32_t tick = clampToInt32(fields[2] * TTimeFieldFormat::kTicksPerSixteenth + fields[3]);
        if (TSignatureTrack* signature = domain_.getSignatureTrack())
            return double(signature->getTickPosition(bar, beat, tick));
        return double(TSignatureTrack::fourFourTickPosition(bar, beat, tick));
    }
    if (kind == TTimeDomain::kSamples)
        return double(fields[0]);
    const TTimeFieldFormat& format = getFieldFormat();
    int64_t units = 0;
    for (int32_t i = 0; i < format.fieldCount && format.fieldRanges[i] > 0; ++i) {
        int64_t weighted = fields[i];
        for (int32_t j = i + 1; j < format.fieldCount && format.fieldRanges[j] > 0; ++j)
            if (__builtin_mul_overflow(weighted, int64_t(format.fieldRanges[j]), &weighted))
                weighted = INT64_MAX;
        if (__builtin_add_overflow(units, weighted, &units))
            units = INT64_MAX;
    }
    return TTimeFieldFormat::fromUnits(kind, units);
}

bool TTime::write(FArchive& archive) const
{
    FStream* stream = archive.stream;
    return stream && stream->writeDouble(value_) && domain_.write(archive);
}

bool TTime::read(FArchive& archive)
{
    FStream* stream = archive.stream;
    double value = 0.0;
    if (!stream || !stream->readDouble(&value))
        return false;
    TTimeDomain domain(domain_);
    if (!domain.read(archive))
        return false;
    value_ = value;
    domain_ = domain;
    return true;
}

bool TTime::store(FAttributes& attributes) const
{
    attributes.setFloat("Time", value_);
    return domain_.store(attributes, "Domain");
}

bool TTime::restore(FAttributes& attributes)
{
    double value = 0.0;
    if (attributes.getDouble("Time", &value))
        value_ = value;
    return domain_.restore(attributes, "Domain");
}
