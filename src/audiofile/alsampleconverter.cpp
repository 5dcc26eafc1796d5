// ALSampleRateConverter: rates, ratio, state and the linear interpolation.
#include "audiofile/alsampleconverter.h"

#include <algorithm>
#include <cmath>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(ALSampleRateConverter, 0)

namespace {

constexpr double kLowestRatio = 0.01;
constexpr double kHighestRatio = 100.0;

} // namespace

ALSampleRateConverter::ALSampleRateConverter(int32_t channels, double inputRate, double outputRate, bool highQuality)
    : inputRate_(inputRate), outputRate_(outputRate), highQuality_(highQuality)
{
    updateRatio();
    setChannels(channels);
}

void ALSampleRateConverter::setChannels(int32_t count)
{
    if (count != channels_) {
        channels_ = std::max(0, count);
        carried_.assign(static_cast<size_t>(channels_), 0.0f);
        if (highQuality_)
            histories_.assign(static_cast<size_t>(channels_), std::vector<float>(32 + kLargestPiece + 16, 0.0f));
    }
    reset();
}

void ALSampleRateConverter::reset()
{
    std::fill(carried_.begin(), carried_.end(), 0.0f);
    if (channels_ == 0)
        ratio_ = 0.0;
    // Upsampling starts from one silent frame before the input; otherwise from the first frame.
    left_ = ratio_ < 1.0 ? -1 : 0;
    phase_ = 0.0;
    inputTotal_ = 0;
    outputTotal_ = 0;
    tablePosition_ = 0.0;
    firstCall_ = true;
}

void ALSampleRateConverter::setRates(double inputRate, double outputRate)
{
    inputRate_ = inputRate;
    outputRate_ = outputRate;
    updateRatio();
}

void ALSampleRateConverter::updateRatio()
{
    const double previous = ratio_;
    ratio_ = inputRate_ == 0.0 || outputRate_ == 0.0 ? 0.0 : inputRate_ / outputRate_;
    if (ratio_ < kLowestRatio || ratio_ > kHighestRatio)
        ratio_ = 0.0;
    if (highQuality_ && ratio_ != 0.0 && (ratio_ != previous || table_.empty())) {
        step_ = kTableSteps * ratio_;
        buildTableForRatio();
    }
}

void ALSampleRateConverter::buildTableForRatio() { buildTable(ratio_ > 1.0 ? 0.5 / ratio_ : 0.5); }

int64_t ALSampleRateConverter::getOutputFrames(int64_t frames, double inputRate, double outputRate, bool highQuality)
{
    if (inputRate == 0.0)
        return 0;
    const double scale = outputRate / inputRate;
    return static_cast<int64_t>(highQuality ? scale * static_cast<double>(frames + 16) + 20
                                            : scale * static_cast<double>(frames + 10));
}

int64_t ALSampleRateConverter::getInputFrames(int64_t frames, double inputRate, double outputRate)
{
    if (outputRate == 0.0)
        return 0;
    return static_cast<int64_t>(inputRate / outputRate * static_cast<double>(frames));
}

namespace {

template <class Sample>
Sample fromInterpolated(double value)
{
    if constexpr (std::is_same_v<Sample, float>)
        return static_cast<float>(value);
    else
        return static_cast<Sample>(std::trunc(value)); // integer results are truncated toward zero
}

} // namespace

// Output m lies at the input position left + phase, between the frame left (the carried frame for
// -1) and the next; the phase advances by the ratio per output and whole steps move the left frame.
// Only outputs whose right-hand frame has arrived are made, so the split into calls does not matter.
template <class Sample>
int64_t ALSampleRateConverter::processLinear(const Sample* input, Sample* output, int64_t frames, int32_t channels)
{
    if (ratio_ == 0.0 || channels_ == 0 || channels != channels_ || frames <= 0)
        return 0;
    auto frame = [&](int64_t index, int32_t channel) -> double {
        return index < 0 ? static_cast<double>(carried_[static_cast<size_t>(channel)])
                         : static_cast<double>(input[index * channels + channel]);
    };
    int64_t made = 0;
    while (left_ + 1 < frames) {
        const double f = phase_;
        for (int32_t channel = 0; channel < channels; ++channel) {
            const double a = frame(left_, channel);
            const double b = frame(left_ + 1, channel);
            output[made * channels + channel] = fromInterpolated<Sample>(a * (1.0 - f) + f * b);
        }
        ++made;
        phase_ += ratio_;
        const double whole = std::floor(phase_);
        phase_ -= whole;
        left_ += static_cast<int64_t>(whole);
    }
    left_ -= frames;
    for (int32_t channel = 0; channel < channels; ++channel)
        carried_[static_cast<size_t>(channel)] = static_cast<float>(input[(frames - 1) * channels + channel]);
    inputTotal_ += frames;
    outputTotal_ += made;
    return made;
}

int64_t ALSampleRateConverter::processFloat(const float* input, float* output, int64_t frames, int32_t channels,
                                            bool last)
{
    if (highQuality_)
        return processHighQuality(input, output, frames, channels, last);
    return processLinear(input, output, frames, channels);
}

int64_t ALSampleRateConverter::process16(const int16_t* input, int16_t* output, int64_t frames, int32_t channels,
                                         bool last)
{
    if (channels < 1 || channels > 2)
        return 0;
    if (highQuality_)
        return processHighQuality(input, output, frames, channels, last);
    return processLinear(input, output, frames, channels);
}

int64_t ALSampleRateConverter::process8(const uint8_t* input, uint8_t* output, int64_t frames, int32_t channels)
{
    if (channels < 1 || channels > 2)
        return 0;
    return processLinear(input, output, frames, channels);
}
