// The track mixer device: the merged channel list, the mirrored switches and selection, the
// attribute sets and the saved state.
#include "trackmixer/ptrackmixerdevice.h"

#include <algorithm>
#include <cstring>

#include "automation/pautomationmode.h"
#include "devices/pdevicechannelvalue.h"
#include "devices/pmidimixerdevice.h"
#include "devices/pmixerchannel.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "frame/values/ustringvalue.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "zrtmixer/zrtmixerdevice.h"

OX_REGISTER_CLASS(PTrackMixerDevice, 0)

namespace {

PTrackMixerDevice* gInstance = nullptr; // not counted: the studio holds it

// The attached devices' values the track mixer follows.
constexpr int32_t kFollowedTags[] = {PMixerDevice::kSelectedTag, PMixerDevice::kReadAllTag,
                                     PMixerDevice::kWriteAllTag};

} // namespace

PTrackMixerDevice::PTrackMixerDevice() : PMixerDevice(kPanelName)
{
    if (!gInstance)
        gInstance = this;
    // The files of the view sets lie in a folder named the same in every language.
    viewSets_ = FPresetPool::get().lookupList(kViewSetListName, true, nullptr);
}

PTrackMixerDevice::PTrackMixerDevice(const PTrackMixerDevice& other)
    : PMixerDevice(other), viewSets_(other.viewSets_)
{
    if (viewSets_)
        viewSets_->retainList();
}

PTrackMixerDevice::~PTrackMixerDevice()
{
    if (gInstance == this)
        gInstance = nullptr;
    releaseAttributeSets();
    for (PMixerDevice* device : std::vector<PMixerDevice*>(devices_))
        (void)detachDevice(device);
    if (viewSets_)
        viewSets_->releaseList();
    FDependencies::cancelDeferred(this);
    for (UValue* value : {&allInsertsBypass_, &allSendsBypass_, &allEQBypass_})
        value->setTarget(nullptr, 0);
}

PTrackMixerDevice* PTrackMixerDevice::getInstance() { return gInstance; }

PTrackMixerAttributesSet* PTrackMixerDevice::getAttributesSet(int32_t index) const
{
    return index >= 0 && index < 2 ? sets_[index] : nullptr;
}

PMixerDevice* PTrackMixerDevice::getAttachedDevice(int32_t index) const
{
    return index >= 0 && index < int32_t(devices_.size()) ? devices_[size_t(index)] : nullptr;
}

// ---- Attached devices ----

std::vector<UValue*> PTrackMixerDevice::mirroredValues(PMixerDevice* device)
{
    std::vector<UValue*> values;
    for (int32_t tag : kFollowedTags)
        if (auto* value = fCast<UValue>(device->getParameter(tag)))
            values.push_back(value);
    return values;
}

bool PTrackMixerDevice::attachDevice(PMixerDevice* device)
{
    if (!device || device == this || isAttached(device))
        return false;
    devices_.push_back(device);
    device->addDependent(this);
    for (UValue* value : mirroredValues(device))
        value->addDependent(this);
    return true;
}

bool PTrackMixerDevice::detachDevice(PMixerDevice* device)
{
    auto it = std::find(devices_.begin(), devices_.end(), device);
    if (it == devices_.end())
        return false;
    devices_.erase(it);
    for (UValue* value : mirroredValues(device))
        value->removeDependent(this);
    device->removeDependent(this);
    return true;
}

bool PTrackMixerDevice::isAttached(const CmObject* object) const
{
    return std::any_of(devices_.begin(), devices_.end(),
                       [object](const PMixerDevice* device) { return static_cast<const CmObject*>(device) == object; });
}

// ---- The merged list ----

void PTrackMixerDevice::rebuildChannels()
{
    channels_.clear();
    for (PMixerDevice* device : devices_)
        for (int32_t i = 0; i < device->getChannelCount(); ++i)
            if (auto* channel = fCast<PMixerChannel>(device->getChannel(i)))
                (void)insertChannelOrdered(channel);
    deferChanged(1);
}

