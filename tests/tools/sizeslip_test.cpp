// The live size and slip drags played with the mouse in an event viewer over a small project: the
// events follow the mouse while it is held, the feedback text shows the length, the select tool
// slips with its keys, and the finished gesture is one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editprojectfixture.h"
#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/uctrler.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/psizeeventmanipulator.h"
#include "timeedit/editors/pslipeventmanipulator.h"

namespace {

// A note whose content can slip by up to two seconds.
class SlipNote : public NoteEvent {
    OX_CLASS(SlipNote, NoteEvent)
public:
    SlipNote(double start = 0.0, double offset = 0.0) : NoteEvent(start, 1.0, 2), offset_(offset) {}
    SlipNote(const SlipNote& other) = default;
    void setOffset(double offset) override { offset_ = offset; }
    double getOffset() const override { return offset_; }
    bool getValueRange(MContext*, double* minimum, double* maximum) const override
    {
        *minimum = 0.0;
        *maximum = 2.0;
        return true;
    }

private:
    double offset_;
};
OX_REGISTER_CLASS(SlipNote, 0)

// Every press grabs the event under the mouse's slip handle.
struct SlipTool : GTool {
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override
    {
        auto* event = fCast<MEvent>(viewer->findObjectAt(where));
        return event ? new PSlipEventManipulator(viewer, where, event) : nullptr;
    }
};

class SizeSlipDrags : public ::testing::Test {
protected:
    SizeSlipDrags()
    {
        input.controller = &ui;
        ui.setMessageSource(&input);
        viewer().setEventImage(new MEventImage(&viewer()));
    }
    ~SizeSlipDrags() override { ui.setMessageSource(nullptr); }

    ScriptedViewer& viewer() { return *f.viewers[0]; }
    void use(GTool* tool)
    {
        viewer().setTool(tool);
        tool->release();
    }
    // A drag from one point through others; `during` runs while the button is still held.
    void drag(UPoint from, std::vector<UPoint> through, std::function<void()> during = nullptr)
    {
        rectedit::gesture(ui, input.modifiers, &viewer(), from, through, 0, std::move(during));
    }
    std::vector<NoteEvent*> selectedNotes(int32_t count)
    {
        std::vector<NoteEvent*> notes;
        for (int32_t i = 0; i < count; ++i) {
            auto* note = new NoteEvent(1.0, 1.0, 2 + i);
            fillNode(*f.lanes[0], {note});
            note->setSelected(true);
            notes.push_back(note);
        }
        return notes;
    }

    // Sizes the first of `count` selected notes by half a second: how many followed live (all
    // are sized by the finished action).
    int32_t followersOfALiveSize(int32_t count)
    {
        const std::vector<NoteEvent*> notes = selectedNotes(count);
        use(new GSelectTool(&viewer()));
        int32_t followed = 0;
        drag(UPoint(199, 25), {UPoint(250, 25)}, [&] {
            for (NoteEvent* note : notes)
                followed += std::fabs(note->getLength() - 1.0) > 0.01;
        });
        for (NoteEvent* note : notes)
            EXPECT_NEAR(note->getLength(), 1.5, 0.02) << count;
        EXPECT_EQ(f.undoSteps(), 1);
        return followed;
    }

    rectedit::HeldInput input;
    UController ui;
    EditProjectFixture f;
};

} // namespace

TEST_F(SizeSlipDrags, TheSelectionFollowsTheEndLiveWithTheLengthTextAndEndsAsOneUndoStep)
{
    // Row 2 spans y 20..30, the end handle is at the last pixel column of the note.
    const std::vector<NoteEvent*> notes = selectedNotes(2);
    use(new GSelectTool(&viewer()));
    std::vector<double> live;
    std::string text;
    drag(UPoint(199, 25), {UPoint(230, 25), UPoint(250, 25)}, [&] {
        for (NoteEvent* note : notes)
            live.push_back(note->getLength());
        PSizeFeedbackSource source(notes[0], false);
        CmCString out;
        if (source.getFeedbackString(&viewer(), UPoint(250, 25), out))
            text = out.getText();
    });
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NEAR(live[0], 1.5, 0.02) << "the grabbed note follows the mouse";
    EXPECT_NEAR(live[1], 1.5, 0.02) << "so does the other selected one";
    EXPECT_NE(text.find(" (Length: "), std::string::npos) << text;
    EXPECT_EQ(notes[0]->getFlags() & MEvent::kSizeFixed, 0) << "the part is sizable again";

    EXPECT_EQ(f.undoSteps(), 1);
    EXPECT_NEAR(notes[0]->getLength(), 1.5, 0.02);
    EXPECT_NEAR(notes[1]->getLength(), 1.5, 0.02);
    f.undo();
    EXPECT_DOUBLE_EQ(notes[0]->getLength(), 1.0) << "the preview left nothing behind the undo";
    EXPECT_DOUBLE_EQ(notes[1]->getLength(), 1.0);
}

