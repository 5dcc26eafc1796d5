// Note filters, shared by every walk (an accessor does not own its filter).
#include "midi/mnotefilters.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/cmobjectpredicate.h"
#include "midi/mmidievent.h"

namespace {

struct ExactNotes : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isClass<MMidiNote>(); }
};

struct NoteKinds : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isKindOf<MMidiNote>(); }
};

struct MidiEvents : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isKindOf<MMidiEvent>(); }
};

} // namespace

CmObjectPredicate& mnotefilters::notes()
{
    static ExactNotes filter;
    return filter;
}

CmObjectPredicate& mnotefilters::noteKinds()
{
    static NoteKinds filter;
    return filter;
}

CmObjectPredicate& mnotefilters::midiEvents()
{
    static MidiEvents filter;
    return filter;
}

FRef<MAccessor> mnotefilters::walk(MDataNode* node, CmObjectPredicate& filter)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
    if (accessor) {
        accessor->setFilter(&filter);
        accessor->toFirst();
    }
    return accessor;
}
