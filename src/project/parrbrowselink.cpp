// PArrBrowseLink: classifying model objects and deriving the edit contexts of their contents.
#include "project/parrbrowselink.h"

#include "engine/mautomationtrackevent.h"
#include "engine/mdatanode.h"
#include "engine/mdevicetrackevent.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mplannedclasses.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtimesignatureevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributetable.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "midi/msmfevent.h"

OX_REGISTER_CLASS(PArrBrowseLink, 0)

namespace {

// One class the classification asks for: by class object, or by name while the class is not built
// yet; exactly that class, or it and those derived from it.
struct ClassRule {
    const FClass* kind;
    const char* name;
    bool exact;
    uint32_t bit;

    bool matches(const MEvent* object) const
    {
        if (!kind)
            return exact ? object->isClass(name) : object->isKindOf(name);
        return exact ? &object->getClass() == kind : object->isKindOfClass(*kind);
    }
};

uint32_t midiEventKind(const MEvent* object)
{
    uint32_t kind = PArrBrowseLink::kMidiEvent;
    if (object->isClass<MMidiNote>())
        kind |= PArrBrowseLink::kNote;
    else if (object->isClass<MMidiController>())
        kind |= PArrBrowseLink::kController;
    else if (object->isClass<MMidiPolyPressure>())
        kind |= PArrBrowseLink::kPolyPressure;
    return kind;
}

} // namespace

uint32_t PArrBrowseLink::classify(const MEvent* object, uint32_t marks)
{
    if (!object)
        return 0;
    if (object->isTrack()) {
        uint32_t kind = marks | kTrack;
        static const ClassRule rules[] = {
            {nullptr, MPlannedClass::kAudioTrackEvent, true, kAudioTrack},
            {&MMidiTrackEvent::classObject(), nullptr, true, kMidiTrack},
            {nullptr, MPlannedClass::kVideoTrackEvent, true, kVideoTrack},
            {&MMarkerTrackEvent::classObject(), nullptr, true, kMarkerTrack},
            {&MAutomationTrackEvent::classObject(), nullptr, false, kAutomationTrack},
            {&MTempoTrackEvent::classObject(), nullptr, true, kTempoTrack},
            {&MSignatureTrackEvent::classObject(), nullptr, true, kSignatureTrack},
            {&MFolderTrack::classObject(), nullptr, true, kFolderTrack},
            {&MDeviceTrackEvent::classObject(), nullptr, true, kDeviceTrack},
        };
        for (const ClassRule& rule : rules)
            if (rule.matches(object))
                return kind | rule.bit;
        return kind;
    }
    if (object->isPart()) {
        if (object->isClass<MMidiPartEvent>())
            return kPart | kMidiPart;
        if (object->isClass(MPlannedClass::kAudioPartEvent))
            return kPart | kAudioPart;
        return kPart;
    }
    if (object->isKindOf<MMarkerEvent>())
        return kMarker;
    if (object->isKindOf(MPlannedClass::kAudioEvent))
        return kAudioEvent;
    if (object->isKindOf(MPlannedClass::kParamEvent))
        return kParamEvent;
    if (object->isKindOf<MMidiEvent>())
        return midiEventKind(object);
    static const ClassRule exact[] = {
        {&MSmfEvent::classObject(), nullptr, true, kSmfEvent},
        {nullptr, MPlannedClass::kScoreEvent, true, kScoreEvent},
        {&MTempoEvent::classObject(), nullptr, true, kTempo},
        {&MTimeSignatureEvent::classObject(), nullptr, true, kSignature},
        {nullptr, MPlannedClass::kVideoEvent, true, kVideoEvent},
        {nullptr, MPlannedClass::kHitPointEvent, true, kHitpoint},
        {nullptr, MPlannedClass::kRegionMarker, true, kRegion},
    };
    for (const ClassRule& rule : exact)
        if (rule.matches(object))
            return rule.bit;
    return 0;
}

PArrBrowseLink::PArrBrowseLink(PArrBrowseLink* parent, MEvent* object, uint32_t marks)
    : object_(FRef<MEvent>::retain(object))
{
    if (!object)
        return;
    if (!parent) {
        if (auto* root = fCast<MRoot>(object))
            context_ = FRef<MContext>::adopt(new MEditContext(root));
        kind_ = classify(object, marks);
        return;
    }
    if (marks & kSharesParentContext) {
        context_ = FRef<MContext>::retain(parent->getContext());
        kind_ = classify(object, marks);
        return;
    }
    if (parent->is(kMidiPart) && object->isKindOf<MMidiEvent>()) {
        // Below a MIDI part MIDI events take no context of their own.
        kind_ = midiEventKind(object);
        return;
    }
    if (object->isKindOf(MPlannedClass::kAudioEvent)) {
        kind_ = kAudioEvent;
        return;
    }
    if (parent->getContext() && object->getNode())
        context_ = FRef<MContext>::adopt(new MEditContext(parent->getContext(), object));
    kind_ = classify(object, marks);
}

PArrBrowseLink::PArrBrowseLink(MEvent* object, MContext* context)
    : object_(FRef<MEvent>::retain(object)), kind_(classify(object, 0)), context_(FRef<MContext>::retain(context))
{
}

PArrBrowseLink::~PArrBrowseLink()
{
    // The list position the tree builder wrote goes with the link.
    if (object_) {
        FIntIDAttributeTable& table = object_->getAttributes();
        const int32_t index = table.indexOf(kIndexAttribute);
        if (index >= 0)
            table.items->removeAt(index);
    }
}

bool PArrBrowseLink::isEqual(const CmObject* other) const
{
    if (!other || !object_)
        return other == this;
    if (other == object_.get() || other == object_->getNode())
        return true;
    const auto* link = other->isClass<PArrBrowseLink>() ? static_cast<const PArrBrowseLink*>(other) : nullptr;
    return link && link->object_.get() == object_.get();
}

MTrackEvent* PArrBrowseLink::getTrack() const
{
    if (context_ && context_->getTrackEvent())
        return context_->getTrackEvent();
    if (!object_)
        return nullptr;
    if (object_->isTrack())
        return fCast<MTrackEvent>(object_.get());
    for (MDataNode* node = object_->getParentNode(); node;) {
        MEvent* owner = node->getFirstUser();
        if (!owner)
            break;
        if (owner->isTrack())
            return fCast<MTrackEvent>(owner);
        node = owner->getParentNode();
    }
    return nullptr;
}
