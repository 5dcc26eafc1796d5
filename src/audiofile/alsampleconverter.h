// ALSampleRateConverter: block-wise sample-rate conversion of interleaved frames, linear or
// high-quality (Kaiser-windowed sinc), whose state carries across calls so that a stream converted
// in blocks of any size gives the same frames as one conversion of the whole.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"

// Owned by one converter (or process) and used from one thread at a time. Process calls allocate
// nothing; channel changes and table builds do. The output must not overlap the input.
class ALSampleRateConverter : public CmObject {
    OX_CLASS(ALSampleRateConverter, CmObject)
public:
    static constexpr int32_t kTableSteps = 512;    // table steps per input frame
    static constexpr int32_t kZeroCrossings = 16;  // per wing
    static constexpr int32_t kTableSize = kTableSteps * kZeroCrossings + 1;
    // High-quality input is taken in pieces of at most this many frames (the history's room).
    static constexpr int32_t kLargestPiece = 32768;

    ALSampleRateConverter() : ALSampleRateConverter(1, 44100.0, 48000.0, false) {}
    ALSampleRateConverter(int32_t channels, double inputRate, double outputRate, bool highQuality);
    ALSampleRateConverter(const ALSampleRateConverter& other) = default;

    void setChannels(int32_t count);
    void reset();
    // After the owner changed the rates; the phase and the histories carry on.
    void updateRatio();
    void setRates(double inputRate, double outputRate);

    // Each answers the output frames written; 0 when nothing can be converted (a disabled ratio,
    // no channels, or more than 2 channels of 8 or 16 bits).
    int64_t processFloat(const float* input, float* output, int64_t frames, int32_t channels, bool last);
    int64_t process16(const int16_t* input, int16_t* output, int64_t frames, int32_t channels, bool last);
    // 8-bit unsigned samples, always linear.
    int64_t process8(const uint8_t* input, uint8_t* output, int64_t frames, int32_t channels);

    // Output frames to allow for `frames` of input.
    static int64_t getOutputFrames(int64_t frames, double inputRate, double outputRate, bool highQuality);
    // Input frames that give `frames` of output.
    static int64_t getInputFrames(int64_t frames, double inputRate, double outputRate);

    double getInputRate() const { return inputRate_; }
    double getOutputRate() const { return outputRate_; }
    double getRatio() const { return ratio_; }
    int32_t getChannels() const { return channels_; }
    bool isHighQuality() const { return highQuality_; }
    const std::vector<float>& getTable() const { return table_; }

private:
    template <class Sample>
    int64_t processLinear(const Sample* input, Sample* output, int64_t frames, int32_t channels);
    template <class Sample>
    int64_t processHighQuality(const Sample* input, Sample* output, int64_t frames, int32_t channels, bool last);
    template <class Sample>
    int64_t processPiece(const Sample* input, Sample* output, int64_t frames, int32_t channels, bool last);
    void buildTable(double cutoff);
    void buildTableForRatio();

    int32_t channels_ = 0;
    double inputRate_;
    double outputRate_;
    double ratio_ = 0.0;
    bool highQuality_;
    // Linear: the left frame of the next output relative to the call's first frame (-1: the carried
    // frame), the phase between it and the next frame, and the carried frame itself.
    int64_t left_ = 0;
    double phase_ = 0.0;
    std::vector<float> carried_;
    int64_t inputTotal_ = 0;
    int64_t outputTotal_ = 0;
    // High quality.
    std::vector<float> table_;
    std::vector<float> differences_;
    double step_ = 0.0;
    double tablePosition_ = 0.0;
    bool firstCall_ = true;
    int64_t historyFill_ = 0; // valid frames in each history
    std::vector<std::vector<float>> histories_;
};
