// The context owner's transfer matrices: copying a selection into a matrix and pasting matrices and
// clipboard objects back as fresh copies, gathered into one undoable step.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "frame/base/fcast.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/controls/uclipboard.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meditcontextowner.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"

namespace {

// A context takes a copied row's events when its edit methods accept them or when it edits a
// track of the same kind as the row was copied from.
bool acceptsRow(MContext* context, const MTransferTrack& row, MEvent* item)
{
    if (context->acceptsObject(item))
        return true;
    const MTrackEvent* track = context->getTrackEvent();
    const char* own = track ? track->getClassName() : "";
    const char* source = row.getSourceClass().getText() ? row.getSourceClass().getText() : "";
    return std::strcmp(own, source) == 0;
}

std::vector<MEvent*> rowEvents(const MTransferTrack& row)
{
    std::vector<MEvent*> events;
    for (CmIDLink* link = row.getFirstEvent(); link; link = link->getNext())
        if (MEvent* event = fCast<MEvent>(link))
            events.push_back(event);
    return events;
}

// The shift of the copies' values that puts the highest one (the lowest with lowest) on the target,
// keeping their distances; never below 0, nor above the maximum when there is one.
int32_t verticalShift(const std::vector<MEvent*>& copies, int32_t target, bool lowest, int32_t maximum)
{
    if (copies.empty())
        return 0;
    int32_t low = copies.front()->getVerticalValue();
    int32_t high = low;
    for (MEvent* copy : copies) {
        low = std::min(low, copy->getVerticalValue());
        high = std::max(high, copy->getVerticalValue());
    }
    int32_t shift = lowest ? target - low : std::max(target + low - high, 0) - low;
    if (maximum >= 0 && high + shift > maximum)
        shift = maximum - high;
    return std::max(shift, -low);
}

GSelection* editContextOwnerTransferSelectionOf(MEditContextOwner& owner)
{
    auto* viewer = fCast<GViewer>(owner.getView());
    return viewer ? viewer->getSelection() : nullptr;
}

double rangeSeconds(const TTime& time) { return time.getSeconds(); }

} // namespace

bool MEditContextOwner::collectCandidates(MEditCandidateList& candidates, const CmContainer& events)
{
    std::unique_ptr<CmIterator> iterator(events.createIterator());
    while (iterator && !iterator->isDone())
        if (MEvent* event = fCast<MEvent>(iterator->next()))
            if (MContext* context = findContextFor(event))
                candidates.add(event, context);
    return candidates.getCount() > 0;
}

MTransferMatrix* MEditContextOwner::createTransferMatrix(GSelection* selection, bool lockTest)
{
    MEditCandidateList candidates;
    if (!selection || !collectCandidates(candidates, *selection))
        return nullptr;
    auto* range = fCast<PRangeSelection>(selection);
    double from = range ? rangeSeconds(range->getStart()) : DBL_MAX;
    double to = range ? rangeSeconds(range->getEnd()) : -DBL_MAX;

    std::vector<std::pair<MContext*, std::vector<MEvent*>>> groups;
    for (int32_t i = 0; i < candidates.getCount(); ++i) {
        MEvent* event = candidates.getEvent(i);
        MContext* context = candidates.getContext(i);
        const bool taken = lockTest ? !(event->getFlags() & MEvent::kPositionLocked) : event->canDuplicate();
        if (!taken)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [context](const auto& g) { return g.first == context; });
        if (group == groups.end()) {
            groups.push_back({context, {}});
            group = groups.end() - 1;
        }
        group->second.push_back(event);
        if (!range) {
            const double start = context->getStartSeconds(event);
            from = std::min(from, start);
            to = std::max(to, event->lastsUntilNext() ? start : context->getEndSeconds(event));
        }
    }
    if (groups.empty())
        return nullptr;

    FRef<MTransferMatrix> matrix = fAdopt(new MTransferMatrix);
    matrix->setOrigin(from);
    matrix->setLength(to - from);
    for (auto& [context, events] : groups) {
        std::vector<MEvent*> copies;
        if (!context->copyEvents(events, copies, 0))
            continue;
        auto* row = new MTransferTrack(context, matrix->countTracks());
        const double localFrom = context->fromSeconds(from);
        for (MEvent* copy : copies) {
            if (range) {
                // Cut to the range, the content staying where it is.
                const double start = context->getStartSeconds(copy);
                if (start < from)
                    copy->cropStart(context, from - start);
                const double end = context->getEndSeconds(copy);
                if (end > to && !copy->isPointEvent())
                    copy->trimEnd(context, end - to);
            }
            copy->setStart(copy->getStart() - localFrom);
            row->addEvent(copy);
        }
        matrix->addTrack(row);
    }
    if (matrix->countTracks() == 0)
        return nullptr;
    return matrix.release();
}