bool PTrackMixerDevice::insertChannelOrdered(PMixerChannel* channel)
{
    if (!channel)
        return true;
    const auto id = uint32_t(channel->getChannelId());
    // Before the first greater ID: equal IDs keep the order they came in.
    auto place = std::upper_bound(channels_.begin(), channels_.end(), id, [](uint32_t wanted, const PMixerChannel* listed) {
        return wanted < uint32_t(listed->getChannelId());
    });
    channels_.insert(place, channel);
    deferChanged(1);
    return true;
}

PChannel* PTrackMixerDevice::getChannel(int32_t index)
{
    return index >= 0 && index < int32_t(channels_.size()) ? channels_[size_t(index)] : nullptr;
}

int32_t PTrackMixerDevice::getChannelIndex(PChannel* channel)
{
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i] == channel)
            return int32_t(i);
    return -1;
}

// ---- Values ----

CmObject* PTrackMixerDevice::getParameter(int32_t tag)
{
    // The track mixer has no automation switches of its own: its channels' devices have them.
    if (tag == kWriteEnableTag || tag == kReadEnableTag)
        return nullptr;
    return PMixerDevice::getParameter(tag);
}

UValue* PTrackMixerDevice::getValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "AllInsertsBypass") == 0)
        return &allInsertsBypass_;
    if (std::strcmp(name, "AllSendsBypass") == 0)
        return &allSendsBypass_;
    if (std::strcmp(name, "AllEQBypass") == 0)
        return &allEQBypass_;
    if (std::strcmp(name, "automationMode") == 0)
        return getAutomationModeValue();
    if (UValue* own = PMixerDevice::getValue(name))
        return own;
    for (PMixerDevice* device : devices_)
        if (USkinDelegate* delegate = device->getSkinDelegate())
            if (UValue* found = delegate->getValue(name))
                return found;
    return nullptr;
}

void PTrackMixerDevice::setWindow(PMixerWindowLink* window)
{
    PMixerDevice::setWindow(window);
    for (PMixerDevice* device : devices_)
        device->setWindow(window);
}

void PTrackMixerDevice::selectChannel(PMixerChannel* channel)
{
    if (!channel)
        return;
    if (auto* device = fCast<PMixerDevice>(channel->getDevice()); device && device != this) {
        device->selectChannel(channel);
        if (auto* paste = fCast<UValue>(PMixerDevice::getParameter(kPasteTag)))
            paste->setValue(device->getParameterValue(kPasteTag));
    }
    PMixerDevice::selectChannel(channel);
}

// The own switch becomes the OR of the attached devices' switches.
void PTrackMixerDevice::mirrorSwitch(UValue* value)
{
    const int32_t tag = value->getTag();
    auto* own = fCast<UValue>(getParameter(tag));
    if (own && own != value) {
        bool any = false;
        for (PMixerDevice* device : devices_)
            any = any || device->getParameterValue(tag) != 0;
        own->setValue(0);
        own->setValue(any ? 1 : 0);
        return;
    }
    if (value->getTarget() == this) {
        for (PMixerDevice* device : devices_)
            device->setParameterValue(tag, value->getValue());
        return;
    }
    PMixerDevice::update(value, 1);
}

void PTrackMixerDevice::followSelection(UValue* value)
{
    if (value == getSelectedChannelValue()) {
        PMixerDevice::update(value, 1);
        return;
    }
    auto* source = fCast<PMixerDevice>(value->getTarget());
    PMixerChannel* channel = source ? source->getMixerChannel(value->getValue()) : nullptr;
    if (!channel || channel->getParameterValue(kSelectedTag) == 0)
        return;
    getSelectedChannelValue()->setValue(getChannelIndex(channel));
    if (auto* paste = fCast<UValue>(PMixerDevice::getParameter(kPasteTag)))
        paste->setValue(source->getParameterValue(kPasteTag));
}

PMixerDevice* PTrackMixerDevice::deviceOfSelected()
{
    auto* channel = fCast<PMixerChannel>(getChannel(getSelectedChannelValue()->getValue()));
    return channel ? fCast<PMixerDevice>(channel->getDevice()) : nullptr;
}

