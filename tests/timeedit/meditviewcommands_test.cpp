// The commands of the editor views: transport commands that use the selection and the play
// commands, locating to event edges, the selection commands and keyboard navigation, range sides,
// nudging, and the open, mute and colour operations with their undo steps.
#include <gtest/gtest.h>

#include "editprojectfixture.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"
#include "timeedit/editors/meditorconstructor.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/prangeselection.h"
#include "transportdouble.h"

namespace {

using Log = std::vector<std::string>;

int32_t editViewCommandsSend(MEventViewer& viewer, const char* category, const char* name, bool query = false,
             GAction* action = nullptr)
{
    FRef<GAction> own = fAdopt(new GAction(category, name));
    FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
    message.setObject("Action", action ? action : own.get(), false);
    return viewer.handleMessage(message);
}

std::vector<MEvent*> selected(MEventViewer& viewer)
{
    std::vector<MEvent*> out;
    std::unique_ptr<CmIterator> iterator(viewer.getSelection()->createIterator());
    while (iterator && !iterator->isDone())
        out.push_back(static_cast<MEvent*>(iterator->next()));
    std::sort(out.begin(), out.end(), [](MEvent* a, MEvent* b) { return a->getStart() < b->getStart(); });
    return out;
}

// A range selection over the viewer's rows, made the viewer's selection.
PRangeSelection* giveRange(MEventViewer& viewer, double start, double end)
{
    auto* range = new PRangeSelection(&viewer, nullptr);
    range->setTimes(TTime(TTimeDomain::seconds(), start), TTime(TTimeDomain::seconds(), end));
    viewer.setSelection(range);
    return range;
}

struct Commands : EditProjectFixture {
    Commands() { notes = fill(0, {new KeyNote(1.0, 1.0, 60), new KeyNote(3.0, 2.0, 62), new KeyNote(6.0, 1.0, 64)}); }
    MEventViewer& viewer() { return *viewers[0]; }
    void select(std::initializer_list<int> which)
    {
        viewer().getSelection()->removeAll();
        for (int i : which)
            viewer().getSelection()->add(notes[size_t(i)]);
    }
    TransportDouble transport;
    std::vector<NoteEvent*> notes;
};

} // namespace

TEST(TimeViewCommands, TransportCommandsUseTheSelectionsSpan)
{
    Commands t;
    t.select({0, 1});
    const struct {
        const char* name;
        Log log;
    } cases[] = {
        {"Locators to Selection", {"locators 1 5"}},
        {"Loop Selection", {"locators 1 5 loop"}},
        {"Locate Selection", {"locate 1"}},
        {"Locate Selection End", {"locate 5"}},
        {"Locate Selection Grab", {"locate 1"}},
    };
    for (const auto& c : cases) {
        t.transport.log.clear();
        EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", c.name, true), 1) << c.name;
        EXPECT_TRUE(t.transport.log.empty()) << c.name << ": a query changes nothing";
        EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", c.name), 1) << c.name;
        EXPECT_EQ(t.transport.log, c.log) << c.name;
    }
    // Without a selection there is nothing to locate to; unknown transport names are not answered.
    t.viewer().getSelection()->removeAll();
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", "Locate Selection"), 0);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", "Rewind"), 0);
}

TEST(TimeViewCommands, PlayCommandsSetStopTimeLocateWaitAndStart)
{
    Commands t;
    t.select({1}); // 3 s to 5 s
    const struct {
        const char* name;
        double preRoll, postRoll;
        bool prePost;
        double stop;
        const char* locate;
    } cases[] = {
        {"Play to Selection Start", 0.0, 0.0, false, 3.0, "transport locate 1"}, // a pre-roll of 0 counts as 2 s
        {"Play to Selection End", 0.5, 0.0, false, 5.0, "transport locate 4.5"},
        {"Play from Selection Start", 0.0, 1.0, false, 4.0, "transport locate 3"},
        {"Play from Selection End", 0.0, 0.0, false, 7.0, "transport locate 5"},
        {"Play Selection Range", 1.0, 1.0, true, 6.0, "transport locate 2"},
        {"Play Selection Range", 1.0, 1.0, false, 5.0, "transport locate 3"},
    };
    for (const auto& c : cases) {
        t.transport.log.clear();
        t.transport.preRoll = c.preRoll;
        t.transport.postRoll = c.postRoll;
        t.transport.usePrePost = c.prePost;
        EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", c.name), 1) << c.name;
        EXPECT_EQ(t.transport.log, (Log{c.locate, "start"})) << c.name;
        EXPECT_DOUBLE_EQ(t.transport.getStopTime(), c.stop) << c.name;
    }
    // The transport does not take the locate in time: playback is not started, and the command fails.
    t.transport.log.clear();
    t.transport.queueEmpties = false;
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", "Play from Selection Start"), -1);
    EXPECT_EQ(t.transport.log, (Log{"transport locate 3"}));
}

