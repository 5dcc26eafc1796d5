// Inserting a transfer matrix into the event area: loose objects and copied rows placed at a time
// and row, tracks made where rows are missing, all gathered into the caller's macro.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mcontext.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "engine/mvirtualgroupevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gselection.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

// Tracks with this flag (automation tracks set it when they are made) replace what lies under
// inserted material instead of layering over it.
constexpr uint32_t kReplacesContent = MTrackEvent::kAutomationTrack;

std::vector<MEvent*> trackViewListInsertRowEvents(const MTransferTrack& row)
{
    std::vector<MEvent*> events;
    for (CmIDLink* link = row.getFirstEvent(); link; link = link->getNext())
        if (MEvent* event = fCast<MEvent>(link))
            events.push_back(event);
    return events;
}

// A context takes a copied row when it accepts its first event or edits a track of the class the
// row was copied from.
bool takesRow(const MContext* context, const MTransferTrack& row, MEvent* first)
{
    if (!context)
        return false;
    if (first && context->acceptsObject(first))
        return true;
    const MTrackEvent* track = context->getTrackEvent();
    const char* source = row.getSourceClass().getText();
    return track && source && std::strcmp(track->getClassName(), source) == 0;
}

// The lane track standing for the folder shown in a row: the row's own event, or the one the
// folder keeps while its lane lives.
MFolderDataTrack* folderDataOf(MContext* context, MTrackEvent* track)
{
    if (MFolderDataTrack* data = context ? fCast<MFolderDataTrack>(context->getEvent()) : nullptr)
        return data;
    if (MFolderDataTrack* data = fCast<MFolderDataTrack>(track))
        return data;
    MFolderTrack* folder = fCast<MFolderTrack>(track);
    return folder ? fCast<MFolderDataTrack>(folder->getDataObject()) : nullptr;
}

// Copies of a row whose starts are relative to the matrix start in the row's domain, turned into
// starts relative to it in the destination's domain: every copy keeps its place in seconds, and
// musical material put on a linear track (or the reverse) is stored the destination's way.
void convertToDomain(std::vector<MEvent*>& copies, const std::vector<MEvent*>& sources, const MTransferTrack& row,
                     MContext& destination, MRoot* root, double matrixStart)
{
    const TTimeDomain& target = destination.getDomain();
    if (row.getDomain().getKind() == target.getKind())
        return;
    FRef<MContext> source = fAdopt(new MContext(destination));
    if (row.getDomain().isMusical() && root)
        source->setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
    else
        source->setDomain(row.getDomain());
    const double sourceStart = source->fromSeconds(matrixStart);
    const double targetStart = destination.fromSeconds(matrixStart);
    FRef<MMacroCommand> conversion = fAdopt(new MMacroCommand);
    for (size_t i = 0; i < copies.size(); ++i) {
        MEvent* copy = copies[i];
        copy->setStart(copy->getStart() + sourceStart);
        const double start = source->getStartSeconds(copy);
        if (copy->getNode()) {
            // A light copy shares its content with the original, whose domain must stay.
            if (i >= sources.size() || sources[i]->getNode() != copy->getNode())
                copy->convertDomain(source.get(), conversion.get(), target);
            destination.setStartSeconds(copy, start);
        } else {
            const double length = source->getLengthSeconds(copy);
            const double offset = source->getOffsetSeconds(copy);
            destination.setStartSeconds(copy, start);
            if (length != 0.0)
                destination.setLengthSeconds(copy, length);
            if (offset != 0.0)
                destination.setOffsetSeconds(copy, offset);
        }
        copy->setStart(copy->getStart() - targetStart);
    }
    // The copies belong to no project yet: their conversion is no step of anyone's history.
    conversion->performDirect();
}

// The state of one insertion: the tracks it makes exist in the root's node only while it runs.
class Insertion {
public:
    Insertion(PTrackViewList& list, MTransferMatrix& matrix, MMacroCommand* macro, uint32_t flags)
        : list_(list), matrix_(matrix), root_(list.getRoot()), builder_(root_, macro, false), flags_(flags)
    {
        GSelection* selection = list.findSelection();
        if (selection && selection->getKind() == GSelection::kObjectKind)
            selection_ = selection;
    }
    Insertion(const Insertion&) = delete;
    Insertion& operator=(const Insertion&) = delete;

    ~Insertion()
    {
        // The insert-track commands put the tracks back when the macro is performed.
        if (!created_.empty() && root_) {
            MWriteAccess access(root_->getNode());
            for (MEvent* track : created_)
                if (access)
                    access->remove(track);
        }
    }

    MRoot* root() const { return root_; }
    MCommandBuilder& builder() { return builder_; }
    uint32_t flags() const { return flags_; }

    // The row's track and context; past the rows the tracks made by this call.
    bool lookUp(int32_t row, MTrackEvent*& track, MContext*& context) const
    {
        track = nullptr;
        context = nullptr;
        if (PTrackView* view = list_.getRowAt(row)) {
            track = view->getTrack();
            context = view->getContext();
            return true;
        }
        const int32_t made = row - list_.countRows();
        if (made < 0 || made >= int32_t(created_.size()))
            return false;
        track = created_[size_t(made)];
        context = contexts_[size_t(made)].get();
        return true;
    }

