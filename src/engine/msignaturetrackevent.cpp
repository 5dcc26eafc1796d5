// The signature track: construction, the shared count, bar conversions, root attachment and the two
// stored forms.
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetrackeditmethods.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mroot.h"
#include "engine/msignaturetracknode.h"
#include "frame/storage/ftakeobject.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "transport/ttimedomain.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MSignatureTrackEvent, 1)

namespace {

// A stored signature: position and two 16-bit values, then four more from version 1 on.
constexpr int64_t kStoredSize = 4 + 2 + 2;
constexpr int64_t kStoredSubSize = 4 * 2;

// The signatures go into the node in position order.
void signatureTrackEventSort(std::vector<MTimeSignatureEvent*>& events)
{
    std::stable_sort(events.begin(), events.end(), [](const MTimeSignatureEvent* a, const MTimeSignatureEvent* b) {
        return a->getPosition() < b->getPosition();
    });
}

bool signatureTrackEventWrite(FStream& stream, MEvent& event)
{
    auto& signature = static_cast<MTimeSignatureEvent&>(event);
    int16_t sub[4];
    signature.getSubNumerators(sub);
    return stream.writeInt32(signature.getPosition()) && stream.writeInt16(signature.getNumerator()) &&
           stream.writeInt16(signature.getDenominator()) && stream.writeInt16Array(sub, 4);
}

} // namespace

// {C59B6D20-C6DC-11D5-BECC-00A0C9A636BC}, the first three fields little-endian.
const MInterfaceId MSignatureTrackEvent::kSignatureTrackId = {
    {0x20, 0x6D, 0x9B, 0xC5, 0xDC, 0xC6, 0xD5, 0x11, 0xBE, 0xCC, 0x00, 0xA0, 0xC9, 0xA6, 0x36, 0xBC}};

// ---- The interface ----

double MSignatureTrackEvent::Interface::getBarLength(double ticks) const
{
    if (std::isnan(ticks))
        ticks = 0.0;
    const double clamped = std::clamp(ticks, double(INT32_MIN), double(msignature::kNoPosition - 1));
    return owner_.getMap().getBarLength(int32_t(clamped));
}

bool MSignatureTrackEvent::Interface::getBarPosition(int32_t ticks, TBarPosition& position) const
{
    return owner_.getBarPosition(ticks, position);
}

bool MSignatureTrackEvent::Interface::getBarInfo(int32_t ticks, TBarInfo& info) const
{
    TBarPosition position;
    if (!owner_.getBarPosition(ticks, position))
        return false;
    info.bar = position.bar;
    info.beat = position.beat;
    info.tick = position.tick;
    info.numerator = position.numerator;
    info.denominator = position.denominator;
    return true;
}

int32_t MSignatureTrackEvent::Interface::getTickPosition(int32_t bar, int32_t beat, int32_t tick) const
{
    return owner_.getMusicalPosition(bar, beat, tick);
}

int32_t MSignatureTrackEvent::Interface::getMusicalPosition(int32_t bar, int32_t beat, int32_t tick) const
{
    return owner_.getMusicalPosition(bar, beat, tick);
}

bool MSignatureTrackEvent::Interface::setSignature(int32_t position, int32_t numerator, int32_t denominator)
{
    return owner_.setSignature(position, numerator, denominator);
}

bool MSignatureTrackEvent::Interface::hasPendingChanges() const { return owner_.getSignatureNode()->isModified(); }

// ---- The track ----

MSignatureTrackEvent::MSignatureTrackEvent()
    : MTimeTrackEvent(new MSignatureTrackNode), node_(static_cast<MSignatureTrackNode*>(getNode()))
{
}

MSignatureTrackEvent::MSignatureTrackEvent(int16_t numerator, int16_t denominator) : MSignatureTrackEvent()
{
    auto* first = new MTimeSignatureEvent(0, 4, 4);
    first->setSignature(numerator, denominator); // an invalid request keeps 4/4
    std::vector<MTimeSignatureEvent*> events{first};
    signatureTrackEventSort(events);
    replaceEvents(events);
}

