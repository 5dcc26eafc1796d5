// Inserting a transfer matrix into the event area: loose objects and copied rows placed at a time
// and row, tracks made where rows are missing, all gathered into the caller's macro.
#include <cstring>
#include <map>
#include <vector>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "engine/mvirtualgroupevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gselection.h"
#include "timeedit/ptrackview.h"
#include "timeedit/ptrackviewlist.h"

namespace {

std::vector<MEvent*> rowEvents(const MTransferTrack& row)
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

    int32_t rows() const { return list_.countRows() + int32_t(created_.size()); }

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

    void insert(MEvent* event, MContext* context)
    {
        if (selection_)
            selection_->add(event);
        builder_.insertEvent(event, context, !(flags_ & PTrackViewList::kKeepPriorities));
    }

    void insertTime(MContext* context, double time)
    {
        if ((flags_ & PTrackViewList::kInsertTime) && context->getEditMethods())
            context->getEditMethods()->insertSilence(builder_, context, time, matrix_.getLength(), false, false,
                                                     nullptr);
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
    }

    // Copied rows: fresh copies on every insertion.
    int32_t listIndex = 0;
    for (auto* row = matrix.getFirstTrack(); row; row = fCast<MTransferTrack>(row->getNext()), ++listIndex) {
        std::vector<MEvent*> items = rowEvents(*row);
        MEvent* first = items.empty() ? nullptr : items.front();
        const int32_t target = (flags & kOneRow) ? rowOffset
                                                 : rowOffset + row->getRowIndex() - matrix.getFirstTrackIndex();
        MTrackEvent* track = nullptr;
        MContext* context = nullptr;
        insertion.lookUp(target, track, context);
        if (track && track->hasEditLock())
            return false;
        if (items.empty())
            continue;
        if (!takesRow(context, *row, first)) {
            context = insertion.makeTrackFor(first, false);
            if (!context)
                return false;
        }
        insertion.insertTime(context, time);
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
        const double endLocal = context->fromSeconds(time + matrix.getLength());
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
            if (group)
                group->addEvent(copy);
        }
    }
    return true;
}
