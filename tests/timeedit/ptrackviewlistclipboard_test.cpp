// The event area's clipboard, duplication, repetition, sizing and nudging commands, each sent as the
// project window sends it: its result, one undo step, and undo and redo giving back the stored bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/meditcontext.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mtransfermatrix.h"
#include "eventviewfixture.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

class CursorController : public PTimeEditController {};

// The area of a project window whose cursor stands at 10 s; "Repeat" asks for three copies.
class Area : public PTrackViewList {
public:
    using PTrackViewList::PTrackViewList;
    GEditController* getEditController() const override { return controller; }
    bool askRepeat(int32_t& count, bool& shared) override
    {
        count = 3;
        shared = false;
        return true;
    }
    GEditController* controller = nullptr;
};

class AreaClipboardTest : public ::testing::Test, public TrackListProject {
protected:
    AreaClipboardTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0))),
          controller(fAdopt(new CursorController))
    {
        UClipboard::instance().removeAll();
        a = addTrack("A");
        b = addTrack("B");
        root->setLength(100.0);
        a1 = addNote(a, 2.0, 1.0);
        a2 = addNote(a, 12.0, 1.0);
        b1 = addNote(b, 3.0, 2.0);
        b2 = addNote(b, 8.0, 1.0);
        controller->setCursorTime(TTime(TTimeDomain::seconds(), 10.0));
        list().rebuild();
        area = new Area(&list(), context.get());
        area->controller = controller.get();
        area->setTimeScale(scale.get());
        selection = area->createSelection();
        area->setSelection(selection);
    }
    ~AreaClipboardTest() override
    {
        area->release();
        UClipboard::instance().removeAll();
    }
    NoteEvent* addNote(MTrackEvent* track, double start, double length)
    {
        auto* note = new NoteEvent(start, length, 60);
        append(track->getNode(), note);
        return note;
    }
    void select(std::initializer_list<MEvent*> events)
    {
        selection->removeAll();
        for (MEvent* event : events)
            selection->add(event);
    }
    // The answer of the area to the command, run (2000) or asked (2001).
    int32_t send(const char* category, const char* name, bool query = false,
                 const std::function<void(GAction&)>& prepare = {})
    {
        FRef<GAction> action = fAdopt(new GAction(category, name));
        if (prepare)
            prepare(*action);
        FMessage message(query ? kActionQueryState : kActionExecute);
        (void)message.setObject("Action", action.get(), false);
        return area->handleMessage(message);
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
    int32_t undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    // The starts and ends of the track's events in order, as "2-3 5-6".
    static std::string spans(MTrackEvent* track)
    {
        std::string out;
        FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext()) {
            char text[64];
            std::snprintf(text, sizeof text, "%s%g-%g", out.empty() ? "" : " ", event->getStart(),
                          event->getStart() + event->getLength());
            out += text;
        }
        return out;
    }

    FRef<MContext> context;
    FRef<PTimeScale> scale;
    FRef<CursorController> controller;
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    NoteEvent* a1 = nullptr;
    NoteEvent* a2 = nullptr;
    NoteEvent* b1 = nullptr;
    NoteEvent* b2 = nullptr;
    Area* area = nullptr;
    GSelection* selection = nullptr;
};