MEvent* MEditContextOwner::getClipboardFirstItem()
{
    UClipboard& clipboard = UClipboard::instance();
    for (int32_t i = 0; i < clipboard.countObjects(); ++i) {
        auto* matrix = fCast<MTransferMatrix>(clipboard.getObject(UDataPackage::kObject, i, nullptr, nullptr));
        if (!matrix)
            continue;
        for (auto* row = matrix->getFirstTrack(); row; row = fCast<MTransferTrack>(row->getNext()))
            if (MEvent* first = row->getFirstEvent())
                return first;
    }
    return nullptr;
}

int32_t MEditContextOwner::pasteClipboard(GSelection* selection, double seconds, GAction* action, bool pasteTime,
                                          bool query, bool keepPositions, MContext* target)
{
    UClipboard& clipboard = UClipboard::instance();
    if (query) {
        for (int32_t i = 0; i < clipboard.countObjects(); ++i) {
            CmObject* entry = clipboard.getObject(UDataPackage::kObject, i, nullptr, nullptr);
            if (!entry)
                break;
            if (entry->isKindOf<MTransferMatrix>())
                return 1;
            if (!keepPositions)
                for (int32_t c = 0; c < countContexts(); ++c)
                    if (getContextAt(c)->acceptsObject(entry))
                        return 1;
        }
        return -1;
    }

    auto* range = fCast<PRangeSelection>(selection);
    double time = seconds;
    int32_t vertical = -1;
    if (keepPositions) {
        time = 0.0;
    } else if (range) {
        time = range->getStart().getSeconds();
        if (!(range->getRangeFlags() & PRangeSelection::kAllRows))
            vertical = range->firstRow();
    }
    uint32_t options = keepPositions ? 0 : kPasteSnapAligned;
    if (pasteTime)
        options |= kPasteInsertTime;

    FRef<MMacroCommand> outer = fAdopt(new MMacroCommand);
    double largest = -1.0;
    double usedStart = time;
    int32_t answer = 1;
    for (int32_t i = 0; i < clipboard.countObjects(); ++i) {
        CmObject* entry = clipboard.getObject(UDataPackage::kObject, i, nullptr, nullptr);
        if (!entry)
            break;
        FRef<MTransferMatrix> matrix;
        const bool wrapped = !entry->isKindOf<MTransferMatrix>();
        if (!wrapped) {
            matrix = fRetain(static_cast<MTransferMatrix*>(entry));
            largest = std::max(largest, matrix->getLength());
            if (keepPositions)
                time = matrix->getOrigin();
        } else {
            if (!entry->isKindOf<FShared>())
                continue;
            matrix = fAdopt(new MTransferMatrix);
            matrix->addEntry(std::make_unique<MTransferEntry>(entry, 0.0));
        }
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        if (!pasteTransferMatrix(*matrix, time, macro.get(), vertical, options, &usedStart, target)) {
            answer = -1;
            break;
        }
        if (macro->isEmpty())
            continue;
        if (wrapped)
            largest = std::max(largest, matrix->getLength());
        outer->addCommand(macro.release());
    }
    if (outer->isEmpty())
        return answer;
    if (range && largest > 0.0) {
        auto* before = new PRangeSelection(*range);
        auto* after = new PRangeSelection(*range);
        after->setTimes(TTime(TTimeDomain::seconds(), usedStart), TTime(TTimeDomain::seconds(), usedStart + largest));
        MContext* context = getContext();
        outer->addCommand(new PRangeSelectionMoveCommand(context ? context->getEvent() : nullptr, before, after));
    }
    outer->executeWithActionIfNotEmpty(action, meditText::paste.getText(), fCast<MRoot>(getEvent()));
    return answer;
}

