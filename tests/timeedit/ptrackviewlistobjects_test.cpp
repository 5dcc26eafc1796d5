// The event area's object commands run through its message handler: group, lock, layer order, mute
// and colour, each one undo step that undo and redo restore to the byte, with the cases that decide
// what each one takes part in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/commands/mcolorcommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/meditcontext.h"
#include "eventviewfixture.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

using TrackViewListObjectsOp = PTrackViewList::AreaOperation;

// The lock dialog answered by the test.
class LockArea : public PTrackViewList {
public:
    using PTrackViewList::PTrackViewList;
    bool askEditLocks(int32_t& mask) override
    {
        shown = mask;
        if (cancel)
            return false;
        mask = chosen;
        return true;
    }
    int32_t shown = -1;
    int32_t chosen = MEditLockCommand::kPosition;
    bool cancel = false;
};

// A project of two tracks A and B and its event area with an event selection.
struct Scene : TrackListProject {
    Scene() : context(fAdopt<MContext>(new MEditContext(root.get())))
    {
        a = addTrack("A");
        b = addTrack("B");
        root->setLength(100.0);
    }
    ~Scene()
    {
        if (area)
            area->release();
    }
    NoteEvent* note(MTrackEvent* track, double start, double length)
    {
        auto* event = new NoteEvent(start, length, 60);
        append(track->getNode(), event);
        return event;
    }
    LockArea& make()
    {
        list().rebuild();
        area = new LockArea(&list(), context.get());
        area->setTimeScale(scale.get());
        selection = area->getSelection();
        return *area;
    }
    void select(std::initializer_list<MEvent*> events)
    {
        selection->removeAll();
        for (MEvent* event : events)
            selection->add(event);
    }
    int32_t send(const char* command, bool query = false)
    {
        FRef<GAction> action = fAdopt(new GAction("Edit", command));
        FMessage message(query ? kActionQueryState : kActionExecute);
        (void)message.setObject("Action", action.get(), false);
        return area->handleMessage(message);
    }
    int32_t colorize(int32_t index, bool query = false)
    {
        FRef<GAction> action = fAdopt(new GAction("Color", "Apply"));
        action->setInt("ColorIndex", index);
        return area->runAreaOperation(TrackViewListObjectsOp::ColorizeObjects, action.get(), query, nullptr);
    }
    // The project as its file holds it, with the root's groups, and the events' priorities.
    std::string saved()
    {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            if (!writer.writeObject(root.get(), true))
                return "write failed";
        }
        std::string out(stream.getBuffer(), size_t(stream.getSize()));
        // Priorities decide the drawing order but the test events do not store them.
        for (MTrackEvent* track : {a, b}) {
            FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
            while (MEvent* event = accessor->getNext())
                out += " " + std::to_string(event->getPriority());
        }
        return out;
    }
    int32_t steps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    static bool colored(MEvent* event) { return event->getAttributes().find(MColorCommand::kIndexKey) != nullptr; }

    FRef<MContext> context;
    FRef<PTimeScale> scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
    MTrackEvent* a = nullptr;
    MTrackEvent* b = nullptr;
    LockArea* area = nullptr;
    GSelection* selection = nullptr;
};

