// Tempo accessors: only tempo events enter, and the times are derived when a writing access ends.
#include "engine/mtempotrackaccessor.h"

#include "engine/mevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MTempoTrackAccessor, 0)

MTempoTrackAccessor::MTempoTrackAccessor(MTempoTrackNode* node, int32_t mode) : MArrayAccessor(node, mode) {}

// Times are derived after every writing access, not only after one that widened the changed range:
// a tempo changed in place must not leave stale times behind.
MTempoTrackAccessor::~MTempoTrackAccessor()
{
    if (mode_ == kWrite || mode_ == kWriteUnlocked)
        recomputeTimes();
}

bool MTempoTrackAccessor::insert(MEvent* event)
{
    return event && event->isKindOf<MTempoEvent>() && MArrayAccessor::insert(event);
}

void MTempoTrackAccessor::recomputeTimes()
{
    if (MArrayNode* node = getNode())
        static_cast<MTempoTrackNode*>(node)->recomputeTimes();
}
