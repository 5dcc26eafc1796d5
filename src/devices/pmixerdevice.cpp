// Mixer devices: the switches, the selection and the order of channels by their numbers.
#include "devices/pmixerdevice.h"

#include <cstring>

#include "devices/pdevicechannelvalue.h"
#include "devices/pinputmodifiers.h"
#include "devices/pmixerchannel.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PMixerDevice, 0)

namespace {

struct SwitchName {
    const char* name;
    int32_t tag;
};

// The skin's names in the order they are looked at; the studio's displays and the window's
// switch are answered apart.
constexpr SwitchName kSwitchNames[] = {
    {"readAll", PMixerDevice::kReadAllTag}, {"writeAll", PMixerDevice::kWriteAllTag},
    {"selected", PMixerDevice::kSelectedTag}, {"copy", PMixerDevice::kCopyTag},
    {"paste", PMixerDevice::kPasteTag}, {"init", PMixerDevice::kInitTag},
    {"meterFast", PMixerDevice::kMeterFastTag}, {"meterHold", PMixerDevice::kMeterHoldTag},
};

} // namespace

PMixerDevice::PMixerDevice(const char* name)
    : PDevice(name), selectedChannel_(new PDeviceChannelValue(0, 1, this))
{
}

PMixerDevice::PMixerDevice(const PMixerDevice& other)
    : PDevice(other), selectedChannel_(new PDeviceChannelValue(0, 1, this)), writeAll_(other.writeAll_),
      readAll_(other.readAll_), copy_(other.copy_), paste_(other.paste_), init_(other.init_),
      meterFast_(other.meterFast_), meterHold_(other.meterHold_)
{
    // The switches copied their binding to the other device: they answer to this one.
    for (int32_t tag : {kWriteAllTag, kReadAllTag, kCopyTag, kPasteTag, kInitTag, kMeterFastTag, kMeterHoldTag})
        switchOf(tag)->setTarget(nullptr, 0);
}

PMixerDevice::~PMixerDevice()
{
    selectedChannel_->setTarget(nullptr, 0);
    selectedChannel_->release();
    for (int32_t tag : {kWriteAllTag, kReadAllTag, kCopyTag, kPasteTag, kInitTag, kMeterFastTag, kMeterHoldTag})
        switchOf(tag)->setTarget(nullptr, 0);
}

UValue* PMixerDevice::switchOf(int32_t tag)
{
    switch (tag) {
    case kSelectedTag: return selectedChannel_;
    case kReadAllTag: return &readAll_;
    case kWriteAllTag: return &writeAll_;
    case kCopyTag: return &copy_;
    case kPasteTag: return &paste_;
    case kInitTag:
    case kInitAliasTag: return &init_;
    case kMeterFastTag: return &meterFast_;
    case kMeterHoldTag: return &meterHold_;
    default: return nullptr;
    }
}

CmObject* PMixerDevice::getParameter(int32_t tag)
{
    if (tag == kSoloDisplayTag)
        return PStudio::getInstance().updateSoloValue();
    if (tag == kMuteDisplayTag)
        return PStudio::getInstance().updateMuteValue();
    if (UValue* value = switchOf(tag)) {
        value->setTarget(this, tag);
        return value;
    }
    if (UValue* value = getAutomationSwitch(tag))
        return value;
    return PDevice::getParameter(tag);
}

UValue* PMixerDevice::getValue(const char* name)
{
    if (!name)
        return nullptr;
    for (const SwitchName& entry : kSwitchNames)
        if (std::strcmp(name, entry.name) == 0)
            return fCast<UValue>(getParameter(entry.tag));
    if (std::strcmp(name, "soloDisplay") == 0)
        return PStudio::getInstance().updateSoloValue();
    if (std::strcmp(name, "muteDisplay") == 0)
        return PStudio::getInstance().updateMuteValue();
    if (std::strcmp(name, "viewMaster") == 0 && window_)
        return window_->getViewMasterValue();
    return PDevice::getValue(name);
}

