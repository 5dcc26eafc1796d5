// AOperator: the effect node, program and stored plug-in state of an audio operator.
#include "aoperator/aoperator.h"

#include "frame/base/fclass.h"
#include "frame/storage/fstream.h"
#include "zrtinterfaces/aneffect.h"

OX_REGISTER_CLASS(AOperator, 0)

AOperator::~AOperator() = default;

void AOperator::setEffectNode(ANEffect* node) { effectNode_ = FRef<ANEffect>::retain(node); }

void* AOperator::getEffect() const { return effectNode_ ? effectNode_->getEffect() : nullptr; }

bool AOperator::writeState(FStream& stream)
{
    if (!getEffect())
        return true;
    // No plug-in manager writes a state block of its own here, so its size is 0.
    return stream.writeInt16(program_) && stream.writeInt16(0) &&
           stream.writeInt16(int16_t(effectNode_->isSwitchedOn() ? 1 : 0)) && stream.writeInt32(0);
}

bool AOperator::readState(FStream& stream)
{
    if (!getEffect())
        return true;
    int16_t program = 0, reserved = 0, switchedOn = 0;
    int32_t size = 0;
    if (!stream.readInt16(&program) || !stream.readInt16(&reserved) || !stream.readInt16(&switchedOn) ||
        !stream.readInt32(&size))
        return false; // a short stream is no state
    if (size > kMaxStateSize || size < 0)
        return false;
    // A state block of a plug-in manager is passed over: none reads it here.
    if (size > 0 && stream.seek(size, FSeekMode::kCurrent) < 0)
        return false;
    effectNode_->setSwitchedOn(switchedOn != 0);
    program_ = program;
    return true;
}
