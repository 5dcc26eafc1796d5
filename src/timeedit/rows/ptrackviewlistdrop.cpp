// The event area's side of drag and drop: the feedback of a drag over it, whether a drag of its
// selection may end at a point, the snap offset of dragged material, and drops of objects and
// transfer matrices from elsewhere, inserted at the drop time and row as one step.
#include <algorithm>
#include <memory>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mfolderdataevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptrackdragfeedback.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

// The live preview draws this many objects at most.
constexpr int32_t kMaxPreviewObjects = 20;

// The selected events the row's context holds, in row order.
template <typename Visit>
void forSelectedIn(PTrackView& row, GSelection& selection, Visit visit)
{
    MContext* context = row.getContext();
    FRef<MAccessor> accessor = context ? FRef<MAccessor>::adopt(row.createAccessor(0, context)) : FRef<MAccessor>();
    while (MEvent* event = accessor ? accessor->getNext() : nullptr)
        if (selection.contains(event))
            visit(event, *context);
}

} // namespace

bool PTrackViewList::onDragEnter(UDragPack* pack, const UPoint& where)
{
    GSelectionDragFeedback* feedback = nullptr;
    GSelection* selection = getSelection();
    if (pack->isSource(this)) {
        if (countRows() > 0 && selection && selection->getKind() == GSelection::kObjectKind) {
            PTimeSnapper* snapper = getSnapper();
            if (snapper && snapper->isShuffle())
                feedback = new SnappedDragMarker(this, *pack);
            else if (selection->getCount() <= kMaxPreviewObjects)
                feedback = new EventDragPreview(this, *pack);
        }
    } else {
        // A drag from one of the rows is theirs.
        for (int32_t i = 0; i < countRows(); ++i)
            if (pack->isSource(getRowAt(i)))
                return false;
        feedback = new DropInsertMarker(this, *pack);
    }
    if (!feedback)
        return MTimeView::onDragEnter(pack, where);
    if (GEditController* controller = getEditController())
        controller->setManipulating(true);
    pack->setFeedback(feedback);
    return true;
}

int32_t PTrackViewList::getDragRowDelta(UDragPack& pack, int32_t y) const
{
    int32_t delta = getRowIndexAt(y) - getRowIndexAt(pack.getStartPoint().y);
    const int32_t top = getRowIndexAt(pack.getFeedbackRect().top);
    if (top >= 0 && top + delta < 0)
        delta = -top;
    return delta;
}

bool PTrackViewList::canAcceptDrop(const UPoint& where, UDragPack* pack)
{
    if (!pack->isSource(this))
        return MTimeView::canAcceptDrop(where, pack);
    int32_t delta = getRowIndexAt(where.y) - getRowIndexAt(pack->getStartPoint().y);
    if (delta == 0)
        return true;
    delta = std::max(delta, -std::max(getRowIndexAt(pack->getFeedbackRect().top), 0));
    GSelection* selection = getSelection();
    if (delta == 0 || !selection || countRows() == 0)
        return true;
    auto* range = fCast<PRangeSelection>(selection);
    bool accepted = true;
    for (int32_t i = 0; i < countRows() && accepted; ++i) {
        PTrackView* row = getRowAt(i);
        if (!row || (range && (i < range->firstRow() || i > range->lastRow())))
            continue;
        PTrackView* target = getRowAt(i + delta);
        auto test = [&](CmObject* object) {
            if (!target)
                return MTrackEvent::canCreateTrackFor(object, 0);
            MTrackEvent* track = target->getTrack();
            MContext* context = target->getContext();
            return track && !track->hasEditLock() && context && context->acceptsObject(object);
        };
        if (range) {
            int32_t top = 0, bottom = 0;
            CmLinkedList found;
            if (getRowSpan(i, top, bottom) &&
                row->findObjectsInRect(URect(0, 0, row->getClientRect().getWidth(), bottom - top), found))
                for (int32_t n = 0; n < found.getCount() && accepted; ++n)
                    accepted = test(found.at(n));
        } else {
            forSelectedIn(*row, *selection, [&](MEvent* event, MContext&) { accepted = accepted && test(event); });
        }
    }
    return accepted;
}

bool PTrackViewList::canDropObject(const UPoint& where, CmObject* object)
{
    return canAcceptObject(where, object);
}

