// ZRTInput and ZRTOutput: the deck's ports, one of each per engine channel, through which the
// engine channels appear in the studio's port tree.
#pragma once

#include <cstdint>

#include "devices/pport.h"

// Owned by the deck (made and removed as its engine channel count changes). Main thread.
class ZRTInput : public PInput {
    OX_CLASS(ZRTInput, PInput)
public:
    ZRTInput() : ZRTInput(nullptr, nullptr, 0) {}
    ZRTInput(CmObject* deck, const char* name, int32_t engineChannel) : PInput(deck, name), engineChannel_(engineChannel) {}
    ZRTInput(const ZRTInput& other) = default;

    bool supportsType(const char* typeName) const override;
    // The engine forgets what it read ahead for the channel.
    void invalidate(int32_t argument) override;
    int32_t getEngineChannel() const { return engineChannel_; }

private:
    int32_t engineChannel_;
};

// Owned by the deck. Messages go on to the output of the channel in the deck's slot.
class ZRTOutput : public POutput {
    OX_CLASS(ZRTOutput, POutput)
public:
    ZRTOutput() : ZRTOutput(nullptr, nullptr, 0) {}
    ZRTOutput(CmObject* deck, const char* name, int32_t engineChannel) : POutput(deck, name), engineChannel_(engineChannel) {}
    ZRTOutput(const ZRTOutput& other) = default;

    bool supportsType(const char* typeName) const override;
    void forwardMessage(FMessage& message) override;
    int32_t getEngineChannel() const { return engineChannel_; }

private:
    int32_t engineChannel_;
};
