// MTimeSignatureEvent: one time signature at a tick position, with the sub-numerators and flags that
// travel with it.
#pragma once

#include "engine/mpointevent.h"
#include "engine/msignaturemap.h"

// Shared like every event; held by the signature node of a project's signature track and changed on
// the main thread through signature accessors. Only signatures with a bar of at least one tick are
// accepted from callers and files.
class MTimeSignatureEvent : public MPointEvent<int32_t> {
    OX_CLASS(MTimeSignatureEvent, MEvent)
public:
    // Every field 0.
    MTimeSignatureEvent() = default;
    MTimeSignatureEvent(int32_t position, int16_t numerator, int16_t denominator);
    MTimeSignatureEvent(const MTimeSignatureEvent& other);

    // Rounded to whole ticks (saturated to the 32-bit range); a position that is not a number is ignored.
    void setStart(double start) override;
    bool isValid() const override;
    // Signatures are archived only through their track.
    bool readFrom(FArchive&) override { return false; }
    bool writeTo(FArchive&) override { return false; }
    // "Position", "Numerator", "Denominator", "SubNumerator1" to "SubNumerator3", "Flags". Restoring
    // refuses (false) a signature that is not valid and keeps the one it had.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // The signature at 0 is fixed and position-locked; any other is not.
    void setPosition(int32_t position);
    int32_t getPosition() const { return position_; }
    // False, changing nothing, for a signature whose bar would have no ticks.
    bool setSignature(int32_t numerator, int32_t denominator);
    int16_t getNumerator() const { return numerator_; }
    int16_t getDenominator() const { return denominator_; }
    // Sub-numerators 1 to 3, then the signature flags.
    void setSubNumerators(const int16_t values[4]);
    void getSubNumerators(int16_t values[4]) const;
    int16_t getSignatureFlags() const { return signatureFlags_; }
    MSignaturePoint getPoint() const { return {position_, numerator_, denominator_}; }

private:
    int16_t numerator_ = 0;
    int16_t denominator_ = 0;
    int16_t subNumerators_[3] = {0, 0, 0};
    int16_t signatureFlags_ = 0;
};
