// The deck's engine channel slots: which mixer channel the engine plays on which engine channel, the
// deck's ports for them, and the channels the deck makes and removes for tracks.
#include "zrtmixer/deck/zrtdeck.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "aoperator/ahostbusses.h"
#include "frame/base/utranslator.h"
#include "zrtmixer/deck/zrtdeckservices.h"
#include "zrtmixer/deck/zrtports.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

UTranslatableString kChannelName("Channel %d");

constexpr int32_t kAudioChannelKind = 1;
constexpr int32_t kHostBusRowKind = 2;
constexpr int32_t kHostBusRowState = 0x7fff;

struct Layout {
    int32_t audioEnd = 0;                       // the audio cursor after the last audio channel
    int32_t groupEnd = zrtslots::kFirstGroupSlot; // the group cursor after the last group channel
};

// Places the mixer's channels in mixer order, audio channels from slot 0 and group channels from
// 96, and calls place(channel, slot) for each that fits; a channel whose slots would pass its range
// gets none (slot -1), so no audio channel reaches 96 and no group channel 352.
template <class Place>
Layout layOutChannels(Place&& place)
{
    Layout layout;
    ZRTMixerDevice* mixer = ZRTMixerDevice::getInstance();
    for (int32_t i = 0; ZRTChannel* channel = mixer ? mixer->getMixerChannel(i) : nullptr; ++i) {
        int32_t& cursor = channel->isGroup() ? layout.groupEnd : layout.audioEnd;
        const int32_t limit = channel->isGroup() ? zrtslots::kSlotCount : zrtslots::kAudioSlots;
        int32_t next = cursor;
        const int32_t slot = zrtslots::place(next, channel->isStereo());
        if (next > limit) {
            place(*channel, -1);
            continue;
        }
        cursor = next;
        place(*channel, slot);
    }
    return layout;
}

} // namespace

int32_t ZRTDeck::getEngineChannelCount() { return openRecord().channels; }

int32_t ZRTDeck::setEngineChannelCount(int32_t count)
{
    count = std::max(count, 2);
    const int32_t current = getEngineChannelCount();
    if (count == current)
        return count;
    // The highest-numbered ports go first.
    for (int32_t i = current - 1; i >= count; --i) {
        (void)removeInput(getInput(i));
        (void)removeOutput(getOutput(i));
    }
    for (int32_t i = current; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kChannelName.getText(), int(i + 1));
        (void)addInput(new ZRTInput(this, name, i), false);
        (void)addOutput(new ZRTOutput(this, name, i), false);
    }
    if (isEngineOpen())
        (void)SM_addChannels(count - SM_getNumChannels());
    openRecord().channels = int16_t(count);
    return count;
}

bool ZRTDeck::rebuildSlots(bool rebuild)
{
    (void)rebuild; // the channels hold no engine resources of their own yet
    const Layout counted = layOutChannels([](ZRTChannel&, int32_t) {});
    const int32_t engineChannels = zrtslots::roundUpToEven(counted.audioEnd) + zrtslots::kPreviewPair;
    if (isEngineOpen() && SM_getNumChannels() != engineChannels)
        (void)SM_addChannels(engineChannels - SM_getNumChannels());

    // -1: no audio channel starts at the slot; else whether it starts a pair there. The engine hears
    // it after the deck's lock is let go: its own lock is never taken inside the deck's.
    std::array<int8_t, zrtslots::kAudioSlots> stereo;
    stereo.fill(-1);
    {
        FScopedLock hold(lock_);
        clearSlots();
        const Layout placed = layOutChannels([this, &stereo](ZRTChannel& channel, int32_t slot) {
            channel.setEngineChannel(slot);
            if (slot < 0)
                return;
            slots_[size_t(slot)] = &channel;
            if (!channel.isGroup())
                stereo[size_t(slot)] = channel.isStereo() ? 1 : 0;
        });
        const int32_t preview = zrtslots::roundUpToEven(placed.audioEnd);
        previewChannel_.store(preview);
        playbackChannelCount_.store(preview + zrtslots::kPreviewPair);
        groupSlotCount_.store(placed.groupEnd - zrtslots::kFirstGroupSlot);
    }
    for (int32_t slot = 0; slot < zrtslots::kAudioSlots; ++slot)
        if (stereo[size_t(slot)] >= 0)
            (void)SM_setStereo(slot, stereo[size_t(slot)]);
    (void)setEngineChannelCount(getPlaybackChannelCount());
    syncHostBusRows();
    needsRebuild_.store(false);
    zrtdeck::relocateTransport(zrtdeck::isTransportRunning());
    return true;
}

