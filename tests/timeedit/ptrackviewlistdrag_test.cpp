// Dragging the event area's objects and dropping material into it: moves and copies across rows
// and time as one undo step, tracks made below the last row, the preview leaving the project
// untouched, and drops from elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "engine/meditcontext.h"
#include "engine/meventeditmethods.h"
#include "eventviewfixture.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackdragfeedback.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

// Material from the pool: a shared object a track turns into an event of its length.
class Clip : public FShared {
public:
    explicit Clip(double length) : length(length) {}
    double length;
};

bool isMaterial(CmObject* object) { return object && (object->isKindOf<MEvent>() || dynamic_cast<Clip*>(object)); }

// Edit methods of a track that takes any event and clips, as the program's part tracks do.
class TakesEvents : public MEventEditMethods {
public:
    bool acceptsObject(CmObject* object) override { return isMaterial(object); }
    MEvent* moveTo(MContext* context, CmObject* object, double seconds) override
    {
        if (auto* clip = dynamic_cast<Clip*>(object))
            return new NoteEvent(seconds, clip->length, 60);
        return MEventEditMethods::moveTo(context, object, seconds);
    }
};

TakesEvents gTakesEvents;

class EventTrack : public MTrackEvent {
    OX_CLASS(EventTrack, MTrackEvent)
public:
    EventTrack() = default;
    EventTrack(MDataNode* node, MTrack* track) : MTrackEvent(node, track) {}
    EventTrack(const EventTrack& other) = default;
    MEventEditMethods* getEditMethods() override { return &gTakesEvents; }
};

EventTrack* makeEventTrack(const char* name)
{
    auto* content = new MListNode(name);
    auto* event = new EventTrack(content, new MTrack);
    content->release();
    event->getTrack()->release();
    event->setName(name);
    return event;
}

class EventTracks : public MTrackCreator {
public:
    MTrackEvent* createTrack(CmObject* object, int32_t argument) override
    {
        return accepts(object, argument) ? makeEventTrack("made") : nullptr;
    }
    bool accepts(CmObject* object, int32_t) override { return isMaterial(object); }
};

class EventAreaDragTest : public ::testing::Test, public TrackListProject {
protected:
    EventAreaDragTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0)))
    {
        MTrackEvent::registerTrackCreator(&creator);
        a = makeEventTrack("A");
        append(root->getNode(), a);
        b = makeEventTrack("B");
        append(root->getNode(), b);
        root->setLength(100.0);
    }
    ~EventAreaDragTest() override
    {
        if (area)
            area->release();
        MTrackEvent::unregisterTrackCreator(&creator);
    }
    NoteEvent* addNote(MTrackEvent* track, double start, double length)
    {
        auto* note = new NoteEvent(start, length, 60);
        append(track->getNode(), note);
        return note;
    }
    void make(std::initializer_list<MEvent*> selected)
    {
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        GSelection* selection = area->createSelection();
        area->setSelection(selection);
        for (MEvent* event : selected)
            selection->add(event);
    }
    int32_t x(double seconds) const
    {
        int32_t at = 0;
        (void)scale->timeToX(TTime(TTimeDomain::seconds(), seconds), at);
        return at;
    }
    int32_t y(int32_t row) const
    {
        int32_t top = 0, bottom = 0;
        (void)area->getRowSpan(row, top, bottom);
        return top + 2;
    }
    // A drag of the selection from (time, row) to (time, row) arriving as the edit command.
    int32_t drag(const char* name, double fromTime, int32_t fromRow, double toTime, int32_t toRow, bool light = false)
    {
        FRef<GAction> action = fAdopt(new GAction("Edit", name));
        action->addObject("Origin", new UPoint(x(fromTime), y(fromRow)), true);
        action->addObject("Destination", new UPoint(x(toTime), y(toRow)), true);
        if (light)
            action->addInt("LightCopy", 1);
        FMessage message(kActionExecute);
        (void)message.setObject("Action", action.get(), false);
        const int32_t answer = area->handleMessage(message);
        FDependencies::flushDeferred();
        return answer;
    }
    std::string savedForm()
    {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            if (!writer.writeObject(root->getNode(), true))
                return "write failed";
        }
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }
    auto& history() { return *root->getActionProcessor(); }
    int32_t undoSteps() { return history().getUndoStack().getCount(); }
    std::string lastStep()
    {
        auto* action = fCast<GAction>(history().getUndoStack().top());
        return action && action->getTitle().getText() ? action->getTitle().getText() : "";
    }
    int32_t trackCount() const
    {
        FDependencies::flushDeferred();
        return list().count();
    }
    static int32_t countIn(MTrackEvent* track) { return track->getNode()->countEvents(); }

    EventTracks creator;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    PTrackViewList* area = nullptr;
};

TEST_F(EventAreaDragTest, MovingToAnotherTrackAndTimeIsOneUndoStep)
{
    NoteEvent* first = addNote(a, 2.0, 1.0);
    NoteEvent* second = addNote(a, 4.0, 1.0);
    make({first, second});
    const std::string before = savedForm();
    const int32_t steps = undoSteps();

    EXPECT_EQ(drag("Move", 2.0, 0, 10.0, 1), 1);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(lastStep(), "Move Events");
    EXPECT_EQ(countIn(a), 0);
    ASSERT_EQ(countIn(b), 2);
    EXPECT_DOUBLE_EQ(first->getStart(), 10.0);
    EXPECT_DOUBLE_EQ(second->getStart(), 12.0) << "the others keep their distance to the first";

    history().undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(savedForm(), before);
}

