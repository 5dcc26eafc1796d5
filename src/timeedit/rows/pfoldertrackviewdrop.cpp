// Dropping blocks dragged on a folder's row: the parts inside the selected blocks move, or with the
// copy keys are copied, by the drag's horizontal distance, snapped through the event area.
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "timeedit/rows/pfoldertrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttimedomain.h"

namespace {

UTranslatableString gMoveEvents("Move Events");
UTranslatableString gCopy("Copy");

// Copy modes of MContext::copyEvents.
constexpr int32_t kPlainCopy = 0;
constexpr int32_t kSharedCopy = 2;

// Whether the keys held ask for a copy, and for a shared one, by the "Drag & Drop" keys.
void readCopyKeys(int32_t held, bool& copy, bool& shared)
{
    GEditModifiers* keys = GEditModifierPool::getGlobal().findModifiers("Drag & Drop");
    const int32_t constraint = keys ? keys->getModifier("Constraint Direction") : 4;
    const int32_t m = held & ~constraint;
    shared = m != 0 && m == (keys ? keys->getModifier("Shared Copy") : 3);
    copy = m != 0 && (shared || m == (keys ? keys->getModifier("Copy") : 2));
}

double folderTrackViewDropSecondsAt(PTimeView* view, int32_t x)
{
    TTime time(TTimeDomain::seconds(), 0.0);
    view->xToTime(x, time);
    return time.getValueIn(TTimeDomain::seconds());
}

// The copies of one track's parts go in above what the track holds, keeping their order.
void insertCopies(MCommandBuilder& builder, MContext* context, const std::vector<MEvent*>& group, double shift,
                  bool shared)
{
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (MEvent* part : group)
        lowest = std::min(lowest, part->getPriority());
    MDataNode* node = context->getNode();
    const int32_t next = node ? node->nextEventId() : 0;
    std::vector<MEvent*> copies;
    if (!context->copyEvents(group, copies, shared ? kSharedCopy : kPlainCopy))
        return;
    for (MEvent* copy : copies) {
        // The copy lies outside the model: its start is in the context's domain like the original's.
        const double seconds = std::max(context->toSeconds(copy->getStart()) + shift, 0.0);
        copy->setStart(context->fromSeconds(seconds));
        copy->setPriority(copy->getPriority() + next - lowest);
        builder.insertEvent(copy, context, false); // the insertion takes the copy's reference
    }
}

} // namespace

int32_t PFolderTrackView::dropFolderData(const UPoint& where, UDragPack* pack)
{
    UController* controller = UController::get();
    return dropFolderData(where, pack, controller ? controller->getModifiers() : 0);
}

int32_t PFolderTrackView::dropFolderData(const UPoint& where, UDragPack* pack, int32_t heldKeys)
{
    auto* list = fCast<PTrackViewList>(getParent());
    MFolderDataTrack* track = getDataTrack();
    MEvent* folder = track ? track->getFolderTrack() : nullptr;
    if (!pack || !list || !pack->isSource(list) || !track || (folder && folder->hasEditLock()) ||
        !fCast<MFolderDataEvent>(pack->getObject(0, nullptr)))
        return kNothingDropped;
    bool copy = false;
    bool shared = false;
    readCopyKeys(heldKeys, copy, shared);

    // Where the drag's time reference stood in the list, and where it is now.
    URect selected;
    UPoint grab;
    list->getSelectionRect(list->getSelection(), selected);
    list->getDragOffset(UPoint(selected.left, selected.top), pack, grab);
    const int32_t x1 = selected.left + grab.x;
    const int32_t x2 = x1 + (where.x + getSize().left - pack->getStartPoint().x);
    if (x1 == x2)
        return kNothingDropped;
    double shift = 0.0;
    TTime reference(TTimeDomain::seconds(), 0.0);
    TTime first(TTimeDomain::seconds(), 0.0);
    TTime last(TTimeDomain::seconds(), 0.0);
    if (list->getSelectionStart(nullptr, reference) && list->getSelectionRange(nullptr, first, last)) {
        const double snapPoint = reference.getValueIn(TTimeDomain::seconds());
        shift = folderTrackViewDropSecondsAt(list, x2) - snapPoint;
        TTime landed(TTimeDomain::seconds(), snapPoint + shift);
        list->snapTime(landed, where.y, nullptr, 0);
        shift -= (snapPoint + shift) - landed.getValueIn(TTimeDomain::seconds());
        shift = std::max(shift, -first.getValueIn(TTimeDomain::seconds()));
    } else {
        const double t1 = folderTrackViewDropSecondsAt(list, x1);
        shift = std::max(folderTrackViewDropSecondsAt(list, x2) - t1, -t1);
    }
    if (shift == 0.0)
        return kNothingDropped;

    MCommandBuilder builder(getEvent(), nullptr, false);
    // Every list lives until the commit: the builder keeps pointers to their contexts.
    std::vector<std::unique_ptr<MEditCandidateList>> lists;
    std::vector<MFolderDataEvent*> blocks;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr)
            if (auto* block = fCast<MFolderDataEvent>(event); block && block->isSelected())
                blocks.push_back(block);
    }
    for (MFolderDataEvent* block : blocks) {
        lists.push_back(std::make_unique<MEditCandidateList>(MEditCandidateList::kHoldsContexts));
        MEditCandidateList& candidates = *lists.back();
        track->collectCandidates(block, candidates);
        if (!copy) {
            for (int32_t i = 0; i < candidates.getCount(); ++i) {
                MContext* context = candidates.getContext(i);
                MEvent* part = candidates.getEvent(i);
                const double seconds = std::max(context->getStartSeconds(part) + shift, 0.0);
                builder.moveEvent(part, context, context->fromSeconds(seconds), false, -1);
            }
            continue;
        }
        // Copies go track by track: one group per context, its parts taken from the last.
        std::vector<bool> taken(size_t(candidates.getCount()), false);
        for (int32_t i = 0; i < candidates.getCount(); ++i) {
            if (taken[size_t(i)])
                continue;
            MContext* context = candidates.getContext(i);
            std::vector<MEvent*> group;
            for (int32_t j = candidates.getCount() - 1; j >= i; --j)
                if (!taken[size_t(j)] && candidates.getContext(j) == context) {
                    taken[size_t(j)] = true;
                    group.push_back(candidates.getEvent(j));
                }
            insertCopies(builder, context, group, shift, shared);
        }
    }
    if (!builder.commit(copy ? gCopy.getText() : gMoveEvents.getText()))
        return kNothingDropped;
    return copy ? kCopied : kMoved;
}