TEST(TimeViewCommands, LocateNextAndPreviousEventEdges)
{
    Commands t; // notes at 1-2, 3-5, 6-7 s
    const struct {
        const char* name;
        double position;
        Log log;
    } cases[] = {
        {"Locate Next Event", 0.0, {"locate 1"}},
        {"Locate Next Event", 3.5, {"locate 5"}}, // the end of the note under the position comes first
        {"Locate Next Event", 2.5, {"locate 3"}},
        {"Locate Next Event", 7.5, {}},           // nothing after: no locate
        {"Locate Previous Event", 3.5, {"locate 3"}},
        {"Locate Previous Event", 5.5, {"locate 5"}},
        {"Locate Previous Event", 0.5, {"locate 0"}}, // nothing before: to the start
        {"Locate Previous Event", 0.0, {}},           // already there
    };
    for (const auto& c : cases) {
        t.transport.log.clear();
        t.transport.position = c.position;
        EXPECT_EQ(editViewCommandsSend(t.viewer(), "Transport", c.name), 1) << c.name << " at " << c.position;
        EXPECT_EQ(t.transport.log, c.log) << c.name << " at " << c.position;
    }
}

TEST(EventViewerSelection, SelectAllNoneAndInLoop)
{
    Commands t;
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select All"), 1);
    EXPECT_EQ(selected(t.viewer()).size(), 3u);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select None"), 2);
    EXPECT_TRUE(selected(t.viewer()).empty());

    // Locators from 1.5 s to 3.5 s: the notes reaching into them.
    t.transport.left = 1.5;
    t.transport.right = 3.5;
    t.select({2});
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select in Loop", true), 1);
    EXPECT_EQ(selected(t.viewer()), (std::vector<MEvent*>{t.notes[2]})) << "a query changes nothing";
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select in Loop"), 1);
    EXPECT_EQ(selected(t.viewer()), (std::vector<MEvent*>{t.notes[0], t.notes[1]}));
    // Between the notes nothing qualifies; crossed locators refuse.
    t.transport.left = 5.2;
    t.transport.right = 5.8;
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select in Loop", true), 0);
    t.transport.left = 4.0;
    t.transport.right = 2.0;
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select in Loop"), -1);
}

TEST(EventViewerSelection, SelectAllAndInLoopOnARangeSelection)
{
    Commands t;
    PRangeSelection* range = giveRange(t.viewer(), 0.0, 0.5);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select All"), 1);
    EXPECT_DOUBLE_EQ(range->getStart().getSeconds(), 1.0);
    EXPECT_DOUBLE_EQ(range->getEnd().getSeconds(), 7.0);
    t.transport.left = 2.0;
    t.transport.right = 4.0;
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select in Loop"), 1);
    EXPECT_DOUBLE_EQ(range->getStart().getSeconds(), 2.0);
    EXPECT_DOUBLE_EQ(range->getEnd().getSeconds(), 4.0);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Select None"), 2);
    EXPECT_EQ(range->getState(), PRangeSelection::kEmpty);
}

TEST(EventViewerSelection, ArrowKeysMoveGrowAndShrinkTheSelection)
{
    Commands t;
    auto nav = [&](const char* name) { return editViewCommandsSend(t.viewer(), "Navigate", name); };
    using Events = std::vector<MEvent*>;
    MEvent* a = t.notes[0];
    MEvent* b = t.notes[1];
    MEvent* c = t.notes[2];

    EXPECT_EQ(nav("Right"), 1);
    EXPECT_EQ(selected(t.viewer()), Events{a}) << "nothing selected: the first event";
    nav("Right");
    EXPECT_EQ(selected(t.viewer()), Events{b});
    nav("Left");
    EXPECT_EQ(selected(t.viewer()), Events{a});
    nav("Left");
    EXPECT_EQ(selected(t.viewer()), Events{a}) << "at the start nothing changes";

    t.select({1});
    nav("Add Right");
    EXPECT_EQ(selected(t.viewer()), (Events{b, c}));
    nav("Add Left");
    EXPECT_EQ(selected(t.viewer()), Events{b}) << "grown to the right, it shrinks from the right";
    nav("Add Left");
    EXPECT_EQ(selected(t.viewer()), (Events{a, b})) << "one event left: the direction is chosen anew";
    nav("Add Right");
    EXPECT_EQ(selected(t.viewer()), Events{b});

    // Viewers without horizontal navigation ignore the keys.
    t.select({0});
    t.viewer().setEditFlag(MEventViewer::kNoHorizontalNavigation, true);
    nav("Right");
    EXPECT_EQ(selected(t.viewer()), Events{a});
}

