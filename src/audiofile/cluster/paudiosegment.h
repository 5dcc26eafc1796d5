// PAudioSegment: the event that tells the audio engine deck to play a range of a stream.
#pragma once

#include "devices/pevent.h"

class AudioStream;

// Owned as PEvent is (reference counted, any thread); holds a reference to its stream.
class PAudioSegment : public PEvent {
    OX_CLASS(PAudioSegment, PEvent)
public:
    PAudioSegment() : PAudioSegment(nullptr) {}
    explicit PAudioSegment(AudioStream* stream);
    PAudioSegment(const PAudioSegment& other) = default;

    AudioStream* getStream() const;
    float getGain() const { return gain_; }
    void setGain(float gain) { gain_ = gain; }

private:
    float gain_ = 1.0f;
};
