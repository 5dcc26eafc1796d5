// The clip accessor: the accessed flag, markers by kind, and the loop written when writing ends.
#include "audio/clips/maudioclipaccessor.h"

#include "audio/clips/paudioclip.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "marker/mmarkerevent.h"

OX_REGISTER_CLASS(MAudioClipAccessor, 0)

MAudioClipAccessor::MAudioClipAccessor() : MListAccessor(nullptr, kRead) {}

MAudioClipAccessor::MAudioClipAccessor(PAudioClip* clip, int32_t mode, CmObjectPredicate* filter)
    : MListAccessor(clip, mode), clip_(clip)
{
    if (clip_)
        clip_->setDescriptorFlags(PMediaDescriptor::kAccessed, true);
    if (filter) {
        setFilter(filter);
        toFirst();
    }
}

MAudioClipAccessor::MAudioClipAccessor(const MAudioClipAccessor& other) : MListAccessor(other), clip_(other.clip_)
{
    if (clip_)
        clip_->setDescriptorFlags(PMediaDescriptor::kAccessed, true);
}

MAudioClipAccessor::~MAudioClipAccessor()
{
    if (!clip_)
        return;
    clip_->setDescriptorFlags(PMediaDescriptor::kAccessed, false);
    // Still under the write lock: no reader sees markers that the file does not hold yet.
    if (getMode() == kWrite || getMode() == kWriteUnlocked)
        (void)clip_->writeLoop();
}

MMarkerEvent* MAudioClipAccessor::findMarker(int32_t kind)
{
    // Every event counts, whatever the filter lets through; the accessor stays where it stood.
    CmObjectPredicate* filter = getFilter();
    MEvent* current = getCurrent();
    setFilter(nullptr);
    MMarkerEvent* found = nullptr;
    for (toFirst(); !found && getCurrent();) {
        auto* marker = fCast<MMarkerEvent>(getNext());
        if (marker && marker->getId() == kind)
            found = marker;
    }
    setFilter(filter);
    if (current) {
        setCurrent(current);
    } else {
        toLast();
        (void)getNext();
    }
    return found;
}

bool MAudioClipAccessor::moveMarker(MMarkerEvent* marker, int64_t position)
{
    if (!marker)
        return false;
    if (marker->getStart() == double(position))
        return true;
    if (!remove(marker))
        return false;
    marker->setStart(double(position));
    return insert(marker);
}