TEST_F(AreaClipboardTest, EachCommandIsOneUndoStepThatUndoAndRedoGiveBackExactly)
{
    // a1 (2-3 on A) and b1 (3-5 on B) are selected; a2 (12-13 on A) and b2 (8-9 on B) are not. The cursor is at 10 s,
    // one snap step is 1 s.
    struct Case {
        const char* category;
        const char* name;
        bool copyFirst;
        std::function<void(GAction&)> prepare;
        const char* spansA;
        const char* spansB;
    };
    auto sizeLeftEdge = [this](GAction& action) {
        auto x = [this](double seconds) { return int32_t(scale->timeToX(TTime(TTimeDomain::seconds(), seconds))); };
        (void)action.setObject("Object", a1, false);
        (void)action.setObject("OldSize", new URect(x(2.0), 0, x(3.0), 10), true);
        (void)action.setObject("NewSize", new URect(x(1.0), 0, x(3.0), 10), true);
        action.setInt("SizeSelection", 1);
    };
    const std::vector<Case> cases = {
        {"Edit", "Delete", false, {}, "12-13", "8-9"},
        {"Edit", "Cut", false, {}, "12-13", "8-9"},
        {"Edit", "Duplicate", false, {}, "2-3 5-6 12-13", "3-5 6-8 8-9"},
        {"Edit", "Repeat", false, {}, "2-3 5-6 8-9 11-12 12-13", "3-5 6-8 8-9 9-11 12-14"},
        {"Edit", "Move to Cursor", false, {}, "10-11 12-13", "8-9 11-13"},
        {"Edit", "Paste", true, {}, "2-3 10-11 12-13", "3-5 8-9 11-13"},
        {"Edit", "Paste Time", true, {}, "2-3 10-11 15-16", "3-5 8-9 11-13"},
        {"Edit", "Paste at Origin", true, {}, "2-3 2-3 12-13", "3-5 3-5 8-9"},
        {"Edit", "Size", false, sizeLeftEdge, "1-3 12-13", "2-5 8-9"},
        {"Nudge", "Right", false, {}, "3-4 12-13", "4-6 8-9"},
        {"Nudge", "Left", false, {}, "1-2 12-13", "2-4 8-9"},
        {"Nudge", "Start Right", false, {}, "3-3 12-13", "4-5 8-9"},
        {"Nudge", "End Left", false, {}, "2-2.0001 12-13", "3-4 8-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select({a1, b1});
        if (c.copyFirst) {
            ASSERT_EQ(send("Edit", "Copy"), 1);
        }
        EXPECT_EQ(send(c.category, c.name, true), std::string(c.name) == "Size" ? -1 : 1)
            << "offered (a drag's size is never offered)";
        const std::string before = savedForm();
        const int32_t steps = undoSteps();
        ASSERT_EQ(send(c.category, c.name, false, c.prepare), 1);
        FDependencies::flushDeferred();
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(spans(a), c.spansA);
        EXPECT_EQ(spans(b), c.spansB);
        const std::string after = savedForm();
        root->getActionProcessor()->undo();
        EXPECT_EQ(savedForm(), before);
        root->getActionProcessor()->redo();
        EXPECT_EQ(savedForm(), after);
        root->getActionProcessor()->undo();
        EXPECT_EQ(savedForm(), before);
    }
}

TEST_F(AreaClipboardTest, CopyReplacesTheSharedClipboardAndCutFillsItEvenWithNothingRemovable)
{
    auto other = fAdopt(new MTransferMatrix);
    UClipboard::instance().addObject(other.get());
    select({b1});
    ASSERT_EQ(send("Edit", "Copy"), 1);
    ASSERT_EQ(UClipboard::instance().countObjects(), 1);
    auto* held = fCast<MTransferMatrix>(UClipboard::instance().getObject(UDataPackage::kObject, 0, nullptr, nullptr));
    ASSERT_TRUE(held);
    EXPECT_NE(held, other.get());
    EXPECT_DOUBLE_EQ(held->getOrigin(), 3.0);

    b->setFlag(MEvent::kOthersLocked, true); // the track takes no edits
    select({b2});
    const int32_t steps = undoSteps();
    EXPECT_EQ(send("Edit", "Cut"), -1);
    EXPECT_EQ(undoSteps(), steps);
    held = fCast<MTransferMatrix>(UClipboard::instance().getObject(UDataPackage::kObject, 0, nullptr, nullptr));
    ASSERT_TRUE(held);
    EXPECT_DOUBLE_EQ(held->getOrigin(), 8.0);
    EXPECT_EQ(spans(b), "3-5 8-9");

    // Nothing copyable selected: the clipboard keeps what it holds.
    a1->setFlag(MEvent::kNotDuplicable, true);
    select({a1});
    EXPECT_EQ(send("Edit", "Copy"), -1);
    EXPECT_EQ(UClipboard::instance().getObject(UDataPackage::kObject, 0, nullptr, nullptr), held);
}

TEST_F(AreaClipboardTest, RefusedEditsChangeNothing)
{
    // Nothing selected: nothing to copy or duplicate; an empty clipboard offers no paste.
    select({});
    EXPECT_EQ(send("Edit", "Copy", true), -1);
    EXPECT_EQ(send("Edit", "Paste", true), -1);
    // A selection at 0 cannot be nudged left; one 0.5 s after 0 goes exactly to 0.
    a1->setStart(0.0);
    select({a1});
    EXPECT_EQ(send("Nudge", "Left"), -1);
    a1->setStart(0.5);
    EXPECT_EQ(send("Nudge", "Left"), 1);
    EXPECT_EQ(spans(a), "0-1 12-13");
    // Sizing its start further left is cut to 0 by its limits: nothing to record.
    const int32_t unsized = undoSteps();
    EXPECT_EQ(send("Edit", "Size", false,
                   [this](GAction& action) {
                       auto x = [this](double seconds) {
                           return int32_t(scale->timeToX(TTime(TTimeDomain::seconds(), seconds)));
                       };
                       (void)action.setObject("Object", a1, false);
                       (void)action.setObject("OldSize", new URect(x(0.0), 0, x(1.0), 10), true);
                       (void)action.setObject("NewSize", new URect(x(0.0) - 50, 0, x(1.0), 10), true);
                   }),
              1);
    EXPECT_EQ(undoSteps(), unsized);
    EXPECT_EQ(spans(a), "0-1 12-13");
    // Every selected snap point already at the cursor: nothing moves to it.
    a1->setStart(10.0);
    EXPECT_EQ(send("Edit", "Move to Cursor", true), -1);
    // A paste over a track with an edit lock is cancelled whole.
    select({a1, b1});
    ASSERT_EQ(send("Edit", "Copy"), 1);
    b->setFlag(MEvent::kPositionLocked, true);
    const std::string held = savedForm();
    const int32_t steps = undoSteps();
    EXPECT_EQ(send("Edit", "Paste"), -1);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(savedForm(), held);
}

TEST_F(AreaClipboardTest, PasteIntoARangePutsTheFirstRowOnTheRangesFirstRowAtItsStart)
{
    select({a1});
    ASSERT_EQ(send("Edit", "Copy"), 1);
    auto* range = new PRangeSelection(area, list().getScale()); // the area owns its selection
    range->setRange(TTime(TTimeDomain::seconds(), 20.0), TTime(TTimeDomain::seconds(), 30.0), 1, 1);
    area->setSelection(range);
    ASSERT_EQ(send("Edit", "Paste"), 1);
    EXPECT_EQ(spans(a), "2-3 12-13");
    EXPECT_EQ(spans(b), "3-5 8-9 20-21");
}

TEST_F(AreaClipboardTest, NudgingARangeMovesItToTheNextEdgeOnItsFirstRowWithoutAnEdit)
{
    using Op = PTrackViewList::AreaOperation;
    auto* range = new PRangeSelection(area, list().getScale()); // the area owns its selection
    area->setSelection(range);
    struct Case {
        const char* name;
        double from;
        double expected;
    };
    // Row B holds 3-5 and 8-9.
    const Case cases[] = {
        {"Right", 0.0, 3.0}, {"Right", 3.0, 5.0}, {"Right", 6.0, 8.0}, {"Right", 9.0, 9.0},
        {"Left", 9.5, 9.0}, {"Left", 8.0, 5.0}, {"Left", 2.0, 0.0},
    };
    const int32_t steps = undoSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from));
        range->setRange(TTime(TTimeDomain::seconds(), c.from), TTime(TTimeDomain::seconds(), c.from + 1.0), 1, 1);
        FRef<GAction> action = fAdopt(new GAction("Nudge", c.name));
        ASSERT_EQ(area->runAreaOperation(Op::NudgeRange, action.get(), false, nullptr), 1);
        EXPECT_DOUBLE_EQ(range->getStart().getSeconds(), c.expected);
        EXPECT_DOUBLE_EQ(range->getEnd().getSeconds(), c.expected + 1.0);
    }
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(AreaClipboardTest, ToRealCopyGivesSharedContentACopyOfItsOwn)
{
    auto node = fAdopt(new MPartNode("shared"));
    auto* first = new MPartEvent;
    auto* second = new MPartEvent;
    first->setNode(node.get());
    second->setNode(node.get());
    second->setStart(20.0);
    append(a->getNode(), first);
    append(b->getNode(), second);
    select({a1});
    EXPECT_EQ(send("Edit", "To Real Copy", true), 0) << "nothing selected shares its content";
    select({first, second});
    ASSERT_EQ(send("Edit", "To Real Copy", true), 1);
    const std::string before = savedForm();
    const int32_t steps = undoSteps();
    ASSERT_EQ(send("Edit", "To Real Copy"), 1);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_NE(first->getNode(), node.get());
    EXPECT_NE(second->getNode(), node.get());
    EXPECT_NE(first->getNode(), second->getNode());
    root->getActionProcessor()->undo();
    EXPECT_EQ(first->getNode(), node.get());
    EXPECT_EQ(second->getNode(), node.get());
    EXPECT_EQ(savedForm(), before);
}

} // namespace
