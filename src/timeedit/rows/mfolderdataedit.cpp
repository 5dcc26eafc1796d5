// The edits a folder's block passes on to the parts inside it: splitting them at a time, gluing
// them to the parts of the next block and sizing them with the block's dragged edge.
#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/mfolderdataimage.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttimedomain.h"

namespace {

UTranslatableString gSplit("Split");
UTranslatableString gGlue("Glue");
UTranslatableString gSizeEvents("Size Events");

double folderDataEditSecondsAt(MTimeView* view, int32_t x)
{
    TTime time(TTimeDomain::seconds(), 0.0);
    view->xToTime(x, time);
    return time.getValueIn(TTimeDomain::seconds());
}

int32_t xOf(PTimeView* view, double seconds)
{
    int32_t x = 0;
    view->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
    return x;
}

// A track (the context's event) with an edit lock keeps its parts as they are.
bool folderDataEditTrackLocked(MContext* context)
{
    MEvent* track = context ? context->getEvent() : nullptr;
    return track && track->hasEditLock();
}

struct Pick {
    MEvent* part;
    MContext* context;
};

// One pick per run of candidates of one track: the part that better(a, b) prefers; for sizing
// leaving out the parts a size may not touch.
template <typename Better>
void pickPerTrack(const MEditCandidateList& candidates, std::vector<Pick>& picks, bool forSizing, Better better)
{
    int32_t i = 0;
    while (i < candidates.getCount()) {
        MContext* context = candidates.getContext(i);
        MDataNode* node = context ? context->getNode() : nullptr;
        MEvent* chosen = nullptr;
        const bool locked = forSizing && folderDataEditTrackLocked(context);
        for (; i < candidates.getCount(); ++i) {
            MContext* other = candidates.getContext(i);
            if ((other ? other->getNode() : nullptr) != node)
                break;
            MEvent* part = candidates.getEvent(i);
            if (!part || locked || (forSizing && ((part->getFlags() & MEvent::kSizeLocked) || part->lastsUntilNext())))
                continue;
            if (!chosen || better(context, part, chosen))
                chosen = part;
        }
        if (chosen)
            picks.push_back({chosen, context});
    }
}

} // namespace

bool MFolderDataImage::splitAt(const UPoint& where)
{
    MTimeView* view = getView();
    MFolderDataTrack* track = dataTrack();
    auto* block = view ? fCast<MFolderDataEvent>(view->findObjectAt(where)) : nullptr;
    if (!block || !track)
        return false;
    TTime at(TTimeDomain::seconds(), folderDataEditSecondsAt(view, where.x));
    if (PTimeSnapper* snapper = view->getSnapper(); snapper && view->isSnapOn() && !snapper->isShuffle())
        snapper->snap(at, nullptr, 0);
    const double t = at.getValueIn(TTimeDomain::seconds());
    // A fresh list: the block's own one goes when the split rebuilds the blocks.
    MEditCandidateList candidates(MEditCandidateList::kHoldsContexts);
    track->collectCandidates(block, candidates);
    if (candidates.getCount() == 0)
        return false;
    MCommandBuilder builder(view->getEvent(), nullptr, false);
    for (int32_t i = 0; i < candidates.getCount(); ++i) {
        MEvent* part = candidates.getEvent(i);
        MContext* context = candidates.getContext(i);
        if (context->getStartSeconds(part) < t && t < context->getEndSeconds(part))
            builder.splitEvent(part, context, t);
    }
    builder.commit(gSplit.getText());
    return true;
}

bool MFolderDataImage::glueAt(const UPoint& where)
{
    MTimeView* view = getView();
    MFolderDataTrack* track = dataTrack();
    auto* block = view && track ? fCast<MFolderDataEvent>(view->findObjectAt(where)) : nullptr;
    if (!block)
        return false;
    const double t = folderDataEditSecondsAt(view, where.x);
    const double blockEnd = block->getStart() + block->getLength();
    MFolderDataEvent* neighbour = nullptr;
    double best = DBL_MAX;
    {
        // The accessor's read lock must go before the commit, which writes.
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(view->createAccessor(0, nullptr));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            auto* other = fCast<MFolderDataEvent>(event);
            if (!other || other == block || (other->getFlags() & MEvent::kOthersLocked))
                continue;
            const double start = other->getStart();
            const double end = start + other->getLength();
            if (start >= blockEnd && !neighbour) {
                neighbour = other;
                break;
            }
            if (end >= t && end - t < best) {
                best = end - t;
                neighbour = other;
            }
            if (start >= t && start - t < best) {
                best = start - t;
                neighbour = other;
            }
        }
    }
    if (!neighbour)
        return false;
    MEditCandidateList first(MEditCandidateList::kHoldsContexts);
    MEditCandidateList second(MEditCandidateList::kHoldsContexts);
    track->collectCandidates(block, first);
    track->collectCandidates(neighbour, second);
    // Per track: the block's latest ending part and the neighbour's earliest starting one.
    std::vector<Pick> ends;
    pickPerTrack(first, ends, false,
                 [](MContext* c, MEvent* a, MEvent* b) { return c->getEndSeconds(a) > c->getEndSeconds(b); });
    std::vector<Pick> starts;
    for (int32_t i = 0; i < second.getCount(); ++i) {
        MContext* context = second.getContext(i);
        MEvent* part = second.getEvent(i);
        auto same = std::find_if(starts.begin(), starts.end(),
                                 [context](const Pick& p) { return p.context->getNode() == context->getNode(); });
        if (same == starts.end())
            starts.push_back({part, context});
        else if (context->getStartSeconds(part) < context->getStartSeconds(same->part))
            same->part = part;
    }
    MCommandBuilder builder(view->getEvent(), nullptr, false);
    for (const Pick& a : ends) {
        for (auto b = starts.begin(); b != starts.end(); ++b) {
            if (b->context->getNode() != a.context->getNode())
                continue;
            MEvent* glued = a.part->glue(a.context, b->part);
            if (!glued)
                continue;
            auto* replace = new MReplaceCommand(a.context->getNode(), a.part, glued);
            replace->addRemoved(b->part);
            builder.addCommand(replace);
            starts.erase(b);
            break;
        }
    }
    builder.commit(gGlue.getText());
    return true;
}

