// Channel strip parameters, inserts and equaliser.
#include "vurovo/strip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vurovo {

namespace {
constexpr float kUnity = 16384.0f;
constexpr int32_t kFlagCanReplace = 0x10;
}

void Strip::reset(double sampleRate)
{
    gainLeft = gainRight = 1;
    for (auto& band : bands) {
        band = EqBand();
        band.setSampleRate(sampleRate);
    }
    eqBypass = false;
    for (int i = 0; i < kSends; ++i)
        sends[i] = Send{0, false, false, -1 - i};
    sendsBypass = false;
    std::fill(std::begin(inserts), std::end(inserts), nullptr);
    bus = 0;
    input = -1;
    stereo = false;
    monitor = false;
    inputMeter = false;
    peak.store(0);
    delay = 0;
    if (delayLine)
        std::fill_n(delayLine.get(), kMaxCompensation + kMaxBlock, 0.0f);
}

void Strip::takeFrom(Strip& other)
{
    std::swap(buffer, other.buffer);
    gainLeft = other.gainLeft;
    gainRight = other.gainRight;
    std::copy(std::begin(other.bands), std::end(other.bands), std::begin(bands));
    eqBypass = other.eqBypass;
    std::copy(std::begin(other.sends), std::end(other.sends), std::begin(sends));
    sendsBypass = other.sendsBypass;
    std::copy(std::begin(other.inserts), std::end(other.inserts), std::begin(inserts));
    bus = other.bus;
    input = other.input;
    stereo = other.stereo;
    monitor = other.monitor;
    inputMeter = other.inputMeter;
    peak.store(other.peak.load());
    std::swap(delayLine, other.delayLine);
    delayWrite = other.delayWrite;
    delay = other.delay;
}

void Strip::setSampleRate(double rate)
{
    for (auto& band : bands)
        band.setSampleRate(rate);
}

bool Strip::setParam(int number, intptr_t value, intptr_t value2, int index)
{
    const int32_t v = static_cast<int32_t>(value);
    const bool bandIndex = index >= 0 && index < kBands;
    const bool sendIndex = index >= 0 && index < kSends;
    switch (number) {
    case SM_PARAM_GAINS:
        gainLeft = static_cast<float>(value) / kUnity;
        gainRight = static_cast<float>(value2) / kUnity;
        return true;
    case SM_PARAM_EQ_BAND_ON:
        if (!bandIndex)
            return false;
        if (v && !bands[index].isOn())
            bands[index].clear();
        bands[index].setOn(v != 0);
        return true;
    case SM_PARAM_EQ_BYPASS: eqBypass = v != 0; return true;
    case SM_PARAM_EQ_GAIN: if (!bandIndex) return false; bands[index].setGain(v); return true;
    case SM_PARAM_EQ_FREQ: if (!bandIndex) return false; bands[index].setFrequency(v); return true;
    case SM_PARAM_EQ_Q: if (!bandIndex) return false; bands[index].setQ(v); return true;
    case SM_PARAM_EQ_TYPE: if (!bandIndex) return false; bands[index].setType(v); return true;
    case SM_PARAM_SEND_LEVEL:
        if (!sendIndex)
            return false;
        sends[index].level = std::clamp(v, 0, 32767) / 32767.0f;
        return true;
    case SM_PARAM_SEND_ON: if (!sendIndex) return false; sends[index].on = v != 0; return true;
    case SM_PARAM_SEND_PRE: if (!sendIndex) return false; sends[index].pre = v != 0; return true;
    case SM_PARAM_SEND_BYPASS: sendsBypass = v != 0; return true;
    default: return false;
    }
}

void Strip::runInserts(Strip* partner, int frames, float* scratch)
{
    float* io[2] = {buffer.get(), partner ? partner->buffer.get() : buffer.get()};
    const int channels = partner ? 2 : 1;
    // A plug-in may ask for more channels than the strip has: the extra ones see silence and their
    // output is dropped, in the engine's scratch memory.
    float* spareIn = scratch;
    float* spareOut = scratch + kMaxBlock;
    float* dry[2] = {scratch + 2 * kMaxBlock, scratch + 3 * kMaxBlock};
    for (SM_EffectRecord* effect : inserts) {
        if (!processes(effect))
            continue;
        float* inputs[8];
        float* outputs[8];
        const int nIn = std::clamp(effect->inputCount, 0, 8);
        const int nOut = std::clamp(effect->outputCount, 0, 8);
        std::fill_n(spareIn, frames, 0.0f);
        for (int i = 0; i < nIn; ++i)
            inputs[i] = i < channels ? io[i] : spareIn;
        // Out of place: copy the inputs aside so a replacing plug-in may read while it writes.
        for (int c = 0; c < channels; ++c)
            std::copy_n(io[c], frames, dry[c]);
        for (int i = 0; i < nIn && i < channels; ++i)
            inputs[i] = dry[i];
        for (int i = 0; i < nOut; ++i)
            outputs[i] = i < channels ? io[i] : spareOut;
        const bool replace = (effect->flags & kFlagCanReplace) && effect->processReplace;
        if (!replace)
            for (int c = 0; c < channels; ++c)
                std::fill_n(io[c], frames, 0.0f);
        (replace ? effect->processReplace : effect->processAdd)(effect, inputs, outputs, frames);
        // A plug-in with fewer outputs than the strip has channels passes the rest through.
        for (int c = nOut; c < channels; ++c)
            std::copy_n(dry[c], frames, io[c]);
    }
}

int Strip::insertLatency() const
{
    int latency = 0;
    for (const SM_EffectRecord* effect : inserts)
        if (processes(effect))
            latency += std::max(0, effect->initialDelay);
    return latency;
}

void Strip::runDelay(int frames)
{
    if (delay <= 0 || !delayLine)
        return;
    // A ring of kMaxCompensation + kMaxBlock samples: write the block, read it `delay` samples back.
    constexpr int size = kMaxCompensation + kMaxBlock;
    float* x = buffer.get();
    for (int i = 0; i < frames; ++i) {
        delayLine[delayWrite] = x[i];
        int read = delayWrite - delay;
        if (read < 0)
            read += size;
        x[i] = delayLine[read];
        if (++delayWrite == size)
            delayWrite = 0;
    }
}

void Strip::runEq(int offset, int count)
{
    if (eqBypass)
        return;
    EqBand* on[kBands];
    int n = 0;
    for (auto& band : bands)
        if (band.isOn())
            on[n++] = &band;
    processCascade(on, n, buffer.get() + offset, count);
}

void Strip::meter(const float* samples, int count, float scale)
{
    // Four lanes at a time: a plain loop's running maximum does not vectorise.
    typedef float Lanes __attribute__((vector_size(16)));
    Lanes peak4 = {0, 0, 0, 0};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Lanes x;
        std::memcpy(&x, samples + i, sizeof x);
        x = x < 0 ? -x : x;
        peak4 = x > peak4 ? x : peak4;
    }
    float m = std::max(std::max(peak4[0], peak4[1]), std::max(peak4[2], peak4[3]));
    for (; i < count; ++i)
        m = std::max(m, std::fabs(samples[i]));
    m *= std::fabs(scale);
    if (m > peak.load(std::memory_order_relaxed))
        peak.store(m, std::memory_order_relaxed);
}

} // namespace vurovo
