// Device track events: construction with their track, content node and automation node.
#include "engine/mdevicetrackevent.h"

#include "automation/mautomationnode.h"
#include "automation/mautomationtrack.h"
#include "engine/mlistnode.h"
#include "engine/mtrack.h"
#include "frame/base/fclass.h"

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
    MAutomationNode* owner = automationTrack->isKindOf("MAutomationTrack")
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

void MDeviceTrackEvent::markDefaults()
{
    setDuplicable(false);
    getAttributes().setInt64(kMinRowsId, 1, true);
}
