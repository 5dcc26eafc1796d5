// AOperator, an audio operator that may host a plug-in: its effect node once the plug-in is open,
// its current program, the channel-copy mark and its stored plug-in state.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class ANEffect;
class FStream;

// Reference counted; held by the panner registry and the channels that use it. Main thread.
class AOperator : public FShared {
    OX_CLASS(AOperator, FShared)
public:
    // A stored state block larger than this is refused.
    static constexpr int32_t kMaxStateSize = 100000;

    AOperator() = default;
    AOperator(const AOperator& other) = default;
    ~AOperator() override;

    ANEffect* getEffectNode() const { return effectNode_.get(); }
    // Retains the node (null: the plug-in is closed).
    void setEffectNode(ANEffect* node);
    // The open plug-in's instance record, or null.
    void* getEffect() const;
    int16_t getProgram() const { return program_; }
    void setProgram(int16_t program) { program_ = program; }
    bool isChannelCopy() const { return channelCopy_; }
    void setChannelCopy(bool copy) { channelCopy_ = copy; }

    // Program, 0, switch and state size (16, 16, 16 and 32 bits); nothing without an open plug-in.
    // The plug-in's own state block follows once a plug-in manager exists to write it.
    virtual bool writeState(FStream& stream);
    // Reads what writeState wrote; false for a state size above kMaxStateSize or a short stream.
    virtual bool readState(FStream& stream);

private:
    FRef<ANEffect> effectNode_;
    int16_t program_ = 0;
    bool channelCopy_ = false;
};
