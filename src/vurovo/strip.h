// A channel strip of the mixer: gains, equaliser, sends, inserts and routing of one engine channel or
// submixer channel.
#pragma once

#include "vurovo/eqband.h"
#include "vurovo/vurovo.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vurovo {

constexpr int kMaxBlock = 4096;
constexpr int kBands = 4;
constexpr int kSends = 4;
constexpr int kInsertSlots = 8;
constexpr int kMaxCompensation = 16384; // the longest insert latency that is compensated

// Bus identifiers: output positions from 0, then submixer inputs and external busses.
constexpr int kSubmixerBusBase = 0x1000;
constexpr int kExternalBusBase = 0x2000;
constexpr int kMaxExternalBusses = 256;

// Whether an insert slot holds an effect that processes.
inline bool processes(const SM_EffectRecord* effect)
{
    return effect && (effect->processReplace || effect->processAdd);
}

struct Send {
    float level = 0;
    bool on = false;
    bool pre = false;
    int target = -1; // -1 - n: send effect n; otherwise a bus identifier
};

// Owned by the engine in a fixed array; its fields change only on the engine thread (parameter
// changes) or under the engine's configuration lock (routing), so processing reads them unlocked.
struct Strip {
    float gainLeft = 1, gainRight = 1;
    EqBand bands[kBands];
    bool eqBypass = false;
    Send sends[kSends];
    bool sendsBypass = false;
    SM_EffectRecord* inserts[kInsertSlots] = {};
    int bus = 0;            // output bus identifier (even)
    int input = -1;         // input position, -1 none
    bool stereo = false;    // an even strip paired with the next
    bool monitor = false;
    bool inputMeter = false;
    std::atomic<float> peak{0};
    std::unique_ptr<float[]> buffer; // one block: the source, then the processed signal
    // Latency compensation: a delay line (allocated when compensation is first switched on) and
    // the delay this strip needs to line up with the slowest insert chain.
    std::unique_ptr<float[]> delayLine;
    int delayWrite = 0;
    int delay = 0;

    // Back to the state of a new channel (buffer kept).
    void reset(double sampleRate);
    // Sets one parameter (numbers 1 to 12 and 20); false for a number a strip does not have.
    bool setParam(int number, intptr_t value, intptr_t value2, int index);
    void setSampleRate(double rate);
    // Takes over another strip's settings and state, swapping buffers (submixers moving in the list).
    void takeFrom(Strip& other);
    // Runs the inserts over the block; `partner` is the second channel of a stereo pair or null;
    // `scratch` holds 4 x kMaxBlock floats.
    void runInserts(Strip* partner, int frames, float* scratch);
    // Whether the equaliser filters at all (not bypassed, a band on).
    bool hasEq() const
    {
        if (eqBypass)
            return false;
        for (const auto& band : bands)
            if (band.isOn())
                return true;
        return false;
    }
    // Whether the equaliser would leave a silent block silent: off, or every band's history at rest.
    bool eqSettled() const
    {
        if (eqBypass)
            return true;
        for (const auto& band : bands)
            if (band.isOn() && !band.settled())
                return false;
        return true;
    }
    // Whether runInserts or runDelay would change the block.
    bool hasInsertsOrDelay() const
    {
        if (delay > 0 && delayLine)
            return true;
        for (const SM_EffectRecord* effect : inserts)
            if (processes(effect))
                return true;
        return false;
    }
    // The latency of the strip's inserts in samples (what their effects report).
    int insertLatency() const;
    // Delays the block by `delay` samples through the delay line.
    void runDelay(int frames);
    // Equaliser over frames [offset, offset + count) of the buffer.
    void runEq(int offset, int count);
    // Raises the meter to the larger of its value and the peak of `samples` times `scale`.
    void meter(const float* samples, int count, float scale);
};

} // namespace vurovo
