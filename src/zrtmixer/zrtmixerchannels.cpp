// The mixer device's channel list: channels are refused before they would need more engine slots
// than the engine has for audio or group channels.
#include "zrtmixer/zrtmixerdevice.h"

#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtslotlayout.h"

namespace {

// The slots the device's channels of one kind take, with one channel's stereo setting replaced
// (changed) and one more channel (added) counted at the end.
struct SlotNeed {
    int32_t audio = 0;
    int32_t group = 0;
};

SlotNeed countSlots(ZRTMixerDevice& device, const ZRTChannel* changed, bool changedStereo, const ZRTChannel* added)
{
    SlotNeed need;
    auto count = [&](const ZRTChannel& channel, bool stereo) {
        int32_t& cursor = channel.isGroup() ? need.group : need.audio;
        (void)zrtslots::place(cursor, stereo);
    };
    for (int32_t i = 0; ZRTChannel* channel = device.getMixerChannel(i); ++i)
        count(*channel, channel == changed ? changedStereo : channel->isStereo());
    if (added)
        count(*added, added->isStereo());
    return need;
}

bool fits(const SlotNeed& need)
{
    return need.audio <= zrtslots::kAudioSlots && need.group <= zrtslots::kSlotCount - zrtslots::kFirstGroupSlot;
}

} // namespace

ZRTChannel* ZRTMixerDevice::addMixerChannel(int32_t id, bool group, bool stereo)
{
    FRef<ZRTChannel> channel = FRef<ZRTChannel>::adopt(new ZRTChannel(nullptr, stereo ? ZRTChannel::kStereo : ZRTChannel::kMono));
    channel->setGroup(group);
    channel->setChannelId(id);
    if (!fits(countSlots(*this, nullptr, false, channel.get())))
        return nullptr;
    channel->retain(); // the device's
    if (!addChannel(channel.get())) {
        channel->release();
        return nullptr;
    }
    return channel.get();
}

bool ZRTMixerDevice::canBeStereo(const ZRTChannel* channel, bool stereo)
{
    return fits(countSlots(*this, channel, stereo, nullptr));
}

ZRTChannel* ZRTMixerDevice::getMixerChannel(int32_t index)
{
    for (int32_t i = 0, found = 0; i < getChannelCount(); ++i) {
        PChannel* channel = getChannel(i);
        if (channel && channel->isKindOf<ZRTChannel>() && found++ == index)
            return static_cast<ZRTChannel*>(channel);
    }
    return nullptr;
}
