// The tempo track: construction, the shared count, rehearsal tempo, conversions through the map
// snapshot, root attachment and the two stored forms.
#include "engine/mtempotrackevent.h"
#include "engine/mtempotrackeditmethods.h"

#include <cmath>
#include <vector>

#include "engine/mroot.h"
#include "frame/storage/ftakeobject.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackaccessor.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "transport/ttimedomain.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MTempoTrackEvent, 1)

namespace {

// One stored event: seconds per beat, time, position, 16-bit function.
constexpr int64_t kStoredEventSize = 4 + 8 + 8 + 2;
constexpr uint16_t kFirstEventFlags = MEvent::kOthersFixed | MEvent::kPositionLocked;

// The map's first event is locked in place.
void tempoTrackEventLockFirst(std::vector<MTempoEvent*>& events)
{
    if (!events.empty())
        events.front()->setFlag(kFirstEventFlags, true);
}

bool tempoTrackEventWrite(FStream& stream, MEvent& event)
{
    auto& tempo = static_cast<MTempoEvent&>(event);
    return stream.writeFloat(tempo.getSecondsPerBeat()) && stream.writeDouble(tempo.getTime()) &&
           stream.writeDouble(tempo.getStart()) && stream.writeInt16(int16_t(tempo.getFunction()));
}

} // namespace

// {0B690540-C24D-11D5-BECC-00A0C9A636BC}, the first three fields little-endian.
const MInterfaceId MTempoTrackEvent::kTempoTrackId = {
    {0x40, 0x05, 0x69, 0x0B, 0x4D, 0xC2, 0xD5, 0x11, 0xBE, 0xCC, 0x00, 0xA0, 0xC9, 0xA6, 0x36, 0xBC}};

// ---- The interface ----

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

MTempoTrackEvent::MTempoTrackEvent()
    : MTimeTrackEvent(new MTempoTrackNode), node_(static_cast<MTempoTrackNode*>(getNode()))
{
}

MTempoTrackEvent::MTempoTrackEvent(float bpm) : MTempoTrackEvent()
{
    std::vector<MTempoEvent*> first{new MTempoEvent(0.0, bpm, mtempo::kJump)};
    tempoTrackEventLockFirst(first);
    replaceEvents(first);
}

MTempoTrackEvent::MTempoTrackEvent(const MTempoTrackEvent& other)
    : MTimeTrackEvent(other, new MTempoTrackNode(*other.node_)), node_(static_cast<MTempoTrackNode*>(getNode())),
      rehearsalTempo_(other.getRehearsalTempo()), rehearsalMode_(other.isRehearsalMode())
{
    // The copy's map is its own.
    node_->setRoot(nullptr);
    node_->setDomainValue(TTimeDomain::seconds());
    // Copied tempo events carry no flags: the first one is locked in place again.
    if (MEvent* first = node_->getEventAt(0))
        first->setFlag(kFirstEventFlags, true);
}

MTempoTrackEvent::~MTempoTrackEvent() = default;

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
    return attachRoot(root, &interface_, root ? root->getSignatureInterface() : nullptr);
}

// ---- Stored forms ----

bool MTempoTrackEvent::writeTo(FArchive& archive)
{
    bool ok = writeEvents(archive, tempoTrackEventWrite);
    ok = ok && archive.stream->writeFloat(getRehearsalTempo()) && archive.stream->writeBool(isRehearsalMode());
    return ok && archive.error == 0;
}

// Everything is read and checked before the map changes, so a damaged record leaves the map whole.
bool MTempoTrackEvent::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!readEventCount(stream, kStoredEventSize, count))
        return false;
    std::vector<MTempoEvent*> events;
    events.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        float spb = 0.0f;
        double time = 0.0, position = 0.0;
        int16_t function = 0;
        if (!stream->readFloat(&spb) || !stream->readDouble(&time) || !stream->readDouble(&position) ||
            !stream->readInt16(&function) || !std::isfinite(position)) {
            releaseAll(events);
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
        releaseAll(events);
        return false;
    }
    tempoTrackEventLockFirst(events);
    replaceEvents(events);
    rehearsalTempo_ = mtempo::clampBpm(rehearsalTempo);
    rehearsalMode_ = rehearsalMode;
    return archive.error == 0;
}

bool MTempoTrackEvent::store(FAttributes& attributes)
{
    if (!storeEvents(attributes, "TempoEvent"))
        return false;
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
    tempoTrackEventLockFirst(events);
    replaceEvents(events);
    float tempo = 0.0f;
    if (attributes.getFloat("RehearsalTempo", &tempo))
        rehearsalTempo_ = mtempo::clampBpm(tempo);
    int64_t mode = 0;
    if (attributes.getInt64("RehearsalMode", &mode))
        rehearsalMode_ = mode != 0;
    return true;
}

MEventEditMethods* MTempoTrackEvent::getEditMethods() { return &MTempoTrackEditMethods::getInstance(); }