TEST_F(EventAreaDragTest, DraggingLeftOfTheStartStopsTheEarliestObjectAtZero)
{
    NoteEvent* first = addNote(a, 2.0, 1.0);
    NoteEvent* second = addNote(b, 5.0, 1.0);
    make({first, second});
    EXPECT_EQ(drag("Move", 2.0, 0, 0.0, 0), 1);
    EXPECT_DOUBLE_EQ(first->getStart(), 0.0);
    EXPECT_DOUBLE_EQ(second->getStart(), 3.0);
    EXPECT_EQ(drag("Move", 0.0, 0, 0.0, 0), -1) << "a drag that moves nothing does nothing";
}

TEST_F(EventAreaDragTest, DraggingBelowTheLastRowMakesTracksUndoneWithTheMove)
{
    NoteEvent* onA = addNote(a, 1.0, 1.0);
    NoteEvent* onB = addNote(b, 1.0, 1.0);
    make({onA, onB});
    const std::string before = savedForm();

    EXPECT_EQ(drag("Move", 1.0, 0, 1.0, 1), 1);
    EXPECT_EQ(lastStep(), "Move Events");
    ASSERT_EQ(trackCount(), 3);
    EXPECT_EQ(countIn(a), 0);
    EXPECT_EQ(countIn(b), 1);
    EXPECT_EQ(countIn(list().getTrackAt(2)), 1);

    history().undo();
    EXPECT_EQ(trackCount(), 2);
    EXPECT_EQ(savedForm(), before);
}

TEST_F(EventAreaDragTest, LockedAndFolderRowsKeepTheirObjects)
{
    NoteEvent* locked = addNote(a, 1.0, 1.0);
    NoteEvent* free = addNote(b, 1.0, 1.0);
    a->setFlag(MEvent::kPositionLocked, true);
    make({locked, free});
    EXPECT_EQ(drag("Move", 1.0, 0, 6.0, 0), 1);
    EXPECT_DOUBLE_EQ(locked->getStart(), 1.0);
    EXPECT_DOUBLE_EQ(free->getStart(), 6.0);
}

TEST_F(EventAreaDragTest, ACopyDragMakesCopiesThatBecomeTheSelection)
{
    NoteEvent* original = addNote(a, 2.0, 1.0);
    make({original});
    const std::string before = savedForm();
    const int32_t steps = undoSteps();

    EXPECT_EQ(drag("Duplicate", 2.0, 0, 8.0, 2), 1) << "a duplicate carrying a destination is a copy drag";
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(lastStep(), "Duplicate");
    EXPECT_EQ(countIn(a), 1);
    EXPECT_DOUBLE_EQ(original->getStart(), 2.0);
    ASSERT_EQ(trackCount(), 3) << "row 2 is past the last: a track is made for it";
    MTrackEvent* made = list().getTrackAt(2);
    ASSERT_EQ(countIn(made), 1);
    GSelection* selection = area->getSelection();
    EXPECT_FALSE(selection->contains(original));
    EXPECT_EQ(selection->getCount(), 1);

    history().undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(savedForm(), before);
}

TEST_F(EventAreaDragTest, ClipsFromElsewhereDropAtTheTimeAndRowAsOneStep)
{
    make({});
    FRef<UView> elsewhere = fAdopt(new UView);
    UDragPack pack(new Clip(3.0), elsewhere.get(), 0);
    (void)pack.addItem(new Clip(1.0));
    const int32_t steps = undoSteps();

    EXPECT_TRUE(area->onDrop(UPoint(x(20.0), y(1)), &pack));
    FDependencies::flushDeferred();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(lastStep(), "Drop into project");
    ASSERT_EQ(countIn(b), 1) << "the first clip lands on the row under the pointer";
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(b->getNode()->createAccessor(MAccessor::kRead));
        MEvent* dropped = accessor->getNext();
        ASSERT_TRUE(dropped);
        EXPECT_DOUBLE_EQ(dropped->getStart(), 20.0);
    }
    EXPECT_EQ(trackCount(), 3) << "the next goes on the next row, here a new track";

    history().undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(countIn(b), 0);
    EXPECT_EQ(trackCount(), 2);

    UDragPack empty(nullptr, elsewhere.get(), 0);
    EXPECT_FALSE(area->onDrop(UPoint(x(20.0), y(1)), &empty)) << "nothing to drop, nothing done";
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(EventAreaDragTest, ThePreviewDrawsShiftedWithoutMovingTheEvents)
{
    NoteEvent* note = addNote(a, 2.0, 1.0);
    make({note});
    UDragPack pack(nullptr, area, 0);
    (void)pack.setFeedbackRect(URect(x(2.0), y(0), x(3.0), y(0) + 10));
    EventDragPreview preview(area, pack);
    preview.setPointer(UPoint(x(2.0) + 30, y(1)));
    URect drawn;
    preview.computeFeedback(pack, drawn, false);
    EXPECT_EQ(preview.countItems(), 1);
    EXPECT_DOUBLE_EQ(note->getStart(), 2.0);
    int32_t top = 0, bottom = 0;
    ASSERT_TRUE(area->getRowSpan(1, top, bottom));
    EXPECT_GE(drawn.top, top) << "drawn on the target row";
    EXPECT_GE(drawn.left + 10, x(2.0) + 30 - 1);
}

} // namespace

OX_REGISTER_CLASS(EventTrack, 0)