TEST(TimeViewRange, SidesToCursorAndNudgeByTheGrid)
{
    Commands t;
    // Without a range the side commands are unavailable.
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Left Selection Side to Cursor", true), 0);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Left Selection Side to Cursor"), -1);

    PRangeSelection* range = giveRange(t.viewer(), 1.0, 2.0);
    // No editor controller: the cursor counts as 0, and the end takes the start along.
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Right Selection Side to Cursor"), 2);
    EXPECT_DOUBLE_EQ(range->getStart().getSeconds(), 0.0);
    EXPECT_DOUBLE_EQ(range->getEnd().getSeconds(), 0.0);

    range->setTimes(TTime(TTimeDomain::seconds(), 1.0), TTime(TTimeDomain::seconds(), 2.0));
    const struct {
        const char* name;
        double start, end;
    } steps[] = {
        {"Right", 2.0, 3.0},      {"Start Left", 1.0, 3.0}, {"End Right", 1.0, 4.0}, {"Left", 0.0, 3.0},
        {"Start Right", 1.0, 3.0}, {"Start Right", 2.0, 3.0}, {"Start Right", 3.0, 3.0}, {"Start Right", 4.0, 4.0},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(editViewCommandsSend(t.viewer(), "Nudge", step.name), 1) << step.name;
        EXPECT_DOUBLE_EQ(range->getStart().getSeconds(), step.start) << step.name;
        EXPECT_DOUBLE_EQ(range->getEnd().getSeconds(), step.end) << step.name;
    }
    EXPECT_EQ(t.viewer().nudgeRangeSelection(*fAdopt(new GAction("Nudge", "Up")), false), -1);
}

TEST(EditorViewOperations, MuteIsOneUndoStepAndUndoRestoresTheProject)
{
    Commands t;
    t.notes[0]->setMuted(true);
    const std::string before = t.savedForm();
    t.select({0, 1});
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Mute/Unmute Objects", true), 1);
    EXPECT_EQ(t.undoSteps(), 0);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Mute/Unmute Objects"), 1);
    EXPECT_TRUE(t.notes[0]->isMuted());
    EXPECT_TRUE(t.notes[1]->isMuted());
    EXPECT_EQ(t.undoSteps(), 1);
    EXPECT_EQ(t.lastTitle(), "Mute Events");
    t.undo();
    EXPECT_EQ(t.savedForm(), before);
    t.redo();
    EXPECT_TRUE(t.notes[1]->isMuted());

    // "Toggle" flips each one; "Unmute Objects" unmutes; events that may not be muted are left.
    t.undo();
    FRef<GAction> toggle = fAdopt(new GAction("Edit", "Mute/Unmute Objects"));
    toggle->setInt("Toggle", 1);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Mute/Unmute Objects", false, toggle.get()), 1);
    EXPECT_FALSE(t.notes[0]->isMuted());
    EXPECT_TRUE(t.notes[1]->isMuted());
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Unmute Objects"), 1);
    EXPECT_FALSE(t.notes[1]->isMuted());
    EXPECT_EQ(t.lastTitle(), "Unmute Events");
    t.notes[0]->setFlag(MEvent::kNotMutable, true);
    t.notes[1]->setFlag(MEvent::kOthersLocked, true);
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Mute/Unmute Objects", true), 0);
    const int32_t steps = t.undoSteps();
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Mute Objects"), 1);
    EXPECT_FALSE(t.notes[0]->isMuted());
    EXPECT_EQ(t.undoSteps(), steps);
}

