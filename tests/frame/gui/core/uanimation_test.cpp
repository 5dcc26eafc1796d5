// Animations on controller timers driven by a test clock: the frames a film strip shows per tick in
// every direction and repeat mode, finishing with and without interruption, the rotation's and the
// fade's course, the end notices, and the built-in animations by name.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/utimer.h"
#include "frame/gui/core/uview.h"

namespace {

// The animation's target: records what the animation shows whenever it is told to redraw, and the
// end notices it receives.
struct Stage : UView {
    std::function<int32_t()> shown;
    std::vector<int32_t> drawn;
    int done = 0;
    CmObject* doneBy = nullptr;

    Stage() : UView(URect(0, 0, 20, 20), "stage") {}
    bool invalidate(const URect&) override
    {
        if (shown)
            drawn.push_back(shown());
        return true;
    }
    using UView::invalidate;
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("AnimationDone")) {
            ++done;
            doneBy = message.getObject("Animation");
        }
        return 0;
    }
};

// Counts the change notices of what it watches.
struct Watcher : CmObject {
    int changes = 0;
    void update(CmObject*, int32_t code) override { changes += code == 1; }
};

class Animation : public ::testing::Test {
protected:
    void SetUp() override { controller.setClock([this] { return clock; }); }
    // Runs the idle step once per period, `ticks` times.
    void tick(int32_t period, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            clock += period;
            controller.idle();
        }
    }

    int64_t clock = 1000;
    UController controller;
};

TEST_F(Animation, FilmStripsShowTheirFramesInEveryDirection)
{
    struct Case {
        const char* what;
        uint16_t flags;
        int ticks;
        int finishAfter; // ticks after which finish is asked for, -1 never
        std::vector<int32_t> frames;
        bool ends;
    } const cases[] = {
        {"once", 0x00, 5, -1, {0, 1, 2, 3}, true},
        {"repeat", 0x01, 10, -1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
        {"repeat, finished", 0x01, 10, 3, {0, 1, 2, 3}, true},
        {"repeat, interrupted", 0x41, 10, 3, {0, 1, 2}, true},
        {"ping-pong", 0x31, 10, -1, {0, 1, 2, 3, 2, 1, 0, 0, 1, 2}, false},
        {"ping-pong once", 0x30, 10, -1, {0, 1, 2, 3, 2, 1, 0}, true},
        {"backward", 0x21, 9, -1, {3, 2, 1, 0, 3, 2, 1, 0, 3}, false},
    };
    for (const Case& c : cases) {
        FRef<UBitmap> source = FRef<UBitmap>::adopt(new UBitmap(UPoint(80, 20)));
        FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 4, UFilmStrip::kHorizontal, 50, 0));
        Stage stage;
        Watcher watcher;
        FRef<UFilmStripAnimation> animation = FRef<UFilmStripAnimation>::adopt(new UFilmStripAnimation(&stage, strip.get()));
        EXPECT_EQ(animation->getPeriod(), 50);
        animation->setFlags(c.flags);
        animation->addDependent(&watcher);
        stage.shown = [&] { return animation->getFrameIndex(); };
        animation->start();
        ASSERT_TRUE(animation->isRunning()) << c.what;
        for (int t = 0; t < c.ticks; ++t) {
            if (t == c.finishAfter)
                animation->finish();
            tick(50);
        }
        EXPECT_EQ(stage.drawn, c.frames) << c.what;
        EXPECT_EQ(animation->isRunning(), !c.ends) << c.what;
        EXPECT_EQ(stage.done, c.ends ? 1 : 0) << c.what;
        EXPECT_EQ(watcher.changes, c.ends ? 1 : 0) << c.what;
        if (c.ends) {
            EXPECT_EQ(stage.doneBy, animation.get());
        }
        animation->removeDependent(&watcher);
    }
}

TEST_F(Animation, AFinishedOnceAnimationStopsAtItsLastFrameAndRestsAtTheFirst)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(new UBitmap(UPoint(80, 20)));
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 4, UFilmStrip::kHorizontal, 100, 0));
    Stage stage;
    FRef<UFilmStripAnimation> animation = FRef<UFilmStripAnimation>::adopt(new UFilmStripAnimation(&stage, strip.get()));
    stage.shown = [&] { return animation->getFrameIndex(); };
    animation->start();
    tick(99);
    EXPECT_TRUE(stage.drawn.empty()); // the first step comes one period after the start
    tick(1);
    tick(100, 3);
    EXPECT_EQ(stage.drawn.back(), 3);
    tick(100);
    EXPECT_EQ(stage.done, 1);
    EXPECT_EQ(animation->getFrameIndex(), 0);
    tick(100, 5);
    EXPECT_EQ(stage.drawn.size(), 4u);
}

