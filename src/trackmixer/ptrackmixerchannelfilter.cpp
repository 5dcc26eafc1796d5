// The track mixer's channel filter.
#include "trackmixer/ptrackmixerchannelfilter.h"

#include "devices/pmidichannel.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "zrtmixer/zrtchannel.h"

int32_t PTrackMixerChannelFilter::kindOf(PChannel* channel)
{
    if (!channel)
        return 0;
    if (channel->isClass(ZRTChannel::kClassName)) {
        const int32_t kind = static_cast<ZRTChannel*>(channel)->getKind();
        if (kind & ZRTChannel::kDiskChannel)
            return kDisk;
        if (kind == ZRTChannel::kGroupChannel)
            return kGroup;
        if (kind & ZRTChannel::kInstrumentChannel)
            return kInstrument;
        if (kind & ZRTChannel::kLinkChannel)
            return kReWire;
        return 0;
    }
    return channel->isClass(PMidiChannel::kClassName) ? kMidi : 0;
}

bool PTrackMixerChannelFilter::accept(PChannel* channel)
{
    if (set_ && !(flags_ & kHideable) &&
        PTrackMixerAttributesSet::getInt(set_->findTable(channel, false), trackmixerkeys::kHide, 0) != 0)
        return false;
    return (kindOf(channel) & flags_) != 0;
}