void PMixerDevice::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value)
        return;
    const int32_t v = value->getValue();
    switch (value->getTag()) {
    case kSelectedTag:
        selectChannel(getMixerChannel(v));
        return;
    case kReadAllTag:
    case kWriteAllTag: {
        // Every channel's switch and the device's own, each as a user change.
        const int32_t switchTag = value->getTag() == kReadAllTag ? kReadEnableTag : kWriteEnableTag;
        for (int32_t i = 0; i < getChannelCount(); ++i)
            if (PChannel* channel = getChannel(i))
                channel->setParameterValue(switchTag, v != 0 ? 1 : 0);
        setParameterValue(switchTag, v != 0 ? 1 : 0);
        return;
    }
    default:
        PDevice::update(sender, code);
    }
}

// ---- Channels ----

void PMixerDevice::deferChannelsChanged() { deferChanged(1); }

bool PMixerDevice::addChannel(PChannel* channel)
{
    if (!PDevice::addChannel(channel))
        return false;
    deferChannelsChanged();
    return true;
}

bool PMixerDevice::insertChannel(PChannel* channel, int32_t index)
{
    if (!PDevice::insertChannel(channel, index))
        return false;
    deferChannelsChanged();
    return true;
}

bool PMixerDevice::removeChannel(PChannel* channel)
{
    if (!PDevice::removeChannel(channel))
        return false;
    deferChannelsChanged();
    return true;
}

bool PMixerDevice::removeChannelAt(int32_t index)
{
    if (!PDevice::removeChannelAt(index))
        return false;
    deferChannelsChanged();
    return true;
}

PMixerChannel* PMixerDevice::getMixerChannel(int32_t index) { return fCast<PMixerChannel>(getChannel(index)); }

void PMixerDevice::insertChannelSorted(PMixerChannel* channel)
{
    if (!channel)
        return;
    const auto id = uint32_t(channel->getChannelId());
    for (int32_t i = 0; i < getChannelCount(); ++i) {
        PChannel* present = getChannel(i);
        if (present && uint32_t(present->getChannelId()) >= id) {
            (void)insertChannel(channel, i);
            return;
        }
    }
    (void)addChannel(channel);
}

bool PMixerDevice::sortChannels()
{
    bool moved = false;
    PChannel* previous = nullptr;
    for (int32_t i = 0; i < getChannelCount(); ++i) {
        PChannel* channel = getChannel(i);
        auto* mixerChannel = fCast<PMixerChannel>(channel);
        if (previous && mixerChannel && uint32_t(previous->getChannelId()) > uint32_t(channel->getChannelId())) {
            // Taken out and put back in its place: the reference held here passes to the node.
            channel->retain();
            (void)removeChannelAt(i);
            insertChannelSorted(mixerChannel);
            moved = true;
            i = 0;
            channel = getChannel(0);
        }
        previous = channel;
    }
    unsorted_ = false;
    changed(1);
    return moved;
}

void PMixerDevice::selectChannel(PMixerChannel* channel)
{
    if (!channel)
        return;
    const bool shift = (pinput::getEventModifiers() & pinput::kShift) != 0;
    selectedChannel_->setValue(getChannelIndex(channel));
    for (int32_t i = 0; i < getChannelCount(); ++i) {
        PMixerChannel* each = getMixerChannel(i);
        if (!each)
            continue;
        UValue* selected = each->getSelectedValue();
        const bool wanted = shift ? (each == channel || selected->getValue() != 0) : each == channel;
        if ((selected->getValue() != 0) != wanted) {
            selected->setValue(wanted ? 1 : 0);
            each->changed(1);
        }
    }
}

PMixerChannel* PMixerDevice::getSelectedChannel(int32_t n)
{
    for (int32_t i = 0; i < getChannelCount(); ++i) {
        PMixerChannel* channel = getMixerChannel(i);
        if (channel && channel->getParameterValue(kSelectedTag) != 0 && n-- == 0)
            return channel;
    }
    return nullptr;
}