bool MEditContextOwner::pasteTransferMatrix(MTransferMatrix& matrix, double seconds, MMacroCommand* macro,
                                            int32_t vertical, uint32_t options, double* outStart, MContext* target)
{
    MCommandBuilder builder(getEvent(), macro, false);
    GSelection* selection = (options & kPasteSelect) ? editContextOwnerTransferSelectionOf(*this) : nullptr;
    const bool newNumbers = !(options & kPasteKeepNumbers);
    if (outStart)
        *outStart = seconds;

    // Loose objects: a fresh copy of each goes in, so pasting twice never puts one object twice.
    for (int32_t e = 0; e < matrix.countEntries(); ++e) {
        MTransferEntry* entry = matrix.getEntry(e);
        CmObject* object = entry->getObject();
        MContext* context = nullptr;
        for (int32_t c = 0; c < countContexts() && !context; ++c)
            if (getContextAt(c)->acceptsObject(object))
                context = getContextAt(c);
        if (!context)
            return false;
        FRef<CmObject> source;
        if (auto* event = fCast<MEvent>(object))
            source = fAdopt<CmObject>(event->copyEvent(0));
        else
            source = fRetain(object);
        MEvent* placed = source ? context->moveTo(source.get(), seconds) : nullptr;
        if (!placed)
            return false;
        if (placed == source.get())
            placed->retain(); // the builder takes over a reference of its own
        double at = seconds + entry->getOffset();
        if (options & kPasteSnapAligned)
            at -= context->eventTimeToSeconds(placed, placed->getSnapOffset()) - context->getStartSeconds(placed);
        context->setStartSeconds(placed, at);
        if (outStart)
            *outStart = at;
        matrix.setLength(std::max(matrix.getLength(), context->getLengthSeconds(placed)));
        if (vertical >= 0)
            placed->setVerticalValue(vertical);
        if ((options & kPasteInsertTime) && context->getEditMethods())
            context->getEditMethods()->insertSilence(builder, context, seconds, matrix.getLength(), false, false,
                                                     nullptr);
        if (selection)
            selection->add(placed);
        builder.insertEvent(placed, context, newNumbers);
    }

    // Rows: fresh copies of each row's events in the context that takes them.
    const bool oneRow = matrix.countTracks() == 1;
    for (auto* row = matrix.getFirstTrack(); row; row = fCast<MTransferTrack>(row->getNext())) {
        std::vector<MEvent*> items = rowEvents(*row);
        if (items.empty())
            continue;
        MContext* context = oneRow ? target : nullptr;
        for (int32_t c = 0; c < countContexts() && !context; ++c)
            if (getContextAt(c)->getEvent() == row->getSourceEvent())
                context = getContextAt(c);
        for (int32_t c = 0; c < countContexts() && !context; ++c)
            if (acceptsRow(getContextAt(c), *row, items.front()))
                context = getContextAt(c);
        if (!context)
            continue;
        double at = seconds;
        if ((options & kPasteInsertTime) && context->getEditMethods())
            context->getEditMethods()->insertSilence(builder, context, seconds, matrix.getLength(), false, false,
                                                     nullptr);
        if ((options & kPasteSnapAligned) && oneRow) {
            const double snap = context->toSeconds(items.front()->getSnapOffset()) - context->toSeconds(0.0);
            if (snap > 0.0) {
                at -= snap;
                if (outStart)
                    *outStart = at;
            }
        }
        std::vector<MEvent*> accepted;
        for (MEvent* item : items)
            if (acceptsRow(context, *row, item))
                accepted.push_back(item);
        std::vector<MEvent*> copies;
        if (accepted.empty())
            continue;
        if (!context->copyEvents(accepted, copies, (options & kPasteShared) ? 2 : 0))
            return false;
        const int32_t shift =
            vertical >= 0 ? verticalShift(copies, vertical, options & kPasteLowestValue, getMaxVerticalValue()) : 0;
        const double localAt = context->fromSeconds(at);
        for (MEvent* copy : copies) {
            copy->setStart(copy->getStart() + localAt);
            if (shift != 0)
                copy->setVerticalValue(copy->getVerticalValue() + shift);
            if (selection)
                selection->add(copy);
            builder.insertEvent(copy, context, newNumbers);
        }
    }
    return true;
}