void ZRTDeck::clearSlots() { slots_.fill(nullptr); }

void ZRTDeck::syncHostBusRows()
{
    AHostBusses& busses = AHostBusses::getInstance();
    while (busses.countRows() < getGroupSlotCount())
        busses.addRow(nullptr, kHostBusRowKind);
    while (busses.countRows() > getGroupSlotCount())
        (void)busses.removeLastRow();
    for (int32_t i = 0; i < busses.countRows(); ++i)
        busses.getRow(i)->state = kHostBusRowState;
    for (int32_t slot = zrtslots::kFirstGroupSlot; slot < zrtslots::kSlotCount; ++slot) {
        ZRTChannel* channel = slots_[size_t(slot)];
        if (!channel)
            continue;
        const int32_t inputKind = (channel->getFlags() & ZRTChannel::kReWire) ? 2
                                  : (channel->getFlags() & ZRTChannel::kInstrument) ? 1 : 0;
        for (int32_t row = slot - zrtslots::kFirstGroupSlot; row <= slot - zrtslots::kFirstGroupSlot + (channel->isStereo() ? 1 : 0); ++row) {
            AHostBusses::Row* entry = busses.getRow(row);
            if (!entry)
                continue;
            entry->stereo = channel->isStereo();
            entry->inputKind = inputKind;
            entry->name = channel->getName().getText();
        }
    }
}

ZRTChannel* ZRTDeck::getSlotChannel(int32_t i)
{
    if (i < 0 || i >= kSlotCount)
        return nullptr;
    FScopedLock hold(lock_);
    return slots_[size_t(i)];
}

int32_t ZRTDeck::countRecordInputs()
{
    int32_t inputs = 0;
    ZRTMixerDevice* mixer = ZRTMixerDevice::getInstance();
    for (int32_t i = 0; ZRTChannel* channel = mixer ? mixer->getMixerChannel(i) : nullptr; ++i)
        if (channel->isRecordEnabled())
            inputs += channel->isStereo() ? 2 : 1;
    return inputs;
}

bool ZRTDeck::needsRebuild() const { return needsRebuild_.load(std::memory_order_acquire); }

PChannel* ZRTDeck::createTrackChannel(int32_t channelId, int32_t)
{
    const int32_t kind = int32_t((uint32_t(channelId) >> 24) & 0xff);
    ZRTChannel* channel = createMixerChannel(kind, channelId);
    if (channel)
        channel->retain(); // the caller's
    return channel;
}

bool ZRTDeck::releaseTrackChannel(PChannel* channel)
{
    if (!channel || !channel->isKindOf<ZRTChannel>())
        return PAudioDevice::releaseTrackChannel(channel);
    const bool removed = deleteMixerChannel(static_cast<ZRTChannel*>(channel));
    channel->release();
    return removed;
}

ZRTChannel* ZRTDeck::createMixerChannel(int32_t kind, int32_t id)
{
    ZRTMixerDevice* mixer = ZRTMixerDevice::getInstance();
    const bool audio = kind == kAudioChannelKind;
    ZRTChannel* channel = mixer ? mixer->addMixerChannel(id, !audio, !audio) : nullptr;
    if (channel)
        markChannelsChanged();
    return channel;
}

bool ZRTDeck::deleteMixerChannel(ZRTChannel* channel)
{
    ZRTMixerDevice* mixer = ZRTMixerDevice::getInstance();
    if (!channel || !mixer)
        return false;
    {
        FScopedLock hold(lock_);
        const int32_t slot = channel->getEngineChannel();
        if (slot >= 0 && slot < kSlotCount && slots_[size_t(slot)] == channel)
            slots_[size_t(slot)] = nullptr;
        channel->setEngineChannel(-1);
    }
    (void)mixer->removeChannel(channel);
    markChannelsChanged();
    return true;
}