bool MFolderDataImage::finishSize(GManipulator* manipulator)
{
    auto* sizing = fCast<GSizeManipulator>(manipulator);
    MTimeView* view = getView();
    MFolderDataTrack* track = dataTrack();
    auto* list = view ? fCast<PTrackViewList>(view->getParent()) : nullptr;
    if (!sizing || !track || !list || !fCast<MFolderDataEvent>(sizing->getObject()))
        return false;
    URect now, old;
    sizing->getNewSize(now);
    sizing->getOldSize(old);
    const int32_t dl = now.left - old.left;
    const int32_t dr = now.right - old.right;
    const int32_t mode = view->getSizingMode();
    const auto snapped = [list](double seconds) {
        TTime time(TTimeDomain::seconds(), seconds);
        list->snapTime(time, 0, nullptr, 0);
        return time.getValueIn(TTimeDomain::seconds());
    };
    MCommandBuilder builder(view->getEvent(), nullptr, false);
    // Every list stays alive until the commit: the builder keeps their contexts.
    std::vector<std::unique_ptr<MEditCandidateList>> lists;
    std::vector<MFolderDataEvent*> blocks;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr)
        if (auto* block = fCast<MFolderDataEvent>(event))
            if (block->isSelected() || block == sizing->getObject())
                blocks.push_back(block);
    accessor = FRef<MAccessor>();
    for (MFolderDataEvent* block : blocks) {
        lists.push_back(std::make_unique<MEditCandidateList>(MEditCandidateList::kHoldsContexts));
        MEditCandidateList& candidates = *lists.back();
        track->collectCandidates(block, candidates);
        std::vector<Pick> picks;
        const double oldS = block->getStart();
        const double oldE = oldS + block->getLength();
        double newS = oldS;
        double newE = oldE;
        if (dl != 0) {
            newS = snapped(folderDataEditSecondsAt(list, xOf(list, oldS) + dl));
            pickPerTrack(candidates, picks, true, [](MContext* c, MEvent* a, MEvent* b) {
                return c->getStartSeconds(a) < c->getStartSeconds(b);
            });
        }
        if (dr != 0) {
            newE = snapped(folderDataEditSecondsAt(list, xOf(list, oldE) + dr));
            std::vector<Pick> ends;
            pickPerTrack(candidates, ends, true, [](MContext* c, MEvent* a, MEvent* b) {
                return c->getEndSeconds(a) > c->getEndSeconds(b);
            });
            for (const Pick& p : ends)
                if (p.context->getEndSeconds(p.part) > 0.0)
                    picks.push_back(p);
        }
        if (newS == oldS && newE == oldE)
            continue;
        for (const Pick& p : picks) {
            const uint32_t flags = p.part->getFlags();
            if (folderDataEditTrackLocked(p.context) || p.part->lastsUntilNext() || (flags & MEvent::kSizeLocked) ||
                (mode == MTimeView::kSizingMovesContents && (flags & MEvent::kPositionLocked)))
                continue;
            double minS = 0, maxS = 0, minE = 0, maxE = 0;
            if (!p.part->getHitRange(p.context, true, minS, maxS, minE, maxE))
                continue;
            if (newS != oldS) {
                const double s = p.context->getStartSeconds(p.part) + (newS - oldS);
                if (s > maxS) {
                    builder.removeEvent(p.part, p.context, false);
                    continue;
                }
                const double local = p.context->fromSeconds(std::max(s, minS));
                if (local != p.part->getStart()) {
                    if (mode == MTimeView::kSizingMovesContents)
                        builder.moveStart(p.part, p.context, local);
                    else
                        builder.sizeStart(p.part, p.context, local);
                }
            }
            if (newE != oldE) {
                const double e = p.context->getEndSeconds(p.part) + (newE - oldE);
                if (e < minE) {
                    builder.removeEvent(p.part, p.context, false);
                    continue;
                }
                const double local = p.context->fromSeconds(std::min(e, maxE));
                if (local != p.context->getEndLocal(p.part)) {
                    if (mode == MTimeView::kSizingMovesContents)
                        builder.moveEnd(p.part, p.context, local);
                    else
                        builder.sizeEnd(p.part, p.context, local, nullptr);
                }
            }
        }
    }
    builder.commit(gSizeEvents.getText());
    return true;
}