TEST(EditorViewOperations, ColorizeIsOneUndoStep)
{
    Commands t;
    FRef<GAction> apply = fAdopt(new GAction("Color", "Apply"));
    apply->setInt("ColorIndex", 4);
    EXPECT_EQ(t.viewer().colorizeEvents(*apply, false), 1);
    EXPECT_EQ(t.undoSteps(), 0) << "nothing selected: nothing performed";
    const std::string before = t.savedForm();
    t.select({0, 2});
    EXPECT_EQ(t.viewer().colorizeEvents(*apply, true), 1);
    EXPECT_EQ(t.undoSteps(), 0);
    EXPECT_EQ(t.viewer().colorizeEvents(*apply, false), 1);
    EXPECT_EQ(t.undoSteps(), 1);
    EXPECT_EQ(t.lastTitle(), "Colorize Events");
    t.undo();
    EXPECT_EQ(t.savedForm(), before);
}

namespace {

// Records the contexts it is asked to open; opens no window.
class RecordingConstructor : public MEditorConstructor {
public:
    bool canEdit(MEvent*) override { return true; }
    bool createEditor(const MContextList& contexts, MWindowList&) override
    {
        for (MContext* context : contexts)
            opened.push_back(context->getEvent());
        return true;
    }
    std::vector<MEvent*> opened;
};

} // namespace

TEST(EditorViewOperations, OpenHandsTheSelectedPartsToTheConstructor)
{
    Commands t;
    // Parts: events with data of their own.
    FRef<MListNode> data[2] = {fAdopt(new MListNode("A")), fAdopt(new MListNode("B"))};
    t.notes[0]->setNode(data[0].get());
    t.notes[1]->setNode(data[1].get());
    FRef<RecordingConstructor> constructor = fAdopt(new RecordingConstructor);
    FRef<GAction> open = fAdopt(new GAction("Edit", "Open"));

    EXPECT_EQ(t.viewer().openEditorFor(*open, true, nullptr), -1) << "an empty selection opens nothing";
    t.select({0, 1, 2});
    EXPECT_EQ(t.viewer().openEditorFor(*open, true, nullptr), 1);
    EXPECT_TRUE(constructor->opened.empty());
    EXPECT_EQ(t.viewer().openEditorFor(*open, false, constructor.get()), 1);
    EXPECT_EQ(constructor->opened, (std::vector<MEvent*>{t.notes[0], t.notes[1]})) << "the note without data stays";

    // An "Object" opens that object alone; the undo history is untouched throughout.
    constructor->opened.clear();
    open->setObject("Object", t.notes[1], false);
    EXPECT_EQ(t.viewer().openEditorFor(*open, false, constructor.get()), 1);
    EXPECT_EQ(constructor->opened, (std::vector<MEvent*>{t.notes[1]}));
    EXPECT_EQ(t.undoSteps(), 0);
    t.notes[0]->setNode(nullptr);
    t.notes[1]->setNode(nullptr);

    // Without an open part editor "Insert EditLanes" does nothing.
    EXPECT_EQ(editViewCommandsSend(t.viewer(), "Edit", "Insert EditLanes"), 1);
    EXPECT_EQ(t.undoSteps(), 0);
}

TEST(TimeViewCommands, DragsShowTheTimeAndLetTheTransportFollowInEditMode)
{
    Commands t;
    t.select({1}); // starts at 3 s
    FRef<UDragPack> pack = fAdopt(new UDragPack(nullptr, &t.viewer(), 0));
    CmCString later;
    CmCString earlier;
    ASSERT_TRUE(t.viewer().getDragFeedbackText(UPoint(450, 5), pack.get(), later));
    ASSERT_TRUE(t.viewer().getDragFeedbackText(UPoint(150, 5), pack.get(), earlier));
    const std::string after = later.getText();
    const std::string before = earlier.getText();
    EXPECT_NE(after.find(" (+"), std::string::npos) << after;
    EXPECT_EQ(before.find(" (+"), std::string::npos) << before;
    EXPECT_NE(before.find(" ("), std::string::npos) << before;
    EXPECT_EQ(after.back(), ')');

    // The position follows the pointer only in edit mode.
    t.viewer().onDragOver(UPoint(250, 5), pack.get());
    EXPECT_TRUE(t.transport.log.empty());
    t.transport.editMode = true;
    t.viewer().onDragOver(UPoint(250, 5), pack.get());
    EXPECT_EQ(t.transport.log, (Log{"show 2.5"}));
}