TEST(EventAreaObjects, EachCommandIsOneUndoStepThatUndoAndRedoRestoreExactly)
{
    struct Case {
        const char* command;
        std::function<void(Scene&, NoteEvent*, NoteEvent*)> prepare;
        std::function<bool(Scene&, NoteEvent*, NoteEvent*)> done;
    };
    const Case cases[] = {
        {"Group", [](Scene& s, NoteEvent* x, NoteEvent* y) { s.select({x, y}); },
         [](Scene& s, NoteEvent* x, NoteEvent* y) {
             return s.root->countVirtualGroups() == 1 && (x->getFlags() & MEvent::kVirtualGroupMember) &&
                    (y->getFlags() & MEvent::kVirtualGroupMember);
         }},
        {"Ungroup",
         [](Scene& s, NoteEvent* x, NoteEvent* y) {
             s.select({x, y});
             ASSERT_EQ(s.send("Group"), 1);
         },
         [](Scene& s, NoteEvent* x, NoteEvent*) {
             return s.root->countVirtualGroups() == 0 && !(x->getFlags() & MEvent::kVirtualGroupMember);
         }},
        {"Lock", [](Scene& s, NoteEvent* x, NoteEvent*) { s.select({x}); },
         [](Scene&, NoteEvent* x, NoteEvent* y) {
             return (x->getFlags() & MEvent::kPositionLocked) && !y->hasEditLock();
         }},
        {"Unlock",
         [](Scene& s, NoteEvent* x, NoteEvent* y) {
             x->setFlag(MEvent::kSizeLocked, true);
             s.select({x, y});
         },
         [](Scene&, NoteEvent* x, NoteEvent*) { return !x->hasEditLock(); }},
        {"Move to Front", [](Scene& s, NoteEvent* x, NoteEvent*) { s.select({x}); },
         [](Scene&, NoteEvent* x, NoteEvent* y) { return x->getPriority() > y->getPriority(); }},
        {"Move to Back", [](Scene& s, NoteEvent*, NoteEvent* y) { s.select({y}); },
         [](Scene&, NoteEvent* x, NoteEvent* y) { return y->getPriority() < x->getPriority(); }},
        {"Mute Objects", [](Scene& s, NoteEvent* x, NoteEvent*) { s.select({x}); },
         [](Scene&, NoteEvent* x, NoteEvent* y) { return x->isMuted() && !y->isMuted(); }},
        {"Mute/Unmute Objects", [](Scene& s, NoteEvent* x, NoteEvent* y) { s.select({x, y}); },
         [](Scene&, NoteEvent* x, NoteEvent* y) { return x->isMuted() && y->isMuted(); }},
        {"Colorize", [](Scene& s, NoteEvent* x, NoteEvent*) { s.select({x}); },
         [](Scene&, NoteEvent* x, NoteEvent* y) { return Scene::colored(x) && !Scene::colored(y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Scene s;
        NoteEvent* x = s.note(s.a, 1.0, 2.0);
        NoteEvent* y = s.note(s.a, 2.0, 2.0); // overlaps x
        // Priorities as the track hands them out to new events.
        x->setPriority(s.a->nextEventId());
        y->setPriority(s.a->nextEventId());
        s.make();
        c.prepare(s, x, y);
        const std::string before = s.saved();
        const int32_t steps = s.steps();
        const bool colour = std::string(c.command) == "Colorize";
        EXPECT_EQ(colour ? s.colorize(3, true) : s.send(c.command, true), 1) << "enabled";
        EXPECT_TRUE(s.saved() == before) << "a query changes nothing";
        ASSERT_EQ(colour ? s.colorize(3) : s.send(c.command), 1);
        EXPECT_TRUE(c.done(s, x, y));
        EXPECT_EQ(s.steps(), steps + 1);
        const std::string after = s.saved();
        EXPECT_TRUE(after != before);
        s.root->getActionProcessor()->undo();
        EXPECT_TRUE(s.saved() == before) << "undo";
        s.root->getActionProcessor()->redo();
        EXPECT_TRUE(s.saved() == after) << "redo";
    }
}

TEST(EventAreaObjects, GroupTakesOnlyFreeEventsAndUngroupNeedsTheFirstMember)
{
    Scene s;
    NoteEvent* x = s.note(s.a, 1.0, 1.0);
    NoteEvent* y = s.note(s.b, 2.0, 1.0);
    NoteEvent* z = s.note(s.b, 4.0, 1.0);
    s.make();
    s.select({x});
    EXPECT_EQ(s.send("Group", true), -1) << "one event is no group";
    EXPECT_EQ(s.send("Ungroup", true), -1);

    x->setFlag(0x0200, true);
    s.select({x, y, z});
    ASSERT_EQ(s.send("Group"), 1);
    EXPECT_FALSE(x->getFlags() & MEvent::kVirtualGroupMember) << "flag 0x200 keeps it out";
    EXPECT_TRUE(z->getFlags() & MEvent::kVirtualGroupMember);
    s.select({x, y, z});
    EXPECT_EQ(s.send("Group", true), -1) << "members of a group are not grouped again";

    s.select({z});
    EXPECT_EQ(s.send("Ungroup", true), -1) << "the group's first member is not selected";
    s.select({y});
    EXPECT_EQ(s.send("Ungroup"), 1);
    EXPECT_EQ(s.root->countVirtualGroups(), 0);
}

TEST(EventAreaObjects, LockPresetsTheDialogWithTheLocksThereAndCancelChangesNothing)
{
    Scene s;
    NoteEvent* x = s.note(s.a, 1.0, 1.0);
    NoteEvent* y = s.note(s.b, 2.0, 1.0);
    x->setFlag(MEvent::kSizeLocked, true);
    y->setFlag(MEvent::kOthersLocked, true);
    NoteEvent* free = s.note(s.b, 5.0, 1.0);
    s.make();
    s.select({x, y});
    const std::string before = s.saved();
    s.area->cancel = true;
    EXPECT_EQ(s.send("Lock"), -1);
    EXPECT_EQ(s.area->shown, MEditLockCommand::kSize | MEditLockCommand::kOthers);
    EXPECT_TRUE(s.saved() == before);

    s.select({free});
    EXPECT_EQ(s.send("Unlock", true), -1) << "nothing selected has a lock";
    s.area->cancel = false;
    s.area->chosen = MEditLockCommand::kPosition | MEditLockCommand::kSize;
    ASSERT_EQ(s.send("Lock"), 1);
    EXPECT_EQ(s.area->shown, 0);
    EXPECT_EQ(MEditLockCommand::getLocks(free), MEditLockCommand::kPosition | MEditLockCommand::kSize);
}

TEST(EventAreaObjects, AStackOfEqualEventsTakesPartOnceAndRepeatedMoveToBackWalksDownTheStack)
{
    Scene s;
    NoteEvent* bottom = s.note(s.a, 1.0, 4.0);
    NoteEvent* middle = s.note(s.a, 2.0, 2.0);
    NoteEvent* top = s.note(s.a, 2.5, 2.0);
    NoteEvent* twin = s.note(s.a, 2.5, 2.0);
    for (NoteEvent* event : {bottom, middle, twin, top})
        event->setPriority(s.a->nextEventId());
    s.make();

    s.select({top, twin});
    ASSERT_EQ(s.send("Move to Front"), 1);
    EXPECT_EQ(twin->getPriority(), 3) << "of two equal events only the later one moves";
    EXPECT_GT(top->getPriority(), 4);

    s.select({top});
    ASSERT_EQ(s.send("Move to Back"), 1);
    EXPECT_LT(top->getPriority(), bottom->getPriority());
    ASSERT_EQ(s.selection->getCount(), 1);
    EXPECT_TRUE(s.selection->contains(twin)) << "the event now on top becomes the selection";
    ASSERT_EQ(s.send("Move to Back"), 1);
    EXPECT_LT(twin->getPriority(), top->getPriority());
    EXPECT_TRUE(s.selection->contains(middle));
}

TEST(EventAreaObjects, ColourGoesToSelectedTracksWhenNoEventIsSelectedButNeverToFolders)
{
    Scene s;
    MFolderTrack* folder = s.addFolder("F");
    NoteEvent* x = s.note(s.a, 1.0, 1.0);
    s.make();
    const int32_t steps = s.steps();
    s.list().deselectAll();
    EXPECT_EQ(s.colorize(2), 1);
    EXPECT_EQ(s.steps(), steps) << "nothing selected, nothing recorded";

    s.list().setTrackSelected(s.b, true);
    s.list().setTrackSelected(folder, true);
    ASSERT_EQ(s.colorize(2), 1);
    EXPECT_TRUE(Scene::colored(s.b));
    EXPECT_FALSE(Scene::colored(folder));
    EXPECT_FALSE(Scene::colored(x));
    EXPECT_EQ(s.steps(), steps + 1);
}

} // namespace
