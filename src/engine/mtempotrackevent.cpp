// The tempo track: construction, the shared count, rehearsal tempo, conversions through the map
// snapshot, root attachment and the two stored forms.
#include "engine/mtempotrackevent.h"
#include "engine/mtempotrackeditmethods.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/mroot.h"
#include "frame/storage/ftakeobject.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackaccessor.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "transport/ttimedomain.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MTempoTrackEvent, 1)

namespace {

// The track-event flag that the tempo and signature tracks carry.
constexpr uint32_t kTempoTrackEventTimeTrack = 0x02;

// One stored event: seconds per beat, time, position, 16-bit function.
constexpr int64_t kStoredEventSize = 4 + 8 + 8 + 2;
constexpr uint16_t kFirstEventFlags = MEvent::kOthersFixed | MEvent::kPositionLocked;

// Replaces the map's events with these (the first locked in place), through an unlocked writer.
void replaceEvents(MTempoTrackNode& node, std::vector<MTempoEvent*>& events)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node.createAccessor(MAccessor::kWriteUnlocked));
    accessor->removeAll();
    for (size_t i = 0; i < events.size(); ++i) {
        if (i == 0)
            events[i]->setFlag(kFirstEventFlags, true);
        if (!accessor->insert(events[i]))
            events[i]->release();
    }
    events.clear();
}

void tempoTrackEventReleaseAll(std::vector<MTempoEvent*>& events)
{
    for (MTempoEvent* event : events)
        event->release();
    events.clear();
}

} // namespace

const MInterfaceId MTempoTrackEvent::kUnknownId = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0B690540-C24D-11D5-BECC-00A0C9A636BC}, the first three fields little-endian.
const MInterfaceId MTempoTrackEvent::kTempoTrackId = {
    {0x40, 0x05, 0x69, 0x0B, 0x4D, 0xC2, 0xD5, 0x11, 0xBE, 0xCC, 0x00, 0xA0, 0xC9, 0xA6, 0x36, 0xBC}};

bool MInterfaceId::operator==(const MInterfaceId& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

// ---- The interface ----

int32_t MTempoTrackEvent::Interface::queryInterface(const MInterfaceId& id, void** out)
{
    if (!(id == kUnknownId || id == kTempoTrackId)) {
        if (out)
            *out = nullptr;
        return kNoInterface;
    }
    retain();
    if (out)
        *out = this;
    return 0;
}

int32_t MTempoTrackEvent::Interface::addRef()
{
    retain();
    return getRetainCount();
}

float MTempoTrackEvent::Interface::getTempo(double ticks) const
{
    return owner_.isRehearsalMode() ? owner_.getRehearsalTempo() : owner_.getTempo(ticks);
}

float MTempoTrackEvent::Interface::getTempoAtSeconds(double seconds) const
{
    return owner_.isRehearsalMode() ? owner_.getRehearsalTempo() : owner_.getTempo(secondsToMusical(seconds));
}

double MTempoTrackEvent::Interface::musicalToSeconds(double ticks) const
{
    if (owner_.isRehearsalMode())
        return ticks * mtempo::secondsPerBeatFromBpm(owner_.getRehearsalTempo()) / mtempo::kTicksPerBeat;
    return owner_.getMap()->musicalToSeconds(ticks);
}

double MTempoTrackEvent::Interface::secondsToMusical(double seconds) const
{
    if (owner_.isRehearsalMode())
        return seconds / mtempo::secondsPerBeatFromBpm(owner_.getRehearsalTempo()) * mtempo::kTicksPerBeat;
    return owner_.getMap()->secondsToMusical(seconds);
}

bool MTempoTrackEvent::Interface::hasPendingChanges() const
{
    MTempoTrackNode* node = owner_.getTempoNode();
    return node->isModified() || node->hasChanges();
}

bool MTempoTrackEvent::Interface::hasTempoChanges() const { return owner_.getMap()->count() > 1; }

// ---- The track ----

MTempoTrackEvent::MTempoTrackEvent() : node_(new MTempoTrackNode)
{
    MTrackEvent::setNode(node_);
    node_->release(); // the track-event part holds it now
    setTrackFlags(kTempoTrackEventTimeTrack, true);
    setDuplicable(false);
}

MTempoTrackEvent::MTempoTrackEvent(float bpm) : MTempoTrackEvent()
{
    std::vector<MTempoEvent*> first{new MTempoEvent(0.0, bpm, mtempo::kJump)};
    replaceEvents(*node_, first);
}

MTempoTrackEvent::MTempoTrackEvent(const MTempoTrackEvent& other)
    : MTrackEvent(other), node_(new MTempoTrackNode(*other.node_)), rehearsalTempo_(other.getRehearsalTempo()),
      rehearsalMode_(other.isRehearsalMode())
{
    // The track-event part shares the original's node; the copy has a map of its own.
    MTrackEvent::setNode(node_);
    node_->release();
    node_->setRoot(nullptr);
    node_->setDomainValue(TTimeDomain::seconds());
    // Copied tempo events carry no flags: the first one is locked in place again.
    if (MEvent* first = node_->getEventAt(0))
        first->setFlag(kFirstEventFlags, true);
}

MTempoTrackEvent::~MTempoTrackEvent() = default;

void MTempoTrackEvent::retain() { retainCount_.fetch_add(1, std::memory_order_relaxed); }

void MTempoTrackEvent::release()
{
    if (retainCount_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t MTempoTrackEvent::getRetainCount() const { return retainCount_.load(std::memory_order_relaxed); }

std::shared_ptr<const MTempoMap> MTempoTrackEvent::getMap() const { return node_->getMap(); }

float MTempoTrackEvent::getTempo(double ticks) const { return getMap()->tempoAt(ticks); }

bool MTempoTrackEvent::seekSeconds(double seconds, MTempoTrackAccessor& accessor) const
{
    // The accessor's own events, under whatever lock it holds: the last whose time is at or
    // before the seconds, the first event when all lie after them.
    int32_t low = 0, high = accessor.count();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (static_cast<MTempoEvent*>(accessor.getAt(middle))->getTime() <= seconds)
            low = middle + 1;
        else
            high = middle;
    }
    accessor.setIndex(low > 0 ? low - 1 : 0);
    return true;
}

void MTempoTrackEvent::setRehearsalTempo(float bpm)
{
    const float clamped = mtempo::clampBpm(bpm);
    if (rehearsalTempo_.exchange(clamped) != clamped)
        rehearsalChanged();
}

void MTempoTrackEvent::setRehearsalMode(bool on)
{
    if (rehearsalMode_.exchange(on) != on)
        rehearsalChanged();
}

void MTempoTrackEvent::rehearsalChanged()
{
    node_->setFlags(MDataNode::kRehearsalChanged);
    node_->deferChanged(1);
}

int32_t MTempoTrackEvent::setRoot(MRoot* root)
{
    if (root)
        node_->setDomainValue(TTimeDomain(&interface_, root->getSignatureInterface()));
    else
        node_->setDomainValue(TTimeDomain::seconds());
    return MTrackEvent::setRoot(root);
}

// ---- Stored forms ----

bool MTempoTrackEvent::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node_->createAccessor(MAccessor::kRead));
    if (!stream || !accessor)
        return false;
    bool ok = stream->writeInt32(accessor->count());
    while (MEvent* event = accessor->getNext()) {
        auto* tempo = static_cast<MTempoEvent*>(event);
        ok = ok && stream->writeFloat(tempo->getSecondsPerBeat()) && stream->writeDouble(tempo->getTime()) &&
             stream->writeDouble(tempo->getStart()) && stream->writeInt16(int16_t(tempo->getFunction()));
    }
    ok = ok && stream->writeFloat(getRehearsalTempo()) && stream->writeBool(isRehearsalMode());
    return ok && archive.error == 0;
}

