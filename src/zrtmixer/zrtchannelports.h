// ZRTChannelInput and ZRTChannelOutput: the two ports of every mixer channel. An audio track's
// output connects to the channel's input; both take audio segments and nothing else.
#pragma once

#include <atomic>
#include <cstdint>

#include "devices/pport.h"

// Owned by their channel (made by its constructor, released with it). The fed-up-to position is
// written by the deck's feeder on the engine's disk thread and by the transport's locate, both under
// the deck's lock; it is atomic so that the main thread may read it without that lock.
class ZRTChannelInput : public PInput {
    OX_CLASS(ZRTChannelInput, PInput)
public:
    ZRTChannelInput() : ZRTChannelInput(nullptr) {}
    explicit ZRTChannelInput(CmObject* channel) : PInput(channel, "Input") {}
    ZRTChannelInput(const ZRTChannelInput& other) : PInput(other), fedUpTo_(other.getFedUpTo()) {}

    bool supportsType(const char* typeName) const override;
    // The deck's input of the channel's engine channel forgets what it read ahead; then this
    // input's segments are fed again from wherever the engine asks next.
    void invalidate(int32_t argument) override;

    // The engine position up to which the channel's segments were handed to the engine; -1 none.
    int32_t getFedUpTo() const { return fedUpTo_.load(std::memory_order_acquire); }
    void setFedUpTo(int32_t position) { fedUpTo_.store(position, std::memory_order_release); }

private:
    std::atomic<int32_t> fedUpTo_{-1};
};

// Owned by its channel. No state of its own.
class ZRTChannelOutput : public POutput {
    OX_CLASS(ZRTChannelOutput, POutput)
public:
    ZRTChannelOutput() : ZRTChannelOutput(nullptr) {}
    explicit ZRTChannelOutput(CmObject* channel) : POutput(channel, "Output") {}
    ZRTChannelOutput(const ZRTChannelOutput& other) = default;

    bool supportsType(const char* typeName) const override;
};

// The one type of data the engine's ports carry.
bool isAudioSegmentType(const char* typeName);