TEST_F(Animation, StoppingAtOnceSendsNoNotice)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(new UBitmap(UPoint(80, 20)));
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 4, UFilmStrip::kHorizontal, 10, 0));
    Stage stage;
    Watcher watcher;
    FRef<UFilmStripAnimation> animation = FRef<UFilmStripAnimation>::adopt(new UFilmStripAnimation(&stage, strip.get()));
    animation->addDependent(&watcher);
    animation->start();
    tick(10, 2);
    animation->stopNow();
    tick(10, 10);
    EXPECT_FALSE(animation->isRunning());
    EXPECT_EQ(stage.done, 0);
    EXPECT_EQ(watcher.changes, 0);
    // Another timer's tick is none of its business.
    FMessage foreign(UTimer::kTickMessage);
    EXPECT_EQ(animation->handleMessage(foreign), 0);
    animation->removeDependent(&watcher);
}

TEST_F(Animation, AStripWithoutFramesRunsWithoutDrawing)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(new UBitmap(UPoint(80, 20)));
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 0, UFilmStrip::kHorizontal, 10, 0));
    Stage stage;
    FRef<UFilmStripAnimation> animation = FRef<UFilmStripAnimation>::adopt(new UFilmStripAnimation(&stage, strip.get()));
    animation->setFlags(UAnimation::kBackward | 1);
    animation->start();
    tick(10, 5);
    EXPECT_FALSE(animation->draw(nullptr, URect(), URect(0, 0, 10, 10)));
    animation->stopNow();
}

TEST_F(Animation, ARotationTurnsOnceIn63Steps)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(8, 8)));
    FRef<UAnimatedBitmap> animated = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(picture.get()));
    Stage stage;
    FRef<UAnimation> rotate = FRef<UAnimation>::adopt(createBuiltInAnimation("rotate", &stage, animated.get()));
    ASSERT_TRUE(rotate);
    EXPECT_TRUE(rotate->isKindOf("URotateAnimation"));
    EXPECT_EQ(rotate->getPeriod(), 10);
    EXPECT_EQ(rotate->getFlags(), 0);
    stage.shown = [] { return 0; };
    rotate->start();
    tick(10, 63);
    EXPECT_EQ(stage.drawn.size(), 63u);
    EXPECT_EQ(stage.done, 0);
    tick(10);
    EXPECT_EQ(stage.done, 1);
    EXPECT_EQ(stage.drawn.size(), 63u);
}

TEST_F(Animation, AFadeGoesOutAndInAndEndsAsThePictureWas)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(8, 8)));
    FRef<UAnimatedBitmap> animated = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(picture.get()));
    Stage stage;
    FRef<UAnimation> animation = FRef<UAnimation>::adopt(createBuiltInAnimation("blend", &stage, animated.get()));
    ASSERT_TRUE(animation);
    auto* blend = static_cast<UBlendAnimation*>(animation.get());
    EXPECT_EQ(blend->getFlags(), UAnimation::kPingPong);
    EXPECT_EQ(blend->getPeriod(), 20);
    stage.shown = [&] { return blend->getAlpha(); };
    blend->start();
    EXPECT_EQ(blend->getAlpha(), 255);
    tick(20, 32);
    std::vector<int32_t> out;
    for (int32_t a = 247; a > 0; a -= 8)
        out.push_back(a);
    out.push_back(0);
    EXPECT_EQ(stage.drawn, out);
    tick(20, 2);
    EXPECT_EQ(stage.drawn.back(), 16);
    blend->finish(); // takes effect once the opacity is back within 8 of the picture's own
    tick(20, 28);
    EXPECT_EQ(stage.drawn.back(), 240);
    EXPECT_EQ(stage.done, 0);
    tick(20);
    EXPECT_EQ(stage.drawn.back(), 255); // 248 jumps to 255, drawn once more
    EXPECT_EQ(stage.done, 1);
    EXPECT_FALSE(blend->isRunning());
}

TEST_F(Animation, OnlyAnimatedBitmapsGetBuiltInAnimations)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(8, 8)));
    FRef<UAnimatedBitmap> animated = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(picture.get()));
    Stage stage;
    EXPECT_EQ(createBuiltInAnimation("blend", &stage, picture.get()), nullptr);
    EXPECT_EQ(createBuiltInAnimation("blend", &stage, nullptr), nullptr);
    EXPECT_EQ(createBuiltInAnimation("Blend", &stage, animated.get()), nullptr);
    EXPECT_EQ(createBuiltInAnimation("spin", &stage, animated.get()), nullptr);
    EXPECT_EQ(createBuiltInAnimation(nullptr, &stage, animated.get()), nullptr);
}

} // namespace