// Everything is read and checked before the map changes, so a damaged record leaves the map whole.
bool MTempoTrackEvent::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count) || count < 1 || int64_t(count) * kStoredEventSize > fBytesLeft(*stream))
        return false;
    std::vector<MTempoEvent*> events;
    events.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        float spb = 0.0f;
        double time = 0.0, position = 0.0;
        int16_t function = 0;
        if (!stream->readFloat(&spb) || !stream->readDouble(&time) || !stream->readDouble(&position) ||
            !stream->readInt16(&function) || !std::isfinite(position)) {
            tempoTrackEventReleaseAll(events);
            return false;
        }
        auto* event = new MTempoEvent(position, mtempo::kDefaultBpm, function);
        event->setSecondsPerBeat(spb);
        event->setTime(time);
        events.push_back(event);
    }
    float rehearsalTempo = getRehearsalTempo();
    bool rehearsalMode = isRehearsalMode();
    if (archive.version > 0 && (!stream->readFloat(&rehearsalTempo) || !stream->readBool(&rehearsalMode))) {
        tempoTrackEventReleaseAll(events);
        return false;
    }
    replaceEvents(*node_, events);
    rehearsalTempo_ = mtempo::clampBpm(rehearsalTempo);
    rehearsalMode_ = rehearsalMode;
    return archive.error == 0;
}

bool MTempoTrackEvent::store(FAttributes& attributes)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node_->createAccessor(MAccessor::kRead));
    if (!accessor)
        return false;
    while (MEvent* event = accessor->getNext())
        attributes.appendObject("TempoEvent", event);
    attributes.setFloat("RehearsalTempo", getRehearsalTempo());
    attributes.setInt64("RehearsalMode", isRehearsalMode() ? 1 : 0);
    return true;
}

// The stored events are copied: a set made in memory lends the very events of another map.
// A set without a single tempo event leaves the map as it was.
bool MTempoTrackEvent::restore(FAttributes& attributes)
{
    std::vector<MTempoEvent*> events;
    while (CmObject* object = fTakeNextObject(attributes, "TempoEvent", "MTempoEvent")) {
        auto* stored = static_cast<MTempoEvent*>(object);
        events.push_back(new MTempoEvent(*stored));
        stored->release();
    }
    if (events.empty())
        return false;
    replaceEvents(*node_, events);
    float tempo = 0.0f;
    if (attributes.getFloat("RehearsalTempo", &tempo))
        rehearsalTempo_ = mtempo::clampBpm(tempo);
    int64_t mode = 0;
    if (attributes.getInt64("RehearsalMode", &mode))
        rehearsalMode_ = mode != 0;
    return true;
}

MEventEditMethods* MTempoTrackEvent::getEditMethods() { return &MTempoTrackEditMethods::getInstance(); }
