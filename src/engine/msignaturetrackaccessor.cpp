// Signature accessors: insertion and removal that keep later signature changes on their bars.
#include "engine/msignaturetrackaccessor.h"

#include "engine/msignaturetracknode.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MSignatureTrackAccessor, 0)

namespace {

MTimeSignatureEvent* signatureTrackAccessorSignatureOf(CmIDLink* link)
{
    if (!link || !static_cast<CmObject*>(link)->isKindOf<MTimeSignatureEvent>())
        return nullptr;
    return static_cast<MTimeSignatureEvent*>(link);
}

int64_t barOf(const MTimeSignatureEvent& event)
{
    return msignature::barLength(event.getNumerator(), event.getDenominator());
}

} // namespace

MSignatureTrackAccessor::MSignatureTrackAccessor(MSignatureTrackNode* node, int32_t mode) : MListAccessor(node, mode)
{
}

bool MSignatureTrackAccessor::insert(MEvent* event)
{
    if (!MListAccessor::insert(event))
        return false;
    MTimeSignatureEvent* inserted = signatureTrackAccessorSignatureOf(event);
    MTimeSignatureEvent* previous = inserted ? signatureTrackAccessorSignatureOf(inserted->getPrevious()) : nullptr;
    MTimeSignatureEvent* next = inserted ? signatureTrackAccessorSignatureOf(inserted->getNext()) : nullptr;
    if (previous && next) {
        const int64_t bars = (int64_t(next->getPosition()) - inserted->getPosition()) / barOf(*previous);
        shiftFrom(next, (barOf(*inserted) - barOf(*previous)) * bars);
    }
    return true;
}

bool MSignatureTrackAccessor::remove(MEvent* event)
{
    MTimeSignatureEvent* removed = contains(event) ? signatureTrackAccessorSignatureOf(event) : nullptr;
    MTimeSignatureEvent* previous = removed ? signatureTrackAccessorSignatureOf(removed->getPrevious()) : nullptr;
    MTimeSignatureEvent* next = removed ? signatureTrackAccessorSignatureOf(removed->getNext()) : nullptr;
    int64_t shift = 0;
    if (previous && next) {
        const int64_t bars = (int64_t(next->getPosition()) - removed->getPosition()) / barOf(*removed);
        shift = (barOf(*previous) - barOf(*removed)) * bars;
    }
    if (!MListAccessor::remove(event))
        return false;
    shiftFrom(next, shift);
    return true;
}

void MSignatureTrackAccessor::shiftFrom(MTimeSignatureEvent* first, int64_t shift)
{
    if (shift == 0 || !first)
        return;
    MListNode* node = getNode();
    for (MTimeSignatureEvent* event = first; event; event = signatureTrackAccessorSignatureOf(event->getNext())) {
        node->extendRangeToEvent(event, true);
        event->setPosition(msignature::toTicks(int64_t(event->getPosition()) + shift));
        node->extendRangeToEvent(event, true);
    }
    node->setState(MDataNode::kIndexOutOfDate, true);
}