    // A new track at the end of the list suited to the object; its context, or null.
    MContext* makeTrackFor(CmObject* object, bool uniqueName)
    {
        if (!root_ || !object)
            return nullptr;
        MTrackEvent* track = MTrackEvent::createTrackFor(object, 0);
        if (!track)
            return nullptr;
        {
            // In the project while the edit is gathered, so that contexts can be built for it.
            MWriteAccess access(root_->getNode());
            if (!access || !access->insert(track)) {
                track->release();
                return nullptr;
            }
        }
        created_.push_back(track);
        builder_.insertTrack(track, -1, uniqueName); // the command takes over the reference
        contexts_.push_back(FRef<MContext>::adopt(list_.createTrackContext(track, nullptr)));
        return contexts_.back().get();
    }

    // Takes over the caller's reference to the event.
    void insert(MEvent* event, MContext* context)
    {
        if (selection_)
            selection_->add(event);
        builder_.insertEvent(event, context, !(flags_ & PTrackViewList::kKeepPriorities));
    }

    // Clears the ground under an inserted event when the track's events may not overlap. One
    // removal serves the events of a row (pass the row's slot), or each its own (pass null). A
    // track made by this call is empty and needs none.
    void removeOverlaps(MContext* context, MEvent* event, MRemoveOverlapsPostCommand** rowRemoval)
    {
        MEventEditMethods* methods = context->getEditMethods();
        if (!methods || !methods->deleteOverlaps() || isMade(context))
            return;
        if (rowRemoval && *rowRemoval && (*rowRemoval)->getContext() == context) {
            (*rowRemoval)->addEvent(event);
            return;
        }
        auto* removal = new MRemoveOverlapsPostCommand(context, event);
        builder_.addPostCommand(removal); // the post macro holds it
        if (rowRemoval)
            *rowRemoval = removal;
    }

    void insertTime(MContext* context, double time)
    {
        if ((flags_ & PTrackViewList::kInsertTime) && context && context->getEditMethods())
            context->getEditMethods()->insertSilence(builder_, context, time, matrix_.getLength(), false, false,
                                                     nullptr);
    }

    // Empties the matrix's span on the track before its material goes in.
    void clearRange(MContext* context, double time)
    {
        if (MEventEditMethods* methods = context->getEditMethods())
            methods->deleteRange(builder_, context, time, matrix_.getLength(), false, nullptr, false);
    }

    // The new project group standing for the matrix group, created with the edit.
    MVGroupCreateCommand* groupFor(MVirtualGroupEvent* entry)
    {
        MVGroupCreateCommand*& command = groups_[entry];
        if (!command && root_) {
            command = new MVGroupCreateCommand(root_);
            command->setGroupName(entry->getName());
            // After the inserts, so the members are in the project when the group forms.
            builder_.addPostCommand(command);
        }
        return command;
    }

private:
    bool isMade(const MContext* context) const
    {
        return std::any_of(contexts_.begin(), contexts_.end(),
                           [context](const FRef<MContext>& made) { return made.get() == context; });
    }

    PTrackViewList& list_;
    MTransferMatrix& matrix_;
    MRoot* root_;
    MCommandBuilder builder_;
    uint32_t flags_;
    GSelection* selection_ = nullptr;
    std::vector<MTrackEvent*> created_;       // references held by the insert-track commands
    std::vector<FRef<MContext>> contexts_;
    std::map<MVirtualGroupEvent*, MVGroupCreateCommand*> groups_; // commands held by the builder
};

// A folder row goes into the folder shown by the destination row, track by track; false when the
// destination is no folder or its tracks do not take the rows.
bool insertFolderRow(Insertion& insertion, MTransferFolder& row, MTrackEvent* track, MContext* context, double time,
                     double length)
{
    if (!track || !track->isFolderTrack())
        return false;
    MFolderDataTrack* data = folderDataOf(context, track);
    if (!data)
        return true; // a folder without its lane offers nothing to insert into
    if (!data->pasteRange(insertion.builder(), &row, time, time + length,
                          insertion.flags() & PTrackViewList::kLightCopies))
        return false;
    if (insertion.flags() & PTrackViewList::kInsertTime) {
        MEditContextList inside;
        data->collectContexts(inside);
        for (const auto& inner : inside)
            insertion.insertTime(inner.get(), time);
    }
    return true;
}

} // namespace

