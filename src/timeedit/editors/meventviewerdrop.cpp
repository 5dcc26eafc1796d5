// The event viewer's side of drag and drop: which feedback a drag over it shows, which dragged
// objects fit its current context, and drops from its own selection or from another editor.
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udragpack.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventdragfeedback.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"

namespace {

// The live preview draws this many events at most; more get the framework's outline.
constexpr int32_t kMaxPreviewEvents = 20;

} // namespace

bool MEventViewer::onDragEnter(UDragPack* pack, const UPoint& where)
{
    GSelectionDragFeedback* feedback = nullptr;
    GSelection* selection = getSelection();
    if (!pack->isSource(this)) {
        feedback = new MEventDropMarker(this, *pack);
    } else if (selection && selection->getKind() == GSelection::kObjectKind) {
        MEditCandidateList events;
        static_cast<void>(collectSelection(events));
        PTimeSnapper* snapper = getSnapper();
        if (snapper && snapper->isShuffle())
            feedback = new MShuffleInsertFeedback(this, *pack, events);
        else if (events.getCount() <= kMaxPreviewEvents && !(editFlags_ & kNoLiveDrag))
            feedback = new MEventMoveFeedback(this, *pack, events);
    }
    if (!feedback)
        return MTimeView::onDragEnter(pack, where);
    if (GEditController* controller = getEditController())
        controller->setManipulating(true);
    pack->setFeedback(feedback);
    return true;
}

bool MEventViewer::canAcceptObject(UDragPack* pack, CmObject* object)
{
    MContext* context = getContext();
    if (!object || !context)
        return false;
    if (!object->isClass<MTransferMatrix>())
        return context->acceptsObject(object);
    auto* matrix = static_cast<MTransferMatrix*>(object);
    MTrackEvent* track = context->getTrackEvent();
    if (!track)
        return false;
    MTransferTrack* row = matrix->findTrack(track->getClassName());
    if (!row || !(row->getDomain() == context->getDomain()))
        return false;
    for (CmIDLink* link = row->getFirstEvent(); link; link = link->getNext())
        if (canAcceptObject(pack, link))
            return true;
    return false;
}

bool MEventViewer::canDropObject(const UPoint&, CmObject* object)
{
    return canAcceptObject(UDragPack::getCurrent(), object);
}

CmObject* MEventViewer::createDragObject(GSelection* selection)
{
    return MEditContextOwner::createTransferMatrix(selection, false);
}

bool MEventViewer::onDrop(const UPoint& where, UDragPack* pack)
{
    if (MTimeView::onDrop(where, pack))
        return true;
    return !pack->isSource(this) && dropFromElsewhere(where, pack);
}

// Events dragged from another editor are pasted as copies where they are dropped, in one step.
bool MEventViewer::dropFromElsewhere(const UPoint& where, UDragPack* pack)
{
    FRef<MTransferMatrix> matrix = fRetain(fCast<MTransferMatrix>(pack->getObject(0, "MTransferMatrix")));
    if (!matrix) {
        auto* selection = fCast<GSelection>(pack->getObject(0, "GSelection"));
        GViewer* source = selection ? selection->getViewer() : nullptr;
        if (source)
            matrix = FRef<MTransferMatrix>::adopt(fCast<MTransferMatrix>(source->createDragObject(selection)));
    }
    if (!matrix || !canAcceptObject(pack, matrix.get()))
        return false;
    TTime time;
    PTimeScale* scale = getTimeScale();
    if (!scale || !scale->xToTime(where.x, time))
        return false;
    snapTime(time, where.y, nullptr, 0);
    int32_t vertical = -1;
    if (!(editFlags_ & kNoValueAxis) && !yToValue(where.y, vertical))
        vertical = -1;
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    if (!pasteTransferMatrix(*matrix, time.getSeconds(), macro.get(), vertical, MEditContextOwner::kPasteSnapAligned,
                             nullptr))
        return false;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Paste"));
    macro->executeWithActionIfNotEmpty(action.get(), meditText::paste.getText(), fCast<MRoot>(getEvent()));
    pack->setDropResult(UDragPack::kCopied);
    return true;
}
