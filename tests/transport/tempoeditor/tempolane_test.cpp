// The tempo lane and its ruler on their own: the BPM axis and its steps (also for a lane not laid out
// yet), the ruler's step from its height and label height, and the event handles on the time axis.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fref.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/tempoeditor/ptemposcale.h"
#include "transport/tempoeditor/ptempoviewer.h"

namespace {

class TempoLaneTest : public ::testing::Test {
protected:
    TempoLaneTest() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        rootContext = fAdopt<MContext>(new MEditContext(root.get()));
        context = fAdopt<MContext>(new MEditContext(rootContext.get(), root->getTempoTrack()));
        // 100 pixels to the second from x 0.
        scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
        lane = fAdopt(new PTempoViewer(context.get()));
        lane->setTimeScale(scale.get());
        lane->setSize(URect(0, 0, 800, 600), false);
    }
    void setHeight(int32_t height) { lane->setSize(URect(0, 0, 800, height), false); }

    FRef<MRoot> root;
    FRef<MContext> rootContext;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    FRef<PTempoViewer> lane;
};

} // namespace

TEST_F(TempoLaneTest, TheTempoUnderTheMouseMovesInStepsThatFollowTheLaneHeight)
{
    // Lane height, y, expected tempo: 600 px (2 px per BPM) in steps of 1, 300 px in steps of 5,
    // 3000 px (10 px per BPM, not above 10) in steps of 0.25, 30 px in steps of 30, 60000 px in
    // steps of 0.01.
    const std::vector<std::tuple<int32_t, int32_t, double>> cases = {
        {600, 361, 120.0}, {600, 359, 121.0}, {300, 181, 120.0}, {300, 176, 125.0},
        {3000, 1799, 120.0}, {3000, 1798, 120.25}, {30, 18, 120.0}, {30, 10, 210.0},
        {60000, 35999, 120.01},
    };
    for (auto [height, y, bpm] : cases) {
        setHeight(height);
        EXPECT_NEAR(lane->yToTempo(y), bpm, 1e-9) << "height " << height << ", y " << y;
    }
    setHeight(600);
    EXPECT_EQ(lane->tempoToY(120.0), 360);
    EXPECT_EQ(lane->tempoToY(300.0), 0);
    // At or below the bottom edge the tempo is 1 BPM, never 0; above the top there is no clamp.
    EXPECT_EQ(lane->yToTempo(600), 1.0);
    EXPECT_EQ(lane->yToTempo(900), 1.0);
    EXPECT_EQ(lane->yToTempo(-100), 350.0);
    int32_t value = 0;
    ASSERT_TRUE(lane->yToValue(359, value));
    EXPECT_EQ(value, 12100); // the event viewer's unit is 1/100 BPM
}

TEST_F(TempoLaneTest, ALaneNotLaidOutYetAnswersTheLowestTempoInsteadOfDividingByZero)
{
    lane->setSize(URect(0, 0, 800, 0), false);
    EXPECT_EQ(lane->yToTempo(0), 1.0);
    EXPECT_EQ(lane->yToTempo(-50), 1.0);
}

TEST_F(TempoLaneTest, TheRulerStepIsTheFirstWhoseHeightExceedsALabelPlusFive)
{
    // Ruler height, label height, step.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> cases = {
        {300, 10, 30}, {3000, 10, 2}, {600, 10, 10}, {6000, 10, 1}, {1500, 10, 5}, {100, 10, 30}, {0, 10, 30},
    };
    for (auto [height, label, step] : cases)
        EXPECT_EQ(PTempoScale::stepFor(height, label), step) << height << " pixels";
}

TEST_F(TempoLaneTest, TempoEventsSitAtTheirTimeAndTempoWithAnEightPixelHandle)
{
    MTempoTrackEvent* track = root->getTempoTrack();
    ASSERT_TRUE(track->setTempo(960.0, 90.0f, 0)); // one second in at 120 BPM
    auto* event = static_cast<MTempoEvent*>(track->getTempoNode()->getEventAt(1));
    ASSERT_NE(event, nullptr);
    URect rect;
    ASSERT_TRUE(lane->getEventRect(event, context.get(), rect));
    const int32_t y = lane->tempoToY(90.0);
    EXPECT_EQ(std::make_tuple(rect.left, rect.top, rect.right, rect.bottom), std::make_tuple(96, y - 4, 104, y + 4));
    EXPECT_EQ(lane->findObjectAt(UPoint(100, y)), event);
    EXPECT_EQ(lane->findObjectAt(UPoint(100, y + 40)), nullptr);
}
