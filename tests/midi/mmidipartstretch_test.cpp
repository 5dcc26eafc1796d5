// Time-stretch sizing of MIDI parts: the part's edge moves and its events scale with it, a shared
// node is copied first, and a part without length is left alone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mdatanode.h"
#include "frame/base/fdependencies.h"
#include "midi/mmidipartstretch.h"
#include "midisong.h"

namespace {

constexpr double kBar = 1920.0;

class PartStretch : public ::testing::Test {
protected:
    bool stretch(MEvent* part, double ticks, bool startEdge)
    {
        MCommandBuilder builder(song.root.get(), nullptr, false);
        const bool answered = mmidipartstretch::stretchTo(part, song.trackContext.get(), builder,
                                                          song.trackContext->toSeconds(ticks), startEdge);
        if (!builder.isEmpty())
            (void)builder.commit("Size");
        return answered;
    }
    MidiSong song;
};

TEST_F(PartStretch, FromFourToEightBarsByTheEnd)
{
    song.part->setLength(4 * kBar);
    MMidiNote* a = song.note(song.part, 0.0, 480.0);
    MMidiNote* b = song.note(song.part, 960.0, 240.0);
    MMidiNote* after = song.note(song.part, 5 * kBar, 100.0); // beyond the old end
    auto* controller = song.add(song.part, new MMidiController(7, 64));
    controller->setStart(1000.0);
    ASSERT_TRUE(stretch(song.part, 8 * kBar, false));
    EXPECT_NEAR(song.part->getLength(), 8 * kBar, 1e-6);
    EXPECT_NEAR(a->getLength(), 960.0, 1e-6);
    EXPECT_NEAR(b->getStart(), 1920.0, 1e-6);
    EXPECT_NEAR(b->getLength(), 480.0, 1e-6);
    EXPECT_NEAR(controller->getStart(), 2000.0, 1e-6);
    EXPECT_NEAR(after->getStart(), 9 * kBar, 1e-6) << "moved by the added length, not scaled";
    EXPECT_NEAR(after->getLength(), 100.0, 1e-6);
    song.undo();
    EXPECT_NEAR(song.part->getLength(), 4 * kBar, 1e-6);
    EXPECT_EQ(MidiSong::starts(song.part), (std::vector<double>{0.0, 960.0, 5 * kBar}));
}

TEST_F(PartStretch, ByTheStartScalesFromTheOldStart)
{
    song.part->setStart(kBar);
    song.part->setLength(2 * kBar);
    MMidiNote* note = song.note(song.part, kBar, 480.0);
    ASSERT_TRUE(stretch(song.part, 2 * kBar, true)); // half as long
    EXPECT_NEAR(song.part->getStart(), 2 * kBar, 1e-6);
    EXPECT_NEAR(song.part->getLength(), kBar, 1e-6);
    EXPECT_NEAR(note->getStart(), kBar * 0.5, 1e-6);
    EXPECT_NEAR(note->getLength(), 240.0, 1e-6);
}

TEST_F(PartStretch, ASharedNodeIsCopiedAndNothingWithoutLength)
{
    MMidiNote* note = song.note(song.part, 0.0, 480.0);
    auto* ghost = new MMidiPartEvent;
    ghost->setNode(song.part->getNode());
    ghost->setStart(4 * kBar);
    ghost->setLength(kBar);
    FRef<MAccessor>::adopt(song.track->getNode()->createAccessor(MAccessor::kWrite))->insert(ghost);
    ASSERT_TRUE(stretch(ghost, 6 * kBar, false));
    EXPECT_NE(ghost->getNode(), song.part->getNode());
    EXPECT_EQ(note->getLength(), 480.0) << "the other part keeps its notes";
    EXPECT_EQ(MidiSong::lengths(ghost), (std::vector<double>{960.0}));
    song.undo();
    EXPECT_EQ(ghost->getNode(), song.part->getNode());

    // Old length 0, or a new length of 0 or less: nothing changes.
    MMidiPartEvent* empty = song.addPart(8 * kBar, 0.0, {{0.0, 10.0}});
    EXPECT_FALSE(stretch(empty, 9 * kBar, false));
    EXPECT_FALSE(stretch(song.part, 0.0, false));
    EXPECT_FALSE(stretch(song.part, 2 * kBar, true));
    EXPECT_EQ(song.part->getLength(), kBar);
    EXPECT_FALSE(mmidipartstretch::stretchTo(song.track, song.rootContext.get(),
                                             *std::make_unique<MCommandBuilder>(song.root.get(), nullptr, false), 1.0,
                                             false));
}

} // namespace
