// MIDI track events: construction, the new-track mark and the "MIDI" track component.
#include "midi/mmiditrackevent.h"

#include "devices/pportaddress.h"
#include "devices/pstudio.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fattributevalue.h"
#include "midi/mmiditrackeditmethods.h"

OX_REGISTER_CLASS(MMidiTrackEvent, 0)

namespace {

UTranslatableString midiText("MIDI");

FInitializer componentInitializer(MMidiTrackEvent::registerComponent, "MMidiTrackEvent");

} // namespace

MMidiTrackEvent::MMidiTrackEvent(MRoot* root, const char* name)
    : MTrackEvent(new MListNode(name), new MTrack(root, PPortAddress()))
{
    // The track event holds its own references now.
    getNode()->release();
    getTrack()->release();
    (void)setName(name);
}

MMidiTrackEvent::MMidiTrackEvent(const MMidiTrackEvent& other) : MTrackEvent(other), usesDrumMap_(other.usesDrumMap_)
{
    soloMute_.setFlags(other.soloMute_.getFlags());
}

bool MMidiTrackEvent::activateNode()
{
    PStudio::getInstance().addSoloMuteClient(&soloMute_);
    return MTrackEvent::activateNode();
}

bool MMidiTrackEvent::deactivateNode()
{
    PStudio::getInstance().removeSoloMuteClient(&soloMute_);
    return MTrackEvent::deactivateNode();
}

bool MMidiTrackEvent::writeTo(FArchive& archive)
{
    soloMute_.putInto(getAttributes());
    const bool written = MTrackEvent::writeTo(archive);
    soloMute_.removeFrom(getAttributes());
    return written;
}

bool MMidiTrackEvent::readFrom(FArchive& archive)
{
    const bool read = MTrackEvent::readFrom(archive);
    soloMute_.takeFrom(getAttributes());
    return read;
}

bool MMidiTrackEvent::store(FAttributes& attributes)
{
    if (!MTrackEvent::store(attributes))
        return false;
    soloMute_.store(attributes);
    return true;
}

bool MMidiTrackEvent::restore(FAttributes& attributes)
{
    if (!MTrackEvent::restore(attributes))
        return false;
    soloMute_.restore(attributes);
    return true;
}

int32_t MMidiTrackEvent::getMidiChannel() const
{
    const auto* entry = getAttributes().find(kMidiChannelId);
    if (!entry || entry->kind() != FAttributeValue::kInteger)
        return 0;
    const int64_t channel = entry->getInt64();
    return channel >= 0 && channel <= 15 ? int32_t(channel) : 0;
}

void MMidiTrackEvent::setMidiChannel(int32_t channel)
{
    if (channel >= 0 && channel <= 15)
        (void)getAttributes().setInt64(kMidiChannelId, channel);
}

void MMidiTrackEvent::markNew() { (void)getAttributes().setInt64(kNewTrackId, 1); }

MEventEditMethods* MMidiTrackEvent::getEditMethods() { return &MMidiTrackEditMethods::getInstance(); }

CmObject* MMidiTrackEvent::createForRoot(void* context)
{
    MRoot* root = fCast<MRoot>(static_cast<CmObject*>(context));
    return new MMidiTrackEvent(root, midiText.getText());
}

bool MMidiTrackEvent::registerComponent()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    if (registry->findComponent("Track Class", "MIDI"))
        return true;
    return registry->addComponent("Track Class", "MIDI", 0x7FFFFFFF, createForRoot);
}
