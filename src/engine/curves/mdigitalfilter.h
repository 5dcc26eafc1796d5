// MDigitalFilter: coefficients of a small digital filter, designed from an equaliser band or a
// classic filter kind, with its frequency response and block filtering.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/curves/mcomplex.h"

// A plain class owned by whoever creates it (the channel EQ display keeps one); one thread at a
// time. H(z) = (b0 + b1 z^-1 + …) / (a0 + a1 z^-1 + …) for every kind.
class MDigitalFilter {
public:
    enum Structure : int32_t { kFir = 0, kIir = 1 };

    // A pass-through filter (b0 = a0 = 1, all else 0) of the given orders, ready to be designed.
    MDigitalFilter(int32_t numeratorOrder, int32_t denominatorOrder);
    // Kind 6: a windowed-sinc FIR low-pass of `length` taps with cutoff f2; other kinds: a biquad
    // designed by the classic design with (f1, f2).
    MDigitalFilter(int32_t kind, double f1, double f2, double sampleRate, int32_t length);
    virtual ~MDigitalFilter();

    // Both orders count − 1 (denominator order count − 1 too), zeroed histories.
    void allocate(int32_t count);
    // Copy order + 1 coefficients in.
    void setNumerator(const double* values);
    void setDenominator(const double* values);
    // Fills the input history symmetrically around its middle from values[0 … length / 2].
    void loadHistoryMirrored(const float* values);

    // Equaliser band design: kinds 0 resonator, 1 peaking, 2 high shelf, 3 low shelf, 4 low cut,
    // 5 high cut; gain in units of 6 dB. Other kinds change nothing more than the stored fields.
    // The engine's equaliser bands are designed by the same formulas. The resonator's bandwidth is a
    // share of bandwidthHigh − bandwidthLow, or of the band frequency while those are unset; its
    // response at the band frequency is the gain.
    void design(int32_t kind, float frequency, float gain, float width);

    // The response at `count` frequencies from fLow to fHigh (fractions of the sample rate), with
    // the smallest and largest magnitude. One point gives the response at fLow.
    void getResponse(MComplex* output, double fLow, double fHigh, int32_t count, double* minimum, double* maximum) const;

    // Filters the block in place. FIR: samples length/2 … count − length/2 − 1 (the edges stay);
    // IIR: samples length − 1 … count − 1. Never reads outside the block. False for another
    // structure or an IIR filter whose a0 is 0.
    bool process(float* samples, int32_t count);

    const std::vector<double>& getNumerator() const { return numerator; }
    const std::vector<double>& getDenominator() const { return denominator; }
    int32_t getNumeratorOrder() const { return numeratorOrder; }
    int32_t getDenominatorOrder() const { return denominatorOrder; }
    const std::vector<float>& getInputHistory() const { return inputHistory; }
    int32_t getLength() const { return length; }
    int32_t getKind() const { return kind; }
    int32_t getStructure() const { return structure; }

    // Set by the owner before designing.
    double sampleRate = 44100.0;
    double bandwidthHigh = 0.0; // kind 0 only: the resonator's widest bandwidth is high − low
    double bandwidthLow = 0.0;
    double minQ = 0.33;
    double qScale = 36.0;
    double gainMin = -24.0;
    double gainMax = 24.0;

    // Stored by design.
    float frequency = 0.0f;
    float width = 0.0f;
    float gain = 0.0f;

private:
    void setOrders(int32_t numeratorOrder, int32_t denominatorOrder);
    void makeBiquad();
    void biquadDesign(double f1, double f2);
    void windowedSincDesign(double cutoff, double p, int32_t taps);
    bool processFir(float* samples, int32_t count);
    bool processIir(float* samples, int32_t count);

    int32_t length = 1;
    int32_t numeratorOrder = 0;
    int32_t denominatorOrder = 0;
    int32_t kind = 0;
    int32_t structure = kIir;
    std::vector<float> inputHistory;
    std::vector<float> outputHistory;
    std::vector<double> numerator;
    std::vector<double> denominator;
};
