// Device track events: construction with their track, content node and automation node; the kind
// of device node; following the node's name; leaving the project when the node goes away.
#include "engine/mdevicetrackevent.h"

#include <vector>

#include "devices/pdevice.h"
#include "engine/commands/maccessor.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrack.h"
#include "engine/meventcontroller.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/values/uvalue.h"
#include "zrtinterfaces/aneffect.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

OX_REGISTER_CLASS(MDeviceTrackEvent, 0)

namespace {

// Hands the event the creation references of its node and track.
void giveParts(MTrackEvent& event, MTrack* track)
{
    auto* node = new MListNode;
    event.setNode(node);
    node->release();
    event.setTrack(track);
}

// The node's name value, when it has one.
UValue* nameValueOf(PDeviceNode* node)
{
    CmObject* value = node ? node->getParameter(MDeviceTrackEvent::kNameTag) : nullptr;
    return fCast<UValue>(value);
}

} // namespace

MDeviceTrackEvent::MDeviceTrackEvent() { markDefaults(); }

MDeviceTrackEvent::MDeviceTrackEvent(MRoot* root, const PPortAddress& address, int32_t kind) : kind_(kind)
{
    giveParts(*this, new MTrack(root, address));
    auto* automation = new MAutomationNode(root);
    setAutomationNode(automation);
    automation->release();
    markDefaults();
}

MDeviceTrackEvent::MDeviceTrackEvent(MTrack* automationTrack)
{
    giveParts(*this, new MTrack(*automationTrack, true));
    automationTrack->setAddress(PPortAddress());
    MAutomationNode* owner = automationTrack->isKindOf<MAutomationTrack>()
                                 ? static_cast<MAutomationTrack*>(automationTrack)->getNode()
                                 : nullptr;
    if (owner) {
        setAutomationNode(owner); // a reference of our own
    } else {
        auto* automation = new MAutomationNode;
        setAutomationNode(automation);
        automation->release();
    }
    markDefaults();
}

MDeviceTrackEvent::MDeviceTrackEvent(const MDeviceTrackEvent& other) : MTrackEvent(other), kind_(other.kind_) {}

MDeviceTrackEvent::~MDeviceTrackEvent() { unfollow(); }

void MDeviceTrackEvent::markDefaults()
{
    setDuplicable(false);
    getAttributes().setInt64(kMinRowsId, 1, true);
}

PDeviceNode* MDeviceTrackEvent::getDeviceNode() const
{
    MTrack* track = getTrack();
    return track ? track->getChannel() : nullptr;
}

int32_t MDeviceTrackEvent::computeKind(PDeviceNode* node)
{
    if (!node)
        return kMonoChannel;
    if (node->isKindOf<ZRTChannel>()) {
        const uint32_t flags = static_cast<ZRTChannel*>(node)->getFlags();
        if (flags & ZRTChannel::kInstrument)
            return kInstrumentChannel;
        if (flags & ZRTChannel::kReWire)
            return kReWireChannel;
        return (flags & ZRTChannel::kStereo) ? kStereoChannel : kMonoChannel;
    }
    if (node == ZRTMixerDevice::getInstance())
        return kMixer;
    if (node->isKindOf<ANEffect>()) {
        switch (static_cast<ANEffect*>(node)->getSlotType()) {
        case ANEffect::kSendSlot:
        case ANEffect::kInsertSlot:
            return kEffect;
        case ANEffect::kMasterSlot:
            return kMasterEffect;
        case ANEffect::kInstrumentSlot:
            return kInstrument;
        default:
            return kMonoChannel;
        }
    }
    return kMonoChannel;
}

// ---- Names ----

const char* MDeviceTrackEvent::getName() const
{
    PDeviceNode* node = getDeviceNode();
    if (nameValueOf(node))
        return node->getName().getText();
    return MTrackEvent::getName();
}

int32_t MDeviceTrackEvent::setName(const char* name)
{
    if (UValue* value = nameValueOf(getDeviceNode()))
        value->setText(name);
    return MTrackEvent::setName(name);
}

PSoloMuteState* MDeviceTrackEvent::getSoloMuteState()
{
    PDeviceNode* node = getDeviceNode();
    return node && node->isKindOf<PChannel>() ? static_cast<PChannel*>(node)->getSoloMuteState() : nullptr;
}

// ---- Activation ----

bool MDeviceTrackEvent::activateNode()
{
    MTrackEvent::activateNode();
    PDeviceNode* node = getDeviceNode();
    if (kind_ == 0 && node)
        kind_ = computeKind(node);
    UValue* value = nameValueOf(node);
    if (value) {
        MTrackEvent::setName(node->getName().getText());
        if (hasController())
            getController()->update(getNode(), 1);
    } else if (node) {
        // Fixed names, such as the mixer's, appear in the user's language.
        MTrackEvent::setName(UTranslatableString(node->getName().getText()).getText());
    }
    follow(node, value);
    return true;
}

bool MDeviceTrackEvent::deactivateNode()
{
    unfollow();
    return MTrackEvent::deactivateNode();
}

// The node itself is followed too, so that its going away reaches this event.
void MDeviceTrackEvent::follow(PDeviceNode* node, CmObject* nameValue)
{
    unfollow();
    followedNode_ = node;
    followedName_ = nameValue;
    if (followedNode_)
        followedNode_->addDependent(this);
    if (followedName_)
        followedName_->addDependent(this);
}

// Through the registry, which never reaches into a node that may be gone already.
void MDeviceTrackEvent::unfollow()
{
    if (followedNode_)
        FDependencies::removeDependent(followedNode_, this);
    if (followedName_)
        FDependencies::removeDependent(followedName_, this);
    followedNode_ = nullptr;
    followedName_ = nullptr;
}

// ---- Changes ----

void MDeviceTrackEvent::update(CmObject* sender, int32_t code)
{
    PDeviceNode* node = getDeviceNode();
    if (node && sender == node) {
        if (code == 2 || code == 102)
            removeForGood(); // this event may be gone afterwards
        return;
    }
    if (sender && sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getTag() == kNameTag) {
        if (code == 1 && static_cast<UValue*>(sender)->isEnabled() && node) {
            const char* own = MTrackEvent::getName();
            if (node->getName().compare(own ? own : "") != 0)
                MTrackEvent::setName(node->getName().getText());
        }
        return;
    }
    MTrackEvent::update(sender, code);
}

void MDeviceTrackEvent::removeForGood()
{
    MRoot* root = getRoot();
    if (!root)
        return;
    std::vector<MTrackEvent*> tracks;
    if (MAutomationNode* automation = getAutomationNode()) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(automation->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr)
            if (event->isTrack())
                tracks.push_back(static_cast<MTrackEvent*>(event));
    }
    tracks.push_back(this);
    // No longer following the node that goes away, whatever the purge leaves of this event.
    unfollow();
    root->purgeTracks(tracks);
}
