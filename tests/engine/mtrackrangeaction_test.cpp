// Track range actions over a project and the project action interpreter: tests stop at the first
// change, performing stops at the first refusal or locked track, and an insertion or deletion of
// time over a whole project moves parts, markers, tempo and bars as one undo step that undoes to
// the same saved project.
#include <gtest/gtest.h>

#include <string>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/meventeditmethods.h"
#include "engine/mpartevent.h"
#include "engine/mprojectactioninterpreter.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "engine/mtimesignatureevent.h"
#include "engine/mtrackevent.h"
#include "engine/mtrackrangeaction.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "testevents.h"
#include "testroot.h"
#include "testtracks_events.h"

namespace {

// 120 beats per minute: 960 ticks to the second.
constexpr double kTicks = 960.0;

// A project: "Keys" with a part at 2 s (4 s long, notes inside), "Bass" with an event at 9 s; a
// tempo change to 60 at 8 s, 3/4 from bar 2 (4 s), a marker at 5 s and a range from 1 s to 6 s.
class ProjectRangeTest : public ::testing::Test {
protected:
    ProjectRangeTest() : root(fAdopt(new MRoot(nullptr, "Song"))), song(root.get())
    {
        root->setLength(300.0);
        bass = newTrackEvent("Bass");
        bass->getNode()->insertEvent(new TestEvent(9.0, 1.0));
        FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(bass);
        FRef<MAccessor>::adopt(root->getTempoTrack()->getNode()->createAccessor(MAccessor::kWrite))
            ->insert(new MTempoEvent(8.0 * kTicks, 60.0f, mtempo::kJump));
        root->getSignatureTrack()->setSignature(3840, 3, 4);
        MMarkerTrackEvent* markers = PMarkerDevice::of(root.get())->getTrack();
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(markers->getNode()->createAccessor(MAccessor::kWrite));
        auto* marker = new MMarkerEvent;
        marker->setId(3);
        marker->setStart(5.0 * kTicks);
        accessor->insert(marker);
        auto* range = new MRangeMarkerEvent;
        range->setId(1);
        range->setStart(1.0 * kTicks);
        range->setLength(5.0 * kTicks);
        accessor->insert(range);
    }

    // The project as a project file holds it.
    std::string savedForm()
    {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            EXPECT_TRUE(writer.writeObject(root.get(), true));
        }
        return std::string(stream.getBuffer(), size_t(stream.getSize()));
    }

    // Inserts or deletes the time on every track of the list and on the tempo, signature and
    // marker tracks, with one builder; commits the edit when performing.
    bool editTime(bool insert, double from, double length, bool test)
    {
        FRef<MContext> rootContext = FRef<MContext>::adopt(new MContext(root.get()));
        MCommandBuilder builder(root.get(), nullptr, false);
        MInsertSilenceAction insertion(builder, from, length, test, false);
        MDeleteTimeAction deletion(builder, from, length, test, false);
        MTrackRangeAction& action = insert ? static_cast<MTrackRangeAction&>(insertion) : deletion;
        walkNodeEvents(root->getNode(), rootContext.get(), action);
        bool answer = action.getResult();
        for (MEvent* track : {static_cast<MEvent*>(root->getTempoTrack()),
                              static_cast<MEvent*>(root->getSignatureTrack()),
                              static_cast<MEvent*>(PMarkerDevice::of(root.get())->getTrack())}) {
            FRef<MContext> context = FRef<MContext>::adopt(new MContext(rootContext.get(), track));
            MEventEditMethods* methods = context->getEditMethods();
            const bool one = insert ? methods->insertSilence(builder, context.get(), from, length, test, false, nullptr)
                                    : methods->deleteTime(builder, context.get(), from, length, test, false, nullptr);
            answer = test ? (answer || one) : (answer && one);
        }
        if (!test && answer) {
            EXPECT_TRUE(builder.commit(insert ? "Insert Silence" : "Delete Time"));
        }
        return answer;
    }