// Copy, init and paste act on the device of the selected channel.
void PTrackMixerDevice::forwardToSelectedDevice(UValue* value)
{
    const int32_t tag = value->getTag();
    PMixerDevice* device = deviceOfSelected();
    auto* paste = fCast<UValue>(PMixerDevice::getParameter(kPasteTag));
    if (tag == kPasteTag) {
        if (device) {
            device->setParameterValue(kPasteTag, value->getValue());
            value->setValue(device->getParameterValue(kPasteTag));
        }
    } else if (value->getValue() != 0 && device) {
        device->setParameterValue(tag, value->getValue());
        if (paste)
            paste->setValue(device->getParameterValue(kPasteTag));
    }
    PMixerDevice::update(value, 1);
}

void PTrackMixerDevice::update(CmObject* sender, int32_t code)
{
    if (sender && isAttached(sender)) {
        if (code == 1)
            rebuildChannels();
        else if (code == 2)
            (void)detachDevice(static_cast<PMixerDevice*>(sender));
        PMixerDevice::update(sender, code);
        return;
    }
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1) {
        PMixerDevice::update(sender, code);
        return;
    }
    const bool ours = value->getTarget() == this;
    switch (value->getTag()) {
    case kSelectedTag:
        followSelection(value);
        return;
    case kReadAllTag:
    case kWriteAllTag:
    case kWriteEnableTag:
    case kReadEnableTag:
        mirrorSwitch(value);
        return;
    case kCopyTag:
    case kInitTag:
    case kPasteTag:
        if (ours)
            forwardToSelectedDevice(value);
        return;
    case kMeterFastTag:
    case kMeterHoldTag:
        if (!ours)
            return;
        for (PMixerDevice* device : devices_)
            device->setParameterValue(value->getTag(), value->getValue());
        PMixerDevice::update(value, 1);
        return;
    default:
        PMixerDevice::update(sender, code);
    }
}

// ---- Activation and saved state ----

bool PTrackMixerDevice::openPorts()
{
    if (ZRTMixerDevice* audio = ZRTMixerDevice::getInstance())
        (void)attachDevice(audio);
    if (PMidiMixerDevice* midi = PMidiMixerDevice::getInstance())
        (void)attachDevice(midi);
    if (!sets_[0]) {
        sets_[0] = new PTrackMixerAttributesSet(this);
        sets_[1] = new PTrackMixerAttributesSet(this);
    }
    return PMixerDevice::openPorts();
}

void PTrackMixerDevice::releaseAttributeSets()
{
    for (PTrackMixerAttributesSet*& set : sets_) {
        if (set)
            set->release();
        set = nullptr;
    }
}

bool PTrackMixerDevice::closePorts()
{
    releaseAttributeSets();
    while (!devices_.empty() && detachDevice(devices_.front())) {
    }
    return PMixerDevice::closePorts();
}

bool PTrackMixerDevice::writeTo(FArchive& archive)
{
    if (sets_[0])
        return sets_[0]->writeTo(archive) && archive.error == 0;
    // Not active: an empty set keeps the record readable.
    PTrackMixerAttributesSet empty(this);
    return empty.writeTo(archive) && archive.error == 0;
}

bool PTrackMixerDevice::readFrom(FArchive& archive)
{
    // The view sets of the last project go. Stored view-set files are the user's and stay on disk:
    // removing a file list's presets would delete them.
    while (viewSets_ && !viewSets_->isFileList() && viewSets_->getPresetCount() > 0 && viewSets_->removePreset(0)) {
    }
    if (sets_[0])
        return sets_[0]->readFrom(archive) && archive.error == 0;
    // Not active: the record is read past and dropped, as there is no set to keep it.
    PTrackMixerAttributesSet discarded(nullptr);
    return discarded.readFrom(archive) && archive.error == 0;
}

CmObject* PTrackMixerDevice::storeViewSnapshot(CmObject* object)
{
    if (!object)
        return nullptr;
    auto* stream = new FMemoryStream;
    stream->swapBytes = 0;
    FObjectArchive archive(stream, true);
    (void)object->writeTo(archive);
    return stream;
}

bool PTrackMixerDevice::restoreViewSnapshot(CmObject* object, CmObject* snapshot)
{
    auto* stream = fCast<FMemoryStream>(snapshot);
    if (!object || !stream)
        return false;
    stream->swapBytes = 0;
    stream->rewind();
    FObjectArchive archive(stream, false);
    (void)object->readFrom(archive);
    object->deferChanged(1);
    return true;
}