bool PTrackViewList::canAcceptObject(const UPoint& where, CmObject* object)
{
    if (!object)
        return false;
    const int32_t base = getRowIndexAt(where.y);
    auto* matrix = fCast<MTransferMatrix>(object);
    if (!matrix) {
        PTrackView* row = getRowAt(base);
        if (!row)
            return MTrackEvent::canCreateTrackFor(object, 0);
        MContext* context = row->getContext();
        MTrackEvent* track = row->getTrack();
        return context && !(track && track->hasEditLock()) && context->acceptsObject(object);
    }
    if (countRows() == 0 || matrix->countTracks() == 0)
        return true;
    for (auto* from = matrix->getFirstTrack(); from; from = fCast<MTransferTrack>(from->getNext())) {
        PTrackView* target = getRowAt(base + from->getRowIndex() - matrix->getFirstTrackIndex());
        MContext* context = target ? target->getContext() : nullptr;
        MTrackEvent* track = target ? target->getTrack() : nullptr;
        if (!target || !context || !track)
            return true; // a new track will be made
        if (track->hasEditLock())
            return false;
        if (context->acceptsObject(from))
            return true;
        const char* source = from->getSourceClass().getText();
        if (source && !track->isKindOf(source))
            return false;
        for (CmIDLink* link = from->getFirstEvent(); link; link = link->getNext())
            if (context->acceptsObject(link))
                return true;
    }
    return false;
}

bool PTrackViewList::getFirstDraggedEvent(GSelection* selection, double& start, double& snapOffset)
{
    if (!selection || fCast<PRangeSelection>(selection))
        return false;
    MEvent* first = nullptr;
    MContext* firstContext = nullptr;
    for (int32_t i = 0; i < countRows(); ++i)
        if (PTrackView* row = getRowAt(i))
            forSelectedIn(*row, *selection, [&](MEvent* event, MContext& context) {
                const double seconds = context.getStartSeconds(event);
                if (!first || seconds < start) {
                    first = event;
                    firstContext = &context;
                    start = seconds;
                }
            });
    if (!first)
        return false;
    snapOffset = firstContext->eventTimeToSeconds(first, first->getSnapOffset()) - start;
    PTimeSnapper* snapper = getSnapper();
    if ((snapper && snapper->isShuffle()) || snapOffset < 0.0 || snapOffset > firstContext->getLengthSeconds(first))
        snapOffset = 0.0;
    return true;
}

bool PTrackViewList::getDragOffset(const UPoint& where, UDragPack* pack, UPoint& out)
{
    if (fCast<PRangeSelection>(getSelection()))
        return true;
    PTimeSnapper* snapper = getSnapper();
    if (snapper && snapper->isShuffle()) {
        out.x = (pack ? pack->getStartPoint().x : where.x) - where.x;
        return true;
    }
    double start = 0.0;
    double snap = 0.0;
    int32_t x = 0;
    if (getFirstDraggedEvent(getSelection(), start, snap) && timeToX(TTime(TTimeDomain::seconds(), start + snap), x))
        out.x = x - where.x;
    return true;
}

bool PTrackViewList::onDrop(const UPoint& where, UDragPack* pack)
{
    // Folder content dragged inside the area is the folder row's own.
    if (pack->isSource(this) && fCast<MFolderDataEvent>(pack->getObject(0, "CmObject"))) {
        const int32_t index = getRowIndexAt(where.y);
        PTrackView* row = getRowAt(index);
        int32_t top = 0, bottom = 0;
        if (!row || !getRowSpan(index, top, bottom))
            return false;
        UPoint local = where;
        local.y -= top;
        return row->onDrop(local, pack);
    }
    // A drag of the selection inside the area arrives as the "Move" or "Duplicate" command there.
    if (MTimeView::onDrop(where, pack))
        return true;
    if (pack->isSource(this))
        return false;
    convertDragPack(pack);

    FRef<MTransferMatrix> matrix = fRetain(fCast<MTransferMatrix>(pack->getObject(0, "MTransferMatrix")));
    if (!matrix) {
        matrix = FRef<MTransferMatrix>::adopt(new MTransferMatrix);
        for (int32_t i = 0; i < pack->countItems(); ++i)
            if (CmObject* object = pack->getObject(i, "FShared"))
                matrix->addEntry(std::make_unique<MTransferEntry>(object, 0.0));
        if (matrix->countEntries() == 0)
            return false;
    }
    TTime time;
    PTimeScale* scale = getTimeScale();
    if (!scale || !scale->xToTime(where.x, time))
        return false;
    snapTime(time, -1, pack, 0);
    int32_t row = std::max(getRowIndexAt(where.y), 0);
    if (matrix->getFirstTrackIndex() > 0)
        row -= matrix->getFirstTrackIndex();

    // The dropped material becomes the selection.
    GSelection* selection = findSelection();
    if (selection && selection->getKind() == GSelection::kObjectKind && !selection->isEmpty()) {
        hideSelection(selection);
        selection->removeAll();
    }
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    if (!insertTransferMatrix(*matrix, time.getSeconds(), macro.get(), row, kAlignSnapPoint, nullptr))
        return false;
    macro->executeIfNotEmpty(UTranslator::get().translate("Drop into project"), getRoot());
    pack->setDropResult(UDragPack::kCopied);
    return true;
}
