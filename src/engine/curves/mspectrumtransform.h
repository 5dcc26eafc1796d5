// MSpectrumTransform: the interface of the frequency transforms (block of samples to spectrum and
// back, magnitudes, levels and single bins), with magnitude/phase and standard band-level read-outs.
#pragma once

#include <cstdint>

// A plain class: its owner creates and deletes it and uses it on one thread at a time.
class MSpectrumTransform {
public:
    MSpectrumTransform() = default;
    explicit MSpectrumTransform(int32_t size) : size(size) {}
    MSpectrumTransform(const MSpectrumTransform&) = default;
    MSpectrumTransform& operator=(const MSpectrumTransform&) = default;
    virtual ~MSpectrumTransform();

    // forward true: samples to spectrum; false: spectrum back to samples. The defaults do nothing.
    virtual bool transform(bool forward, float* input, float* output, int32_t count);
    virtual double getMagnitudes(float* spectrum, float* output, int32_t count);
    virtual double getLevels(float* spectrum, float* output, int32_t count);
    virtual void getBin(float* spectrum, int32_t index, double* re, double* im);
    virtual void setBin(float* spectrum, int32_t index, double re, double im);

    void setSize(int32_t newSize) { size = newSize; }
    int32_t getSize() const { return size; }

    // Magnitude (scaled by 2√2) and phase in degrees of one bin, the phase divided by the index
    // (index 0 leaves it undivided).
    void getMagnitudeAndPhase(float* spectrum, int32_t ignored, int32_t index, double* magnitude, double* phase);

    // Levels in dB-like units (20 × ln of the mean magnitude) of 8, 15 or 31 standard bands.
    // `magnitudes` holds one value per bin, blockSize / 2 of them; bin k stands for the frequency
    // (k + 1) × sampleRate / blockSize. False (nothing written) for a band count outside 1 … 31 or a
    // block size below 2.
    bool getBandLevels(const float* magnitudes, int32_t blockSize, float* levels, int32_t bandCount, double sampleRate);

protected:
    int32_t size = 0;
};

// The powers of two the transforms accept.
inline bool mIsPowerOfTwo(int64_t n) { return n > 0 && (n & (n - 1)) == 0; }
