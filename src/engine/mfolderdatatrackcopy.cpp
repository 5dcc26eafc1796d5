// Copy and paste on a folder's lane: the events under selected blocks copied into a transfer folder,
// one row per run of events of one track, and a transfer folder pasted back into the folder's tracks
// by the rows' track order.
#include <algorithm>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mtransfertrack.h"

MTransferFolder* MFolderDataTrack::copyRange(MContext* context, const std::vector<MEvent*>& selection, double from,
                                             double to)
{
    std::vector<MTrackEvent*> tracks;
    collectTracks(tracks);
    MTransferFolder* result = nullptr;
    std::vector<MEvent*> run;
    MContext* runContext = nullptr;
    // Hands the run so far to a new row numbered by its track's place in the folder.
    auto handOver = [&]() {
        MTransferTrack* row = run.empty() ? nullptr : buildTransferTrack(run, runContext, from, to);
        run.clear();
        if (!row)
            return;
        auto found = std::find(tracks.begin(), tracks.end(), runContext->getTrackEvent());
        row->setRowIndex(found == tracks.end() ? -1 : int32_t(found - tracks.begin()));
        if (!result)
            result = new MTransferFolder(context, 0);
        result->addChild(row);
    };
    for (MEvent* selected : selection) {
        if (!selected || !selected->isKindOf<MFolderDataEvent>())
            continue;
        auto* block = static_cast<MFolderDataEvent*>(selected);
        MEditCandidateList* candidates = block->getCandidateList();
        if (!candidates) {
            candidates = new MEditCandidateList(MEditCandidateList::kHoldsContexts);
            collectCandidates(block, *candidates);
            block->setCandidateList(candidates);
        }
        for (int32_t i = 0; i < candidates->getCount(); ++i) {
            MEvent* event = candidates->getEvent(i);
            MContext* eventContext = candidates->getContext(i);
            if (!event || !eventContext)
                continue;
            if (eventContext != runContext) {
                handOver();
                runContext = eventContext;
            }
            const double s = eventContext->getStartSeconds(event);
            const double e = event->isPointEvent() ? s : eventContext->getEndSeconds(event);
            if (s < to && e > from)
                run.push_back(event);
        }
        handOver();
    }
    return result;
}

MTransferTrack* MFolderDataTrack::buildTransferTrack(const std::vector<MEvent*>& events, MContext* context, double from,
                                                     double to)
{
    std::vector<MEvent*> copies;
    if (!context || !context->copyEvents(events, copies, 0))
        return nullptr;
    MTransferTrack* row = nullptr;
    for (MEvent* copy : copies) {
        const double s = context->getStartSeconds(copy);
        const double e = context->getEndSeconds(copy);
        if (s < from)
            copy->cropStart(context, from - s);
        if (e > to)
            copy->trimEnd(context, e - to);
        // Rows hold their events relative to the copied range.
        context->setStartSeconds(copy, context->getStartSeconds(copy) - from);
        if (!row)
            row = new MTransferTrack(context, 0);
        row->addEvent(copy);
    }
    return row;
}

bool MFolderDataTrack::pasteRange(MCommandBuilder& builder, MTransferFolder* folder, double from, double to,
                                  bool shared)
{
    if (!folder)
        return false;
    MEditContextList contexts;
    collectContexts(contexts);
    for (auto* row = folder->getFirstChild(); row; row = static_cast<MTransferTrack*>(row->getNext())) {
        if (!row->getFirstEvent())
            continue;
        const int32_t index = row->getRowIndex();
        if (index < 0 || index >= int32_t(contexts.size()))
            return false;
        MEditContext* target = contexts[size_t(index)].get();
        MTrackEvent* track = target->getTrackEvent();
        const char* sourceClass = row->getSourceClass().getText();
        if (!track || !track->isKindOf(sourceClass ? sourceClass : ""))
            return false;
        MEventEditMethods* methods = track->getEditMethods();
        std::vector<MEvent*> accepted;
        for (auto* event = static_cast<MEvent*>(row->getFirstEvent()); event;
             event = static_cast<MEvent*>(event->getNext()))
            if (methods->acceptsObject(event))
                accepted.push_back(event);
        std::vector<MEvent*> copies;
        if (!methods->copyEvents(target->getRoot(), accepted, copies, shared ? 2 : 0))
            return false;
        // Automation replaces what lies in the range.
        if (track->getTrackFlags() & MTrackEvent::kAutomationTrack)
            methods->deleteRange(builder, target, from, to - from, false, nullptr, false);
        const double localFrom = target->fromSeconds(from);
        const double localTo = target->fromSeconds(to);
        MRemoveOverlapsPostCommand* overlaps = nullptr; // held by the builder's post macro
        for (MEvent* copy : copies) {
            copy->setStart(copy->getStart() + localFrom);
            const bool atEnd = copy->isPointEvent() && copy->getStart() == localTo;
            if (copy->getStart() >= localTo && !atEnd) {
                copy->release();
                continue;
            }
            if (!copy->isPointEvent() && target->getEndSeconds(copy) > to)
                target->setEndSeconds(copy, to);
            builder.insertEvent(copy, target, false);
            if (!methods->deleteOverlaps())
                continue;
            if (!overlaps) {
                overlaps = new MRemoveOverlapsPostCommand(target, copy);
                builder.addPostCommand(overlaps);
            } else {
                overlaps->addEvent(copy);
            }
        }
    }
    return true;
}