bool PTrackViewList::insertTransferMatrix(MTransferMatrix& matrix, double time, MMacroCommand* macro,
                                          int32_t rowOffset, uint32_t flags, double* firstTime)
{
    if (firstTime)
        *firstTime = time;
    Insertion insertion(*this, matrix, macro, flags);

    // Loose objects.
    for (int32_t i = 0; i < matrix.countEntries(); ++i) {
        MTransferEntry* entry = matrix.getEntry(i);
        CmObject* object = entry->getObject();
        const int32_t row = (flags & kOneRow) ? rowOffset : rowOffset + i;
        MTrackEvent* track = nullptr;
        MContext* context = nullptr;
        insertion.lookUp(row, track, context);
        if (track && track->hasEditLock())
            return false;
        if (!context || !context->acceptsObject(object)) {
            context = insertion.makeTrackFor(object, true);
            if (context) {
                if (rowOffset == 0)
                    rowOffset = std::max(countRows(), 1);
            } else {
                rowOffset = countRows();
                for (int32_t r = 0; r < countRows() && !context; ++r)
                    if (insertion.lookUp(r, track, context) && context && context->acceptsObject(object))
                        rowOffset = r;
                    else
                        context = nullptr;
                if (!context)
                    continue;
            }
        }
        MEvent* placed = context->moveTo(object, time);
        if (!placed)
            return false;
        if (placed == object)
            placed->retain(); // the builder takes over a reference of its own
        double snap = 0.0;
        if (flags & kAlignSnapPoint)
            snap = context->eventTimeToSeconds(placed, placed->getSnapOffset()) - context->getStartSeconds(placed);
        const double at = time + entry->getOffset() - snap;
        context->setStartSeconds(placed, at);
        if (firstTime)
            *firstTime = at;
        matrix.setLength(std::max(matrix.getLength(), context->getLengthSeconds(placed)));
        insertion.insertTime(context, time);
        insertion.insert(placed, context);
        insertion.removeOverlaps(context, placed, nullptr);
    }

    // Copied rows: fresh copies on every insertion.
    for (auto* row = matrix.getFirstTrack(); row; row = fCast<MTransferTrack>(row->getNext())) {
        std::vector<MEvent*> items = trackViewListInsertRowEvents(*row);
        MEvent* first = items.empty() ? nullptr : items.front();
        const int32_t target = (flags & kOneRow) ? rowOffset
                                                 : rowOffset + row->getRowIndex() - matrix.getFirstTrackIndex();
        MTrackEvent* track = nullptr;
        MContext* context = nullptr;
        insertion.lookUp(target, track, context);
        if (track && track->hasEditLock())
            return false;
        if (auto* folder = fCast<MTransferFolder>(row); folder && folder->isFolder()) {
            if (!track)
                continue;
            if (!insertFolderRow(insertion, *folder, track, context, time, matrix.getLength()))
                return false;
            continue;
        }
        if (items.empty()) {
            insertion.insertTime(context, time); // rows without content still make room
            continue;
        }
        if (!takesRow(context, *row, first)) {
            context = insertion.makeTrackFor(first, false);
            if (!context)
                return false;
            track = context->getTrackEvent();
        }
        insertion.insertTime(context, time);
        const bool replaces = track && (track->getTrackFlags() & kReplacesContent);

        // A track that makes one event of the whole row (a part, for example).
        if (MEvent* placed = context->moveTo(row, time)) {
            if (replaces)
                insertion.clearRange(context, time);
            insertion.insert(placed, context);
            insertion.removeOverlaps(context, placed, nullptr);
            continue;
        }

        double startLocal = context->fromSeconds(time);
        if ((flags & kAlignSnapPoint) && matrix.countTracks() == 1) {
            const double snap = context->toSeconds(first->getSnapOffset()) - context->toSeconds(0.0);
            if (snap > 0.0) {
                startLocal = context->fromSeconds(time - snap);
                if (firstTime)
                    *firstTime = time - snap;
            }
        }
        std::vector<MEvent*> accepted;
        for (MEvent* item : items)
            if (takesRow(context, *row, item))
                accepted.push_back(item);
        std::vector<MEvent*> copies;
        if (!accepted.empty() && !context->copyEvents(accepted, copies, (flags & kLightCopies) ? 2 : 0))
            return false;
        convertToDomain(copies, accepted, *row, *context, insertion.root(), matrix.getOrigin());
        const double endLocal = context->fromSeconds(time + matrix.getLength());

        if (track && track->isAutomationTrack()) {
            // Automation takes the row's curve in place of its own over the span.
            insertion.clearRange(context, time);
            for (MEvent* copy : copies) {
                copy->setStart(copy->getStart() + startLocal);
                if (copy->getStart() > endLocal)
                    copy->release();
                else
                    insertion.insert(copy, context);
            }
            continue;
        }

        MRemoveOverlapsPostCommand* rowRemoval = nullptr; // held by the builder's post macro
        for (size_t c = 0; c < copies.size(); ++c) {
            MEvent* copy = copies[c];
            copy->setStart(copy->getStart() + startLocal);
            if (copy->getStart() >= endLocal && !(copy->isPointEvent() && copy->getStart() == endLocal)) {
                copy->release();
                continue;
            }
            if (!copy->isPointEvent() && context->getEndSeconds(copy) > time + matrix.getLength())
                context->setEndSeconds(copy, time + matrix.getLength());
            MVGroupCreateCommand* group = nullptr;
            if (MVirtualGroupEvent* entry = matrix.findGroupOf(accepted[c]))
                group = insertion.groupFor(entry);
            insertion.insert(copy, context);
            insertion.removeOverlaps(context, copy, &rowRemoval);
            if (group)
                group->addEvent(copy);
        }
    }
    return true;
}