    // Where the tempo changes to 60: the map's last event.
    double tempoChange() const
    {
        MTempoTrackNode* node = root->getTempoTrack()->getTempoNode();
        return node->getEventAt(node->countEvents() - 1)->getStart();
    }
    int32_t secondSignature() const
    {
        return static_cast<MTimeSignatureEvent*>(root->getSignatureTrack()->getNode()->getEventAt(1))->getPosition();
    }
    MEvent* markerNumbered(int32_t id, bool range) const
    {
        PMarkerDevice* device = PMarkerDevice::of(root.get());
        return range ? static_cast<MEvent*>(device->findRangeMarker(id)) : device->findMarker(id);
    }
    int32_t undoSteps() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    FRef<MRoot> root;
    SmallSong song;
    MTrackEvent* bass; // the track list holds it
};

TEST_F(ProjectRangeTest, InsertingSilenceMovesEverythingTogetherAndUndoesExactly)
{
    const std::string before = savedForm();
    const int32_t steps = undoSteps();
    ASSERT_TRUE(editTime(true, 2.0, 2.0, true));
    ASSERT_TRUE(editTime(true, 2.0, 2.0, false));
    EXPECT_EQ(undoSteps(), steps + 1) << "one undo step";
    EXPECT_DOUBLE_EQ(song.track->getNode()->getEventAt(0)->getStart(), 4.0) << "the part";
    EXPECT_DOUBLE_EQ(bass->getNode()->getEventAt(0)->getStart(), 11.0);
    EXPECT_DOUBLE_EQ(tempoChange(), 10.0 * kTicks);
    EXPECT_EQ(secondSignature(), 5760) << "one bar later";
    EXPECT_DOUBLE_EQ(markerNumbered(3, false)->getStart(), 7.0 * kTicks);
    EXPECT_DOUBLE_EQ(markerNumbered(1, true)->getLength(), 7.0 * kTicks) << "the range spans the point";
    EXPECT_NE(savedForm(), before);

    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), before);
}

TEST_F(ProjectRangeTest, DeletingTimeMovesEverythingTogetherAndUndoesExactly)
{
    const std::string before = savedForm();
    const int32_t steps = undoSteps();
    ASSERT_TRUE(editTime(false, 2.0, 2.0, false));
    EXPECT_EQ(undoSteps(), steps + 1) << "one undo step";
    // The part lost its first two seconds and starts where they began.
    MEvent* part = song.track->getNode()->getEventAt(0);
    EXPECT_DOUBLE_EQ(part->getStart(), 2.0);
    EXPECT_DOUBLE_EQ(part->getLength(), 2.0);
    EXPECT_DOUBLE_EQ(bass->getNode()->getEventAt(0)->getStart(), 7.0);
    EXPECT_DOUBLE_EQ(tempoChange(), 6.0 * kTicks);
    EXPECT_EQ(secondSignature(), 1920) << "bar 1 went, the 3/4 follows on";
    EXPECT_DOUBLE_EQ(markerNumbered(3, false)->getStart(), 3.0 * kTicks);
    EXPECT_DOUBLE_EQ(markerNumbered(1, true)->getLength(), 3.0 * kTicks);
    EXPECT_NE(savedForm(), before);

    root->getActionProcessor()->undo();
    EXPECT_EQ(savedForm(), before);
    root->getActionProcessor()->redo();
    EXPECT_DOUBLE_EQ(tempoChange(), 6.0 * kTicks);
    EXPECT_EQ(secondSignature(), 1920);
}