MSignatureTrackEvent::MSignatureTrackEvent(const MSignatureTrackEvent& other)
    : MTimeTrackEvent(other, new MSignatureTrackNode), node_(static_cast<MSignatureTrackNode*>(getNode()))
{
    // The copy's signatures are its own.
    std::vector<MTimeSignatureEvent*> copies;
    FRef<MAccessor> source = FRef<MAccessor>::adopt(other.node_->createAccessor(MAccessor::kRead));
    while (MEvent* event = source->getNext())
        copies.push_back(new MTimeSignatureEvent(*static_cast<MTimeSignatureEvent*>(event)));
    signatureTrackEventSort(copies);
    replaceEvents(copies);
}

MSignatureTrackEvent::~MSignatureTrackEvent() = default;

MSignatureMap MSignatureTrackEvent::getMap() const
{
    std::vector<MSignaturePoint> points;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node_->createAccessor(MAccessor::kRead));
    points.reserve(size_t(accessor->count()));
    while (MEvent* event = accessor->getNext())
        points.push_back(static_cast<MTimeSignatureEvent*>(event)->getPoint());
    return MSignatureMap(std::move(points));
}

bool MSignatureTrackEvent::getBarPosition(int32_t ticks, TBarPosition& position, MTimeSignatureEvent** event) const
{
    int32_t index = -1;
    const bool found = getMap().getBarPosition(ticks, position, &index);
    if (event)
        *event = found ? static_cast<MTimeSignatureEvent*>(node_->getEventAt(index)) : nullptr;
    return found;
}

int32_t MSignatureTrackEvent::getMusicalPosition(int32_t bar, int32_t beat, int32_t tick) const
{
    return getMap().getMusicalPosition(bar, beat, tick);
}

int32_t MSignatureTrackEvent::snapToBar(int32_t ticks, int32_t mode, int32_t tolerance) const
{
    return getMap().snapToBar(ticks, mode, tolerance);
}

int32_t MSignatureTrackEvent::setRoot(MRoot* root)
{
    return attachRoot(root, root ? root->getTempoInterface() : nullptr, &interface_);
}

// ---- Stored forms ----

bool MSignatureTrackEvent::writeTo(FArchive& archive)
{
    return writeEvents(archive, signatureTrackEventWrite) && archive.error == 0;
}

// Everything is read and checked before the track changes: a damaged record or a signature without
// a bar length leaves the track as it was.
bool MSignatureTrackEvent::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    const bool withSub = archive.version > 0;
    int32_t count = 0;
    if (!readEventCount(stream, kStoredSize + (withSub ? kStoredSubSize : 0), count))
        return false;
    std::vector<MTimeSignatureEvent*> events;
    events.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = 0;
        int16_t numerator = 0, denominator = 0;
        int16_t sub[4] = {0, 0, 0, 0};
        auto* event = new MTimeSignatureEvent;
        events.push_back(event);
        if (!stream->readInt32(&position) || !stream->readInt16(&numerator) || !stream->readInt16(&denominator) ||
            (withSub && !stream->readInt16Array(sub, 4)) || position == msignature::kNoPosition ||
            !event->setSignature(numerator, denominator)) {
            releaseAll(events);
            return false;
        }
        event->setPosition(position);
        event->setSubNumerators(sub);
    }
    signatureTrackEventSort(events);
    replaceEvents(events);
    return archive.error == 0;
}

bool MSignatureTrackEvent::store(FAttributes& attributes)
{
    return storeEvents(attributes, "SignatureEvent");
}

// The stored signatures are copied (a set made in memory lends the very events of another track);
// those without a bar length are left out, and a set without a single usable one changes nothing.
bool MSignatureTrackEvent::restore(FAttributes& attributes)
{
    std::vector<MTimeSignatureEvent*> events;
    while (CmObject* object = fTakeNextObject(attributes, "SignatureEvent", "MTimeSignatureEvent")) {
        auto* stored = static_cast<MTimeSignatureEvent*>(object);
        if (stored->isValid()) {
            auto* copy = new MTimeSignatureEvent(*stored);
            copy->setPosition(stored->getPosition()); // the lock follows the position
            copy->setSelected(false);
            events.push_back(copy);
        }
        stored->release();
    }
    if (events.empty())
        return false;
    signatureTrackEventSort(events);
    replaceEvents(events);
    return true;
}

MEventEditMethods* MSignatureTrackEvent::getEditMethods() { return &MSignatureTrackEditMethods::getInstance(); }
