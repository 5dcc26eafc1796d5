// Editing the blocks of a folder's lane: each edit reaches the events of the folder's tracks that a
// block covers, through the edit methods of their own tracks.
#include "engine/mfolderdataeditmethods.h"

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/mfolderdatatrack.h"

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

} // namespace

MFolderDataEditMethods& MFolderDataEditMethods::getInstance()
{
    static MFolderDataEditMethods instance;
    return instance;
}

bool MFolderDataEditMethods::canEnter(const MEvent* event) { return event && event->isKindOf("MFolderDataEvent"); }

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

bool MFolderDataEditMethods::cropRange(MCommandBuilder&, MContext*, double, double, bool, MAccessor* accessor)
{
    releaseAccessor(accessor);
    return false;
}