TEST_F(ProjectRangeTest, TestsStopAtTheFirstChangeAndLockedTracksEndTheWalk)
{
    FRef<MContext> rootContext = FRef<MContext>::adopt(new MContext(root.get()));
    struct Case {
        double from;
        bool expected;
    };
    // After the last event nothing would change; before Bass's event it would.
    for (const Case& c : {Case{20.0, false}, Case{8.5, true}}) {
        MCommandBuilder builder(root.get(), nullptr, false);
        MDeleteTimeAction action(builder, c.from, 1.0, true, false);
        EXPECT_EQ(walkNodeEvents(root->getNode(), rootContext.get(), action), !c.expected);
        EXPECT_EQ(action.getResult(), c.expected) << c.from;
        EXPECT_TRUE(builder.isEmpty());
    }

    // Keys is first: its commands stay in the builder when the locked Bass ends the walk.
    bass->setFlag(MEvent::kSizeLocked, true);
    MCommandBuilder builder(root.get(), nullptr, false);
    MInsertSilenceAction insertion(builder, 1.0, 1.0, false, false);
    EXPECT_FALSE(walkNodeEvents(root->getNode(), rootContext.get(), insertion));
    EXPECT_FALSE(insertion.getResult());
    EXPECT_FALSE(builder.isEmpty());
    MDeleteTimeAction test(builder, 8.5, 1.0, true, false);
    walkNodeEvents(root->getNode(), rootContext.get(), test);
    EXPECT_FALSE(test.getResult()) << "a locked track answers no in test mode too";
}

TEST_F(ProjectRangeTest, SplitAndDeleteRangeReachTheTracksThroughTheirEditMethods)
{
    FRef<MContext> rootContext = FRef<MContext>::adopt(new MContext(root.get()));
    {
        MCommandBuilder builder(root.get(), nullptr, false);
        MSplitRangeAction split(builder, 3.0, 0.0, false, false);
        walkNodeEvents(root->getNode(), rootContext.get(), split);
        ASSERT_TRUE(split.getResult());
        ASSERT_TRUE(builder.commit("Split"));
    }
    ASSERT_EQ(song.track->getNode()->countEvents(), 2);
    EXPECT_DOUBLE_EQ(song.track->getNode()->getEventAt(1)->getStart(), 3.0);
    {
        MCommandBuilder builder(root.get(), nullptr, false);
        MDeleteRangeAction erase(builder, 8.5, 2.0, false, false);
        walkNodeEvents(root->getNode(), rootContext.get(), erase);
        ASSERT_TRUE(erase.getResult());
        ASSERT_TRUE(builder.commit("Delete"));
    }
    EXPECT_EQ(bass->getNode()->countEvents(), 0);
    EXPECT_DOUBLE_EQ(song.track->getNode()->getEventAt(1)->getStart(), 3.0) << "the parts before stay";
}

// Answers a fixed code and counts its calls.
class CountingInterpreter : public MActionInterpreter {
public:
    CountingInterpreter(int32_t answer, int32_t& calls) : answer_(answer), calls_(calls) {}
    int32_t interpret(MEditContextOwner*, GAction*, bool) override
    {
        ++calls_;
        return answer_;
    }

private:
    int32_t answer_;
    int32_t& calls_;
};

TEST(MProjectActionInterpreter, TheFirstInterpreterThatAnswersWins)
{
    MProjectActionInterpreter::removeAll();
    EXPECT_EQ(MProjectActionInterpreter::interpret(nullptr, nullptr, false), 0) << "none registered";
    int32_t silent = 0, first = 0, second = 0;
    ASSERT_TRUE(MProjectActionInterpreter::add(new CountingInterpreter(0, silent)));
    ASSERT_TRUE(MProjectActionInterpreter::add(new CountingInterpreter(-1, first)));
    ASSERT_TRUE(MProjectActionInterpreter::add(new CountingInterpreter(1, second)));
    EXPECT_FALSE(MProjectActionInterpreter::add(nullptr));
    EXPECT_EQ(MProjectActionInterpreter::interpret(nullptr, nullptr, true), -1);
    EXPECT_EQ(silent, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "never asked once the first answered";
    EXPECT_EQ(MProjectActionInterpreter::count(), 3);
    MProjectActionInterpreter::removeAll();
    EXPECT_EQ(MProjectActionInterpreter::count(), 0);
}

} // namespace
