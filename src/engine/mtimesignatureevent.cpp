// Time signature events: position with its lock, signature, sub-numerators and saved attributes.
#include "engine/mtimesignatureevent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(MTimeSignatureEvent, 0)

MTimeSignatureEvent::MTimeSignatureEvent(int32_t position, int16_t numerator, int16_t denominator)
{
    setPosition(position);
    setSignature(numerator, denominator);
}

MTimeSignatureEvent::MTimeSignatureEvent(const MTimeSignatureEvent& other)
    : MPointEvent(other), numerator_(other.numerator_), denominator_(other.denominator_),
      signatureFlags_(other.signatureFlags_)
{
    for (int i = 0; i < 3; ++i)
        subNumerators_[i] = other.subNumerators_[i];
}

void MTimeSignatureEvent::setStart(double start)
{
    if (std::isnan(start))
        return;
    setPosition(msignature::toTicks(int64_t(std::clamp(start + 0.5, double(INT32_MIN), double(INT32_MAX)))));
}

void MTimeSignatureEvent::setPosition(int32_t position)
{
    position_ = position;
    setFlag(kOthersFixed | kPositionLocked, position == 0);
}

bool MTimeSignatureEvent::isValid() const { return msignature::isValidSignature(numerator_, denominator_); }

bool MTimeSignatureEvent::setSignature(int32_t numerator, int32_t denominator)
{
    if (!msignature::isValidSignature(numerator, denominator) || numerator > INT16_MAX || denominator > INT16_MAX)
        return false;
    numerator_ = int16_t(numerator);
    denominator_ = int16_t(denominator);
    return true;
}

void MTimeSignatureEvent::setSubNumerators(const int16_t values[4])
{
    for (int i = 0; i < 3; ++i)
        subNumerators_[i] = values[i];
    signatureFlags_ = values[3];
}

void MTimeSignatureEvent::getSubNumerators(int16_t values[4]) const
{
    for (int i = 0; i < 3; ++i)
        values[i] = subNumerators_[i];
    values[3] = signatureFlags_;
}

namespace {

const char* const kSubNames[4] = {"SubNumerator1", "SubNumerator2", "SubNumerator3", "Flags"};

} // namespace

bool MTimeSignatureEvent::store(FAttributes& attributes)
{
    attributes.setInt64("Position", position_);
    attributes.setInt64("Numerator", numerator_);
    attributes.setInt64("Denominator", denominator_);
    int16_t sub[4];
    getSubNumerators(sub);
    for (int i = 0; i < 4; ++i)
        attributes.setInt64(kSubNames[i], sub[i]);
    return true;
}

bool MTimeSignatureEvent::restore(FAttributes& attributes)
{
    int64_t value = 0;
    if (attributes.getInt64("Position", &value) && value >= INT32_MIN && value < msignature::kNoPosition)
        setPosition(int32_t(value));
    int64_t numerator = numerator_, denominator = denominator_;
    attributes.getInt64("Numerator", &numerator);
    attributes.getInt64("Denominator", &denominator);
    const bool valid = numerator > 0 && numerator <= INT16_MAX && denominator > 0 && denominator <= INT16_MAX &&
                       setSignature(int32_t(numerator), int32_t(denominator));
    int16_t sub[4];
    getSubNumerators(sub);
    for (int i = 0; i < 4; ++i)
        if (attributes.getInt64(kSubNames[i], &value) && value >= INT16_MIN && value <= INT16_MAX)
            sub[i] = int16_t(value);
    setSubNumerators(sub);
    return valid;
}
