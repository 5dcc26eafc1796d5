// The stroke tool: inserting or deleting drum notes along a row, one undo step per stroke.
#include "tools/pstroketool.h"

#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/curves/mnumeric.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "midi/ui/pdrumviewer.h"
#include "timeedit/editors/ptimescale.h"

OX_REGISTER_CLASS(PStrokeTool, 0)
OX_REGISTER_CLASS(PStrokeManipulator, 0)

namespace {

UTranslatableString kStroke("Stroke");
UTranslatableString kInsertNotes("Insert Notes");
UTranslatableString kDeleteNotes("Delete Notes");

// Where a stroke decides its mode, and where it looks for notes along the drag.
constexpr double kModeTolerance = 0.0001;
constexpr double kListTolerance = 0.00001;

// Passes the notes of one drum row: events whose pitch is the row's note.
class RowFilter : public CmObjectPredicate {
public:
    explicit RowFilter(int32_t pitch) : pitch_(pitch) {}
    bool accept(CmObject* object) override
    {
        auto* event = fCast<MEvent>(object);
        return event && event->getVerticalValue() == pitch_;
    }

private:
    int32_t pitch_;
};

} // namespace

GManipulator* PStrokeTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    auto* drums = fCast<PDrumViewer>(viewer);
    return drums ? new PStrokeManipulator(viewer, where, drums->getRowQuantize(where.y)) : nullptr;
}

UCursor* PStrokeTool::getCursor(const UPoint&)
{
    UIWizard* wizard = UIWizard::getExisting();
    return wizard ? wizard->getDescription()->getCursor("curStroke") : nullptr;
}

UBitmap* PStrokeTool::getIcon() { return gToolBitmap("bmStrokeIcon"); }

const char* PStrokeTool::getTitle() { return kStroke.getText(); }

PStrokeManipulator::PStrokeManipulator(GViewer* viewer, const UPoint& start, CmObject* quantize)
    : GManipulator(viewer, start, nullptr), quantize_(quantize)
{
}

MEvent* PStrokeManipulator::findRowNote(MDataNode* node, double time, double tolerance) const
{
    // A short read: the commands that follow take the write lock themselves.
    MAccessor* accessor = node->createAccessor(MAccessor::kRead);
    if (!accessor)
        return nullptr;
    RowFilter filter(pitch_);
    accessor->setFilter(&filter);
    accessor->seekTime(time - tolerance);
    MEvent* found = nullptr;
    if (!accessor->isAtEnd())
        if (MEvent* event = accessor->getCurrent(); event && isNearlyEqual(event->getStart(), time, tolerance))
            found = event;
    accessor->setFilter(nullptr);
    accessor->release();
    return found;
}

MEvent* PStrokeManipulator::createNote(double time)
{
    auto* drums = fCast<PDrumViewer>(viewer_);
    MEvent* note = drums ? drums->createNote(time, pitch_) : nullptr;
    if (note)
        note->setStart(time);
    return note;
}

void PStrokeManipulator::insertAt(MDataNode* node, double time, MMacroCommand& macro)
{
    MEvent* note = createNote(time);
    if (!note)
        return;
    auto* command = new MInsertCommand(note, node);
    command->performDirect();
    macro.addCommand(command); // the macro takes the command's reference
}

void PStrokeManipulator::noteInserted(MEvent* note)
{
    auto* drums = fCast<PDrumViewer>(viewer_);
    if (!drums || !note)
        return;
    if (drums->canPreview()) {
        drums->previewNote(0, note);
        drums->setPreviewedNote(note);
        previewing_ = true;
    }
    if (GSelection* selection = drums->getSelection()) {
        if (selection->getCount() > 0) {
            (void)drums->hideSelection(selection);
            selection->removeAll();
        }
        selection->add(note);
        (void)drums->showSelection(selection);
        FDependencies::flushDeferred();
    }
}

bool PStrokeManipulator::track()
{
    auto* drums = fCast<PDrumViewer>(viewer_);
    MContext* context = drums ? drums->getContext() : nullptr;
    MDataNode* node = context ? context->getNode() : nullptr;
    if (!node)
        return true;
    pitch_ = drums->getNoteAtY(start_.y);
    if (pitch_ < 0)
        return true;
    const bool snap = drums->isSnapOn();

    double start = 0.0;
    MEvent* hit = nullptr;
    MContext* hitContext = nullptr;
    if (drums->findEventAt(start_, hit, hitContext) && hit) {
        start = hit->getStart();
    } else if (snap) {
        start = drums->getGridTimeAt(start_);
    } else {
        TTime time;
        (void)drums->xToTime(start_.x, time);
        start = context->fromSeconds(time.getSeconds());
    }

    previewing_ = false;
    MEvent* existing = findRowNote(node, start, kModeTolerance);
    const bool deleting = existing != nullptr;
    auto* macro = new MMacroCommand;
    if (deleting) {
        auto* command = new MRemoveCommand(existing, node);
        command->performDirect();
        macro->addCommand(command);
    } else {
        MEvent* note = createNote(start);
        if (note) {
            auto* command = new MInsertCommand(note, node);
            command->performDirect();
            macro->addCommand(command);
            noteInserted(note);
        }
    }

    if (snap) {
        URect visible;
        drums->getVisibleRect(visible);
        UPoint last = start_;
        std::vector<double> times;
        while (keepTracking()) {
            UPoint p = keptInside(mouseNow(), visible);
            if (p.x == last.x && p.y == last.y)
                continue;
            times.clear();
            (void)drums->getGridTimes(std::min(last.x, p.x), std::max(last.x, p.x), start_.y, times);
            if (deleting) {
                for (double t : times)
                    if (MEvent* note = findRowNote(node, t, kListTolerance)) {
                        auto* command = new MRemoveCommand(note, node);
                        command->performDirect();
                        macro->addCommand(command);
                    }
            } else {
                std::vector<double> free;
                for (double t : times)
                    if (!findRowNote(node, t, kListTolerance))
                        free.push_back(t);
                MEvent* lastNote = nullptr;
                for (double t : free) {
                    const int32_t before = macro->countCommands();
                    insertAt(node, t, *macro);
                    if (macro->countCommands() > before)
                        lastNote = static_cast<MInsertCommand*>(macro->getCommandAt(before))->getEvent();
                }
                if (lastNote)
                    noteInserted(lastNote);
            }
            last = p;
        }
    }

    if (macro->isEmpty())
        macro->release();
    else {
        macro->addPerformed(deleting ? kDeleteNotes.getText() : kInsertNotes.getText(), context->getRoot(), true);
        macro->release();
    }
    if (previewing_)
        drums->previewNote(0, nullptr);
    return true;
}