// 20 events follow the mouse live, 21 leave all but the grabbed one in place until the end.
TEST_F(SizeSlipDrags, TwentyEventsArePreviewedLive)
{
    EXPECT_EQ(followersOfALiveSize(20), 20);
}

TEST_F(SizeSlipDrags, PastTheLiveLimitOnlyTheGrabbedEventIsPreviewed)
{
    EXPECT_EQ(followersOfALiveSize(21), 1);
}

TEST_F(SizeSlipDrags, ASlipMovesTheContentsWithTheMouseWithinTheirRangesAsOneSlipEvent)
{
    auto* grabbed = new SlipNote(1.0, 1.0);
    auto* other = new SlipNote(3.0, 0.2);
    auto* locked = new SlipNote(5.0, 1.0);
    fillNode(*f.lanes[0], {grabbed, other, locked});
    locked->setFlag(MEvent::kPositionLocked, true);
    for (SlipNote* note : {grabbed, other, locked})
        note->setSelected(true);
    use(new SlipTool);
    std::vector<double> live;
    drag(UPoint(150, 25), {UPoint(200, 25)}, [&] {
        for (SlipNote* note : {grabbed, other})
            live.push_back(note->getOffset());
    });
    EXPECT_NEAR(live.at(0), 0.5, 1e-9) << "half a second right lowers the offset by half a second";
    EXPECT_NEAR(live.at(1), 0.0, 1e-9) << "stopped at the bottom of the range";
    EXPECT_NEAR(grabbed->getOffset(), 0.5, 1e-9);
    EXPECT_NEAR(other->getOffset(), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(locked->getOffset(), 1.0) << "a locked position does not slip";
    EXPECT_EQ(grabbed->getPriority(), 0) << "the priority is given back";
    EXPECT_EQ(f.undoSteps(), 1);
    EXPECT_EQ(f.lastTitle(), "Slip Event");
    f.undo();
    EXPECT_DOUBLE_EQ(grabbed->getOffset(), 1.0);
    EXPECT_DOUBLE_EQ(other->getOffset(), 0.2);

    // A slip that changes nothing enters nothing.
    drag(UPoint(150, 25), {UPoint(150, 25)});
    EXPECT_EQ(f.undoSteps(), 0);
}

// In an editor of a track, the select tool slips the pressed event while the "Slip Event" keys are
// held; a muted or position-locked event, or one on a locked track, stays as it is.
TEST_F(SizeSlipDrags, TheSelectToolSlipsByItsKeysAsOneUndoStep)
{
    constexpr int32_t kAltCtrl = 2 | 4;
    GSelectTool::addModifier("Slip Event", kAltCtrl);
    FRef<MContext> song = fAdopt(new MContext(f.root.get()));
    FRef<MTrack> data = fAdopt(new MTrack);
    auto* track = new MTrackEvent(f.lanes[0].get(), data.get());
    f.root->getNode()->insertEvent(track); // the song's node keeps it
    FRef<MContext> context = fAdopt(new MContext(song.get(), track));
    FRef<ScriptedViewer> editor = fAdopt(new ScriptedViewer(URect(0, 0, 800, 400), context.get()));
    editor->setTimeScale(f.scale.get());
    editor->setEventImage(new MEventImage(editor.get()));
    editor->setTool(FRef<GTool>::adopt(new GSelectTool(editor.get())).get());

    struct Case {
        const char* what;
        uint32_t eventFlag;
        bool trackLocked;
        double offset;
    };
    const Case cases[] = {
        {"slipped", 0, false, 0.75},
        {"muted", MEvent::kMuted, false, 1.0},
        {"position locked", MEvent::kPositionLocked, false, 1.0},
        {"on a locked track", 0, true, 1.0},
    };
    // One note every two seconds; each press a quarter second to the right of the note's middle.
    for (int32_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        auto* note = new SlipNote(1.0 + 2 * i, 1.0);
        fillNode(*f.lanes[0], {note});
        if (c.eventFlag)
            note->setFlag(c.eventFlag, true);
        track->setLocked(c.trackLocked);
        const int32_t steps = f.undoSteps();
        const int32_t x = 150 + 200 * i;
        rectedit::gesture(ui, input.modifiers, editor.get(), UPoint(x, 25), {UPoint(x + 10, 25), UPoint(x + 25, 25)},
                          kAltCtrl);
        EXPECT_NEAR(note->getOffset(), c.offset, 1e-9);
        EXPECT_DOUBLE_EQ(note->getStart(), 1.0 + 2 * i) << "the event itself stays";
        EXPECT_EQ(f.undoSteps(), steps + (c.offset != 1.0 ? 1 : 0));
        if (c.offset != 1.0) {
            EXPECT_EQ(f.lastTitle(), "Slip Event");
            f.undo();
            EXPECT_DOUBLE_EQ(note->getOffset(), 1.0);
        }
        track->setLocked(false);
    }
    GSelectTool::addModifier("Slip Event", 0);
}
