// Editing the blocks of a folder's lane: each edit reaches the events of the folder's tracks that a
// block covers, through the edit methods of their own tracks.
#include "engine/mfolderdataeditmethods.h"

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/meventwalk.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mfoldertrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtrackrangeaction.h"
#include "engine/mtransfertrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"

namespace {

void releaseAccessor(MAccessor* accessor)
{
    if (accessor)
        accessor->release();
}

MEventEditMethods* methodsOf(MContext* context)
{
    MEvent* owner = context ? context->getEvent() : nullptr;
    return owner ? owner->getEditMethods() : nullptr;
}

MFolderDataTrack* laneOf(MContext* context)
{
    MEvent* event = context ? context->getEvent() : nullptr;
    return fCast<MFolderDataTrack>(event);
}

enum class RangeEdit { kInsertSilence, kDeleteTime, kDeleteRange, kSplitRange };

// Walks the folder's track list with the track range action of the kind; the accessor, which has
// no use here, is released whatever the answer.
bool editFolderRange(RangeEdit kind, MCommandBuilder& builder, MContext* context, double from, double length,
                     bool testOnly, bool option, MAccessor* accessor)
{
    FRef<MAccessor> given = FRef<MAccessor>::adopt(accessor);
    MFolderDataTrack* lane = laneOf(context);
    MFolderTrack* folder = lane ? lane->getFolderTrack() : nullptr;
    MEditContext* folderContext = lane ? lane->getFolderContext() : nullptr;
    if (!folder || !folderContext || !folder->getNode())
        return false;
    if (folder->isExpanded()) {
        // With the tracks shown, the lane's edit would repeat the one the tracks themselves get.
        if (kind == RangeEdit::kInsertSilence)
            return false;
        if (builder.countContexts() != 1 && !testOnly)
            return false;
    }
    switch (kind) {
    case RangeEdit::kInsertSilence: {
        MInsertSilenceAction action(builder, from, length, testOnly, option);
        walkNodeEvents(folder->getNode(), folderContext, action);
        return action.getResult();
    }
    case RangeEdit::kDeleteTime: {
        MDeleteTimeAction action(builder, from, length, testOnly, option);
        walkNodeEvents(folder->getNode(), folderContext, action);
        return action.getResult();
    }
    case RangeEdit::kDeleteRange: {
        MDeleteRangeAction action(builder, from, length, testOnly, option);
        walkNodeEvents(folder->getNode(), folderContext, action);
        return action.getResult();
    }
    case RangeEdit::kSplitRange: {
        MSplitRangeAction action(builder, from, length, testOnly, option);
        walkNodeEvents(folder->getNode(), folderContext, action);
        return action.getResult();
    }
    }
    return false;
}

} // namespace

MFolderDataEditMethods& MFolderDataEditMethods::getInstance()
{
    static MFolderDataEditMethods instance;
    return instance;
}

bool MFolderDataEditMethods::canEnter(const MEvent* event) { return event && event->isKindOf<MFolderDataEvent>(); }

bool MFolderDataEditMethods::removeEvent(MCommandBuilder& builder, MContext* context, MEvent* event)
{
    if (!canEnter(event))
        return false;
    MEditCandidateList* candidates = MFolderDataTrack::getCandidates(context, event);
    if (!candidates)
        return true;
    for (int32_t i = 0; i < candidates->getCount(); ++i) {
        MEvent* covered = candidates->getEvent(i);
        if (covered && builder.removeEvent(covered, candidates->getContext(i), false))
            covered->setSelected(false);
    }
    return true;
}

bool MFolderDataEditMethods::setMuted(MContext* context, MEvent* event, bool muted)
{
    if (!canEnter(event))
        return false;
    if (MEditCandidateList* candidates = MFolderDataTrack::getCandidates(context, event)) {
        for (int32_t i = 0; i < candidates->getCount(); ++i) {
            MEvent* covered = candidates->getEvent(i);
            MContext* coveredContext = candidates->getContext(i);
            if (!covered)
                continue;
            if (MEventEditMethods* methods = methodsOf(coveredContext))
                methods->setMuted(coveredContext, covered, muted);
            covered->setSelected(false);
        }
    }
    event->setSelected(true);
    // The next update of the lane recomputes the mute states instead of rebuilding the blocks.
    if (MDataNode* node = context ? context->getNode() : nullptr)
        node->setFlags(MDataNode::kMuteStatesOnly);
    return true;
}

MTransferTrack* MFolderDataEditMethods::copyRange(MContext* context, double from, double length,
                                                 int32_t transferArgument, int32_t mode)
{
    MFolderDataTrack* lane = laneOf(context);
    if (!lane)
        return nullptr;
    MEditContextList contexts;
    lane->collectContexts(contexts);
    MTransferFolder* result = nullptr;
    for (size_t i = 0; i < contexts.size(); ++i) {
        MEditContext* trackContext = contexts[i].get();
        // A folder inside counts in the track order, but its tracks follow with rows of their own:
        // copying its track list would duplicate whole tracks.
        MTrackEvent* track = trackContext->getTrackEvent();
        if (track && track->isFolderTrack())
            continue;
        MEventEditMethods* methods = methodsOf(trackContext);
        MTransferTrack* row = methods ? methods->copyRange(trackContext, from, length, int32_t(i), mode) : nullptr;
        if (!row)
            continue;
        if (!result)
            result = new MTransferFolder(context, transferArgument);
        result->addChild(row);
    }
    return result;
}

bool MFolderDataEditMethods::cropRange(MCommandBuilder&, MContext*, double, double, bool, MAccessor* accessor)
{
    releaseAccessor(accessor);
    return false;
}

bool MFolderDataEditMethods::insertSilence(MCommandBuilder& builder, MContext* context, double at, double length,
                                           bool testOnly, bool keepLocal, MAccessor* accessor)
{
    return editFolderRange(RangeEdit::kInsertSilence, builder, context, at, length, testOnly, keepLocal, accessor);
}

bool MFolderDataEditMethods::deleteTime(MCommandBuilder& builder, MContext* context, double from, double length,
                                        bool testOnly, bool keepLocal, MAccessor* accessor)
{
    return editFolderRange(RangeEdit::kDeleteTime, builder, context, from, length, testOnly, keepLocal, accessor);
}

bool MFolderDataEditMethods::deleteRange(MCommandBuilder& builder, MContext* context, double from, double length,
                                         bool testOnly, MAccessor* accessor, bool force)
{
    return editFolderRange(RangeEdit::kDeleteRange, builder, context, from, length, testOnly, force, accessor);
}

bool MFolderDataEditMethods::splitRange(MCommandBuilder& builder, MContext* context, double at, double length,
                                        bool testOnly, bool selectedOnly, MAccessor* accessor)
{
    return editFolderRange(RangeEdit::kSplitRange, builder, context, at, length, testOnly, selectedOnly, accessor);
}
