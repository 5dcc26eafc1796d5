// Note filters, shared by every walk (an accessor does not own its filter).
#include "midi/mnotefilters.h"

#include "frame/base/cmobjectpredicate.h"
#include "midi/mmidievent.h"

namespace {

struct ExactNotes : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isClass<MMidiNote>(); }
};

struct NoteKinds : CmObjectPredicate {
    bool accept(CmObject* object) override { return object && object->isKindOf<MMidiNote>(); }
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
