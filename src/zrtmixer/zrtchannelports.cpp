// The ports of a mixer channel.
#include "zrtmixer/zrtchannelports.h"

#include <cstring>

#include "devices/pstudio.h"
#include "frame/base/fclass.h"
#include "zrtmixer/zrtchannel.h"

OX_REGISTER_CLASS(ZRTChannelInput, 0)
OX_REGISTER_CLASS(ZRTChannelOutput, 0)

bool isAudioSegmentType(const char* typeName) { return typeName && std::strcmp(typeName, "PAudioSegment") == 0; }

bool ZRTChannelInput::supportsType(const char* typeName) const { return isAudioSegmentType(typeName); }

void ZRTChannelInput::invalidate(int32_t argument)
{
    CmObject* owner = getOwner();
    if (owner && owner->isKindOf<ZRTChannel>()) {
        const int32_t engineChannel = static_cast<ZRTChannel*>(owner)->getEngineChannel();
        PDevice* deck = PStudio::getInstance().findDeviceOfClass("ZRTDeck");
        PPort* port = deck && engineChannel >= 0 ? deck->getInput(engineChannel) : nullptr;
        if (port && port->isKindOf<PInput>())
            static_cast<PInput*>(port)->invalidate(argument);
    }
    setFedUpTo(-1);
}

bool ZRTChannelOutput::supportsType(const char* typeName) const { return isAudioSegmentType(typeName); }
