// PArrBrowseLink: classifying model objects and deriving the edit contexts of their contents.
#include "project/parrbrowselink.h"

#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributetable.h"

OX_REGISTER_CLASS(PArrBrowseLink, 0)

namespace {

uint32_t midiEventKind(const MEvent* object)
{
    uint32_t kind = PArrBrowseLink::kMidiEvent;
    if (object->isClass("MMidiNote"))
        kind |= PArrBrowseLink::kNote;
    else if (object->isClass("MMidiController"))
        kind |= PArrBrowseLink::kController;
    else if (object->isClass("MMidiPolyPressure"))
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
        struct Rule {
            const char* name;
            bool exact;
            uint32_t bit;
        };
        static const Rule rules[] = {
            {"MAudioTrackEvent", true, kAudioTrack},         {"MMidiTrackEvent", true, kMidiTrack},
            {"MVideoTrackEvent", true, kVideoTrack},         {"MMarkerTrackEvent", true, kMarkerTrack},
            {"MAutomationTrackEvent", false, kAutomationTrack}, {"MTempoTrackEvent", true, kTempoTrack},
            {"MSignatureTrackEvent", true, kSignatureTrack}, {"MFolderTrack", true, kFolderTrack},
            {"MDeviceTrackEvent", true, kDeviceTrack},
        };
        for (const Rule& rule : rules)
            if (rule.exact ? object->isClass(rule.name) : object->isKindOf(rule.name))
                return kind | rule.bit;
        return kind;
    }
    if (object->isPart()) {
        if (object->isClass("MMidiPartEvent"))
            return kPart | kMidiPart;
        if (object->isClass("MAudioPartEvent"))
            return kPart | kAudioPart;
        return kPart;
    }
    if (object->isKindOf("MMarkerEvent"))
        return kMarker;
    if (object->isKindOf("MAudioEvent"))
        return kAudioEvent;
    if (object->isKindOf("MParamEvent"))
        return kParamEvent;
    if (object->isKindOf("MMidiEvent"))
        return midiEventKind(object);
    struct Exact {
        const char* name;
        uint32_t kind;
    };
    static const Exact exact[] = {
        {"MSmfEvent", kSmfEvent},   {"MScoreEvent", kScoreEvent},     {"MTempoEvent", kTempo},
        {"MTimeSignatureEvent", kSignature}, {"MVideoEvent", kVideoEvent}, {"MHitPointEvent", kHitpoint},
        {"MRegionMarker", kRegion},
    };
    for (const Exact& rule : exact)
        if (object->isClass(rule.name))
            return rule.kind;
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
    if (parent->is(kMidiPart) && object->isKindOf("MMidiEvent")) {
        // Below a MIDI part MIDI events take no context of their own.
        kind_ = midiEventKind(object);
        return;
    }
    if (object->isKindOf("MAudioEvent")) {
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
    const auto* link = other->isClass("PArrBrowseLink") ? static_cast<const PArrBrowseLink*>(other) : nullptr;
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
