// The time tracks' shared part: construction around their own node and the shared count.
#include "engine/mtimetrackevent.h"

#include <cstring>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "transport/ttimedomain.h"

OX_UNREGISTERED_CLASS(MTimeTrackEvent)

namespace {

// The track-event flag that the tempo and signature tracks carry.
constexpr uint32_t kTimeTrack = 0x02;

} // namespace

const MInterfaceId MTimeTrackEvent::kUnknownId = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool MInterfaceId::operator==(const MInterfaceId& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

MTimeTrackEvent::MTimeTrackEvent(MDataNode* node)
{
    MTrackEvent::setNode(node);
    node->release(); // the track-event part holds it now
    setTrackFlags(kTimeTrack, true);
    setDuplicable(false);
}

MTimeTrackEvent::MTimeTrackEvent(const MTimeTrackEvent& other, MDataNode* node) : MTrackEvent(other)
{
    // The track-event part shares the original's node; the copy has one of its own.
    MTrackEvent::setNode(node);
    node->release();
}

void MTimeTrackEvent::retain() { retainCount_.fetch_add(1, std::memory_order_relaxed); }

void MTimeTrackEvent::release()
{
    if (retainCount_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t MTimeTrackEvent::getRetainCount() const { return retainCount_.load(std::memory_order_relaxed); }

int32_t MTimeTrackEvent::attachRoot(MRoot* root, TTempoTrack* tempo, TSignatureTrack* signature)
{
    getNode()->setDomainValue(root ? TTimeDomain(tempo, signature) : TTimeDomain::seconds());
    return MTrackEvent::setRoot(root);
}

bool MTimeTrackEvent::readEventCount(FStream* stream, int64_t recordSize, int32_t& count)
{
    count = 0;
    return stream && stream->readInt32(&count) && count >= 1 && int64_t(count) * recordSize <= fBytesLeft(*stream);
}

bool MTimeTrackEvent::writeEvents(FArchive& archive, bool (*write)(FStream& stream, MEvent& event))
{
    FStream* stream = archive.stream;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(getNode()->createAccessor(MAccessor::kRead));
    if (!stream || !accessor)
        return false;
    bool ok = stream->writeInt32(accessor->count());
    while (MEvent* event = accessor->getNext())
        ok = ok && write(*stream, *event);
    return ok;
}

bool MTimeTrackEvent::storeEvents(FAttributes& attributes, const char* name)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(getNode()->createAccessor(MAccessor::kRead));
    if (!accessor)
        return false;
    while (MEvent* event = accessor->getNext())
        attributes.appendObject(name, event);
    return true;
}

void MTimeTrackEvent::replaceNodeEvents(const std::vector<MEvent*>& events)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(getNode()->createAccessor(MAccessor::kWriteUnlocked));
    accessor->removeAll();
    for (MEvent* event : events)
        if (!accessor->insert(event))
            event->release();
}
