// Mixer channels of the audio engine: registration and the channel's ports.
#include "zrtmixer/zrtchannel.h"

#include "frame/base/fclass.h"
#include "zrtmixer/zrtchannelports.h"

OX_REGISTER_CLASS(ZRTChannel, 0)

ZRTChannel::ZRTChannel(const char* name, uint32_t flags)
    : PMixerChannel(name, nullptr, 0), flags_(flags), kind_(kindFor(flags, false)),
      input_(FRef<PPort>::adopt(new ZRTChannelInput(this))), output_(FRef<PPort>::adopt(new ZRTChannelOutput(this)))
{
    if (name)
        setName(name);
}

ZRTChannel::ZRTChannel(const ZRTChannel& other)
    : PMixerChannel(other), flags_(other.flags_), kind_(other.kind_), group_(other.group_), recordEnabled_(other.recordEnabled_),
      input_(FRef<PPort>::adopt(new ZRTChannelInput(this))), output_(FRef<PPort>::adopt(new ZRTChannelOutput(this)))
{
}

// The ports name the channel as their owner: their peers must not reach them once it is gone.
ZRTChannel::~ZRTChannel()
{
    (void)input_->disconnectAll();
    (void)output_->disconnectAll();
}
