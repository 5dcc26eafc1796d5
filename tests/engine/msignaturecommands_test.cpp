// Signature changes as undoable commands: the swap that keeps later signatures on their bars, and
// the signature track's setSignature with and without a live root, the map compared before and after.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mroot.h"
#include "engine/msignaturecommands.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

using Points = std::vector<std::tuple<int32_t, int16_t, int16_t, int16_t>>;

Points signatureCommandsPointsOf(MSignatureTrackEvent& track)
{
    Points points;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track.getSignatureNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext()) {
        auto* s = static_cast<MTimeSignatureEvent*>(event);
        int16_t sub[4];
        s->getSubNumerators(sub);
        points.emplace_back(s->getPosition(), s->getNumerator(), s->getDenominator(), sub[0]);
    }
    return points;
}

MTimeSignatureEvent* signatureAt(MSignatureTrackEvent& track, int32_t index)
{
    return static_cast<MTimeSignatureEvent*>(track.getSignatureNode()->getEventAt(index));
}

class SignatureCommandsTest : public ::testing::Test {
protected:
    SignatureCommandsTest() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        track = root->getSignatureTrack();
    }

    int32_t undoDepth() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    FRef<MRoot> root;
    MSignatureTrackEvent* track; // the root's
};

TEST_F(SignatureCommandsTest, ChangingASignatureMovesTheLaterOnesAndUndoesExactly)
{
    ASSERT_TRUE(track->setSignature(5760, 2, 4));
    ASSERT_TRUE(track->setSignature(7680, 5, 8));
    struct Case {
        int16_t numerator, denominator;
        int32_t secondAfter; // where the 2/4 at 5760 lands
    };
    const Case cases[] = {
        {3, 4, 4320},  // 3 bars of 1440
        {1, 4, 1440},  // 3 bars of 480
        {4, 4, 5760},  // unchanged
        {7, 8, 5040},  // 3 bars of 1680
    };
    for (const Case& c : cases) {
        const Points before = signatureCommandsPointsOf(*track);
        FRef<MTimeSignatureCommand> command = FRef<MTimeSignatureCommand>::adopt(
            new MTimeSignatureCommand(signatureAt(*track, 0), track->getSignatureNode(), c.numerator, c.denominator));
        command->doIt();
        EXPECT_EQ(signatureAt(*track, 1)->getPosition(), c.secondAfter) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(signatureAt(*track, 2)->getPosition() - signatureAt(*track, 1)->getPosition(), 1920);
        EXPECT_EQ(command->getNumerator(), 4);
        const Points done = signatureCommandsPointsOf(*track);
        command->undo();
        EXPECT_EQ(signatureCommandsPointsOf(*track), before);
        command->redo();
        EXPECT_EQ(signatureCommandsPointsOf(*track), done);
        command->undo();
    }

    // A later signature off the bar grid: recounting bars on undo would put it elsewhere.
    FRef<MSignatureTrackEvent> loose = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent(4, 4));
    ASSERT_TRUE(loose->setSignature(3000, 3, 4));
    const Points before = signatureCommandsPointsOf(*loose);
    FRef<MTimeSignatureCommand> quarter = FRef<MTimeSignatureCommand>::adopt(
        new MTimeSignatureCommand(signatureAt(*loose, 0), loose->getSignatureNode(), 1, 4));
    quarter->doIt();
    EXPECT_EQ(signatureAt(*loose, 1)->getPosition(), 1560);
    quarter->undo();
    EXPECT_EQ(signatureCommandsPointsOf(*loose), before);
}

TEST_F(SignatureCommandsTest, SignaturesWithoutABarAreRefused)
{
    const Points before = signatureCommandsPointsOf(*track);
    for (auto [numerator, denominator] : {std::pair{0, 4}, {4, 0}, {4, 3840}}) {
        FRef<MTimeSignatureCommand> command = FRef<MTimeSignatureCommand>::adopt(new MTimeSignatureCommand(
            signatureAt(*track, 0), track->getSignatureNode(), int16_t(numerator), int16_t(denominator)));
        command->doIt();
        EXPECT_FALSE(command->getFlags() & MCommand::kUndoable) << numerator << "/" << denominator;
        EXPECT_EQ(signatureCommandsPointsOf(*track), before);
        EXPECT_FALSE(track->setSignature(1920, numerator, denominator));
        EXPECT_EQ(signatureCommandsPointsOf(*track), before);
    }
    EXPECT_EQ(undoDepth(), 0);
}

TEST_F(SignatureCommandsTest, BlocksAreKeptOnlyWhenTheyDiffer)
{
    MTimeSignatureEvent* first = signatureAt(*track, 0);
    const int16_t same[4] = {0, 0, 0, 0};
    FRef<MTimeSignatureCommand> plain = FRef<MTimeSignatureCommand>::adopt(new MTimeSignatureCommand(first, track->getSignatureNode(), 3, 4, same));
    EXPECT_FALSE(plain->hasBlock());

    const int16_t block[4] = {2, 3, 0, 1};
    FRef<MTimeSignatureCommand> command = FRef<MTimeSignatureCommand>::adopt(new MTimeSignatureCommand(first, track->getSignatureNode(), 5, 4, block));
    ASSERT_TRUE(command->hasBlock());
    FRef<MTimeSignatureCommand> clone = FRef<MTimeSignatureCommand>::adopt(new MTimeSignatureCommand(*command));
    command->doIt();
    int16_t sub[4];
    first->getSubNumerators(sub);
    EXPECT_EQ(std::vector<int16_t>(sub, sub + 4), std::vector<int16_t>(block, block + 4));
    command->undo();
    first->getSubNumerators(sub);
    EXPECT_EQ(std::vector<int16_t>(sub, sub + 4), std::vector<int16_t>(same, same + 4));
    EXPECT_TRUE(clone->hasBlock()) << "a clone holds its own copy";
}

TEST_F(SignatureCommandsTest, SetSignatureAddsOrModifiesAsOneAction)
{
    const Points initial = signatureCommandsPointsOf(*track);
    ASSERT_TRUE(track->setSignature(1920, 3, 4));
    EXPECT_EQ(undoDepth(), 1);
    ASSERT_TRUE(track->setSignature(1921, 3, 4)) << "only the exact position is the same signature";
    EXPECT_EQ(signatureCommandsPointsOf(*track).size(), 3u);
    ASSERT_TRUE(track->setSignature(0, 6, 8));
    EXPECT_EQ(signatureCommandsPointsOf(*track).size(), 3u);
    EXPECT_EQ(signatureAt(*track, 0)->getNumerator(), 6);
    ASSERT_TRUE(track->setSignature(0, 6, 8));
    EXPECT_EQ(undoDepth(), 4) << "the same signature again still makes an action";

    GActionProcessor& history = *root->getActionProcessor();
    for (int i = 0; i < 4; ++i)
        history.undo();
    EXPECT_EQ(signatureCommandsPointsOf(*track), initial);
}

TEST(SignatureTrackWithoutRoot, SetSignatureChangesTheTrackAtOnce)
{
    FRef<MSignatureTrackEvent> track = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent(4, 4));
    ASSERT_TRUE(track->setSignature(3840, 3, 4));
    ASSERT_TRUE(track->setSignature(0, 2, 4));
    EXPECT_EQ(signatureCommandsPointsOf(*track), (Points{{0, 2, 4, 0}, {1920, 3, 4, 0}}));
}

} // namespace
