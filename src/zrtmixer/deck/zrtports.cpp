// The deck's engine channel ports.
#include "zrtmixer/deck/zrtports.h"

#include "frame/base/fclass.h"
#include "vurovo/vurovo.h"
#include "zrtmixer/deck/zrtdeck.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtchannelports.h"

OX_REGISTER_CLASS(ZRTInput, 0)
OX_REGISTER_CLASS(ZRTOutput, 0)

bool ZRTInput::supportsType(const char* typeName) const { return isAudioSegmentType(typeName); }

void ZRTInput::invalidate(int32_t) { (void)SM_invalidate(engineChannel_); }

bool ZRTOutput::supportsType(const char* typeName) const { return isAudioSegmentType(typeName); }

void ZRTOutput::forwardMessage(FMessage& message)
{
    ZRTDeck* deck = ZRTDeck::get();
    ZRTChannel* channel = deck ? deck->getSlotChannel(engineChannel_) : nullptr;
    if (PPort* output = channel ? channel->getOutput() : nullptr)
        output->forwardMessage(message);
}
