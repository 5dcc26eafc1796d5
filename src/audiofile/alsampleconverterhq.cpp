// ALSampleRateConverter: the high-quality conversion, a 32-tap band-limited interpolation read
// from a Kaiser-windowed sinc table with linear interpolation between its 512 steps per frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audiofile/alsampleconverter.h"

namespace {

constexpr double kBeta = 8.96;
constexpr int32_t kFlush = 16;

// The modified Bessel function of the first kind of order 0, as its power series.
double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1;; ++k) {
        const double factor = x / 2.0 / k;
        term *= factor * factor;
        sum += term;
        if (term < 1e-21 * sum)
            return sum;
    }
}

template <class Sample>
Sample fromFiltered(float value)
{
    if constexpr (std::is_same_v<Sample, float>)
        return value;
    else
        return static_cast<Sample>(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
}

} // namespace

void ALSampleRateConverter::buildTable(double cutoff)
{
    constexpr int32_t last = kTableSize - 1;
    std::vector<double> h(kTableSize);
    const double c = 2.0 * std::numbers::pi * cutoff / kTableSteps;
    const double window = besselI0(kBeta);
    h[0] = 1.0;
    for (int32_t i = 1; i <= last; ++i) {
        const double x = c * i;
        const double position = static_cast<double>(i) / last;
        h[static_cast<size_t>(i)] = std::sin(x) / x * besselI0(kBeta * std::sqrt(1.0 - position * position)) / window;
    }
    table_.assign(kTableSize, 0.0f);
    for (int32_t i = 0; i <= last; ++i)
        table_[static_cast<size_t>(i)] = static_cast<float>(h[static_cast<size_t>(i)]);
    // Unity gain at zero phase: the centre tap and the taps at whole-frame distances on both sides.
    double sum = 0.0;
    for (int32_t i = kTableSteps; i <= last; i += kTableSteps)
        sum += table_[static_cast<size_t>(i)];
    const auto scale = static_cast<float>(1.0 / (2.0 * sum + table_[0]));
    for (float& value : table_)
        value *= scale;
    differences_.assign(kTableSize, 0.0f);
    for (int32_t i = 0; i < last; ++i)
        differences_[static_cast<size_t>(i)] = table_[static_cast<size_t>(i) + 1] - table_[static_cast<size_t>(i)];
    differences_[last] = -table_[last];
}

// Whole blocks are taken in pieces that fit the history; only the final piece flushes.
template <class Sample>
int64_t ALSampleRateConverter::processHighQuality(const Sample* input, Sample* output, int64_t frames,
                                                  int32_t channels, bool last)
{
    if (ratio_ == 0.0 || channels_ == 0 || channels != channels_ || frames < 0 || table_.empty())
        return 0;
    int64_t made = 0;
    int64_t done = 0;
    do {
        const int64_t piece = std::min<int64_t>(frames - done, kLargestPiece);
        const bool final = last && done + piece == frames;
        made += processPiece(input + done * channels, output + made * channels, piece, channels, final);
        done += piece;
    } while (done < frames);
    return made;
}

// The history holds, per channel, 16 frames before the current one, the current one and whatever
// came after it; an output needs the 16 frames after the current one, so the newest 16 wait for the
// next call (or for the 16 copies of the last frame that a last call appends).
template <class Sample>
int64_t ALSampleRateConverter::processPiece(const Sample* input, Sample* output, int64_t frames, int32_t channels,
                                            bool last)
{
    if (frames == 0 && (!last || firstCall_))
        return 0;
    inputTotal_ += frames;
    if (firstCall_)
        historyFill_ = kFlush;
    const int64_t start = historyFill_; // where this call's input goes
    int64_t available = start + frames;
    for (int32_t channel = 0; channel < channels; ++channel) {
        float* history = histories_[static_cast<size_t>(channel)].data();
        if (firstCall_)
            std::fill(history, history + kFlush, static_cast<float>(input[channel]));
        for (int64_t i = 0; i < frames; ++i)
            history[start + i] = static_cast<float>(input[i * channels + channel]);
        if (last)
            std::fill(history + available, history + available + kFlush, history[available - 1]);
    }
    if (last)
        available += kFlush;
    const int64_t end = available - kFlush; // the current frame stays before this
    int64_t current = kFlush;
    auto advance = [&]() {
        while (static_cast<int64_t>(tablePosition_) >= kTableSteps && current < end) {
            tablePosition_ -= kTableSteps;
            ++current;
        }
    };
    advance();
    int64_t made = 0;
    const float* h = table_.data();
    const float* d = differences_.data();
    while (current < end) {
        const auto phase = static_cast<int32_t>(tablePosition_);
        const auto fraction = static_cast<float>(tablePosition_ - phase);
        const double mirrored = kTableSteps - tablePosition_;
        const auto phase2 = static_cast<int32_t>(mirrored);
        const auto fraction2 = static_cast<float>(mirrored - phase2);
        for (int32_t channel = 0; channel < channels; ++channel) {
            const float* x = histories_[static_cast<size_t>(channel)].data() + current;
            float left = 0.0f;
            for (int32_t k = 0; k < kZeroCrossings; ++k) {
                const int32_t at = phase + kTableSteps * k;
                left += (h[at] + fraction * d[at]) * x[-k];
            }
            float right = 0.0f;
            for (int32_t k = 1; k <= kZeroCrossings; ++k) {
                const int32_t at = phase2 + kTableSteps * (k - 1);
                right += (h[at] + fraction2 * d[at]) * x[k];
            }
            output[made * channels + channel] = fromFiltered<Sample>(left + right);
        }
        ++made;
        tablePosition_ += step_;
        advance();
    }
    // Keep from 16 frames before the current one on.
    historyFill_ = available - (current - kFlush);
    for (int32_t channel = 0; channel < channels; ++channel) {
        float* history = histories_[static_cast<size_t>(channel)].data();
        std::memmove(history, history + current - kFlush, static_cast<size_t>(historyFill_) * sizeof(float));
    }
    firstCall_ = false;
    const int64_t before = outputTotal_;
    outputTotal_ += made;
    if (last) {
        const auto expected = static_cast<int64_t>(static_cast<double>(inputTotal_) * outputRate_ / inputRate_);
        if (outputTotal_ > expected) {
            made = std::max<int64_t>(0, expected - before);
            outputTotal_ = before + made;
        }
    }
    return made;
}

template int64_t ALSampleRateConverter::processHighQuality(const float*, float*, int64_t, int32_t, bool);
template int64_t ALSampleRateConverter::processHighQuality(const int16_t*, int16_t*, int64_t, int32_t, bool);
