// The draw tool's curves: the time curve drag in a snapping event viewer shown in a window (drawn
// live with the inverting pen, snapped to the grid, handed over once), the shaping functions,
// and the pixel curve drag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editprojectfixture.h"
#include "engine/curves/msimpleinterpolators.h"
#include "engine/curves/mwaveinterpolators.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/windowtestsupport.h"
#include "support/testoutput.h"
#include "tools/pcurvemanipulator.h"
#include "tools/pcurvetool.h"

namespace {

constexpr int32_t kShift = UKeyCode::kShift;
constexpr int32_t kCurveToolCtrl = UKeyCode::kCtrl;

// Snaps to its time scale's one-second grid and keeps what the curve drags hand over.
class CurveViewer : public ScriptedViewer {
    OX_CLASS(CurveViewer, ScriptedViewer)
public:
    using ScriptedViewer::ScriptedViewer;
    bool isSnapOn() const override { return true; }
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        if (!action || std::string(action->getName().getText()) != "CurveManipulation")
            return ScriptedViewer::handleMessage(message);
        ++curves;
        if (auto* m = fCast<PTimeCurveManipulator>(action->getObject("Manipulator"))) {
            start = m->getStartTime().getSeconds();
            end = m->getEndTime().getSeconds();
        }
        if (action->getObject("Curves"))
            pixelEnd = *static_cast<UPoint*>(action->getObject("End"));
        return 1;
    }
    int32_t curves = 0;
    double start = -1, end = -1;
    UPoint pixelEnd;
};
OX_REGISTER_CLASS(CurveViewer, 0)

class CurveDrags : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        input.controller = &ui;
        ui.setMessageSource(&input);
        viewer = new CurveViewer(URect(0, 0, 800, 400), f.contexts[0].get());
        viewer->setTimeScale(f.scale.get());
        window = open(URect(0, 0, 800, 400), "Curves");
        viewer->retain(); // the window takes one reference, the test keeps one
        window->addView(viewer);
        window->setDeferDrawing(false);
        window->paint(true);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        viewer->release();
        ui.setMessageSource(nullptr);
    }
    void use(GTool* tool)
    {
        viewer->setTool(tool);
        tool->release();
    }
    uint32_t pixel(int32_t x, int32_t y) const
    {
        UPoint p(x, y);
        viewer->localToWindow(p);
        return window->getPixels()->getHandle()->getPixel(p.x, p.y) & 0xFFFFFF;
    }
    // How many pixels of the column strip between the rows differ from a snapshot.
    int32_t changedAlong(const std::vector<uint32_t>& before, int32_t x0, int32_t x1)
    {
        int32_t changed = 0, i = 0;
        for (int32_t x = x0; x < x1; x += 5)
            for (int32_t y = 0; y < 400; y += 1)
                changed += pixel(x, y) != before[size_t(i++)];
        return changed;
    }
    std::vector<uint32_t> snapshot(int32_t x0, int32_t x1)
    {
        std::vector<uint32_t> out;
        for (int32_t x = x0; x < x1; x += 5)
            for (int32_t y = 0; y < 400; y += 1)
                out.push_back(pixel(x, y));
        return out;
    }

    rectedit::HeldInput input;
    UController ui;
    EditProjectFixture f;
    CurveViewer* viewer = nullptr; // counted
    UDocWindow* window = nullptr;
};

} // namespace

TEST_F(CurveDrags, ALineSnapsToTheGridDrawsLiveInvertedAndIsHandedOverOnce)
{
    auto* tool = new PTimeCurveTool;
    tool->setMode(PCurveTool::kLine);
    use(tool);
    const std::vector<uint32_t> before = snapshot(100, 400);
    int32_t whileHeld = 0;
    // From the middle of the second 1..2 forwards past 3.2 s: 1 s to 4 s.
    rectedit::gesture(ui, input.modifiers, viewer, UPoint(150, 300), {UPoint(250, 200), UPoint(320, 100)}, 0, [&] {
        whileHeld = changedAlong(before, 100, 400);
        window->getPixels()->getHandle()->writePng((testsupport::outputFolder("tools") / "linedrag.png").string());
    });
    EXPECT_GT(whileHeld, 30) << "the line shows while the mouse is held";
    EXPECT_EQ(changedAlong(before, 100, 400), 0) << "drawn again, the inverted line is gone";
    EXPECT_EQ(viewer->curves, 1);
    EXPECT_DOUBLE_EQ(viewer->start, 1.0);
    EXPECT_DOUBLE_EQ(viewer->end, 4.0);

    // Backwards the end snaps down.
    rectedit::gesture(ui, input.modifiers, viewer, UPoint(350, 300), {UPoint(180, 200)});
    EXPECT_EQ(viewer->curves, 2);
    EXPECT_DOUBLE_EQ(viewer->start, 3.0);
    EXPECT_DOUBLE_EQ(viewer->end, 1.0);
}

TEST_F(CurveDrags, ASineCurveShowsWhileHeldAndGoesWhenLetGo)
{
    auto* tool = new PTimeCurveTool;
    tool->setMode(PCurveTool::kSine);
    use(tool);
    const std::vector<uint32_t> before = snapshot(100, 600);
    int32_t whileHeld = 0;
    rectedit::gesture(ui, input.modifiers, viewer, UPoint(100, 300), {UPoint(300, 200), UPoint(500, 100)}, 0, [&] {
        whileHeld = changedAlong(before, 100, 600);
        window->getPixels()->getHandle()->writePng((testsupport::outputFolder("tools") / "sinedrag.png").string());
    });
    EXPECT_GT(whileHeld, 60);
    EXPECT_EQ(changedAlong(before, 100, 600), 0);
    EXPECT_EQ(viewer->curves, 1);
}

TEST_F(CurveDrags, APixelCurveIsHandedOverWithItsEndAndNothingWhenItEndsAtItsStart)
{
    FRef<MLinearInterpolator> line = fAdopt(new MLinearInterpolator);
    line->addPoint(MPoint(0, 0));
    line->addPoint(MPoint(1, 1));
    struct PixelTool : GTool {
        MInterpolator* curve;
        GManipulator* createManipulator(GViewer* v, const UPoint& where) override
        {
            return new PCurveManipulator(v, where, curve);
        }
    };
    auto* tool = new PixelTool;
    tool->curve = line.get();
    use(tool);
    const std::vector<uint32_t> before = snapshot(100, 400);
    rectedit::gesture(ui, input.modifiers, viewer, UPoint(120, 300), {UPoint(200, 150), UPoint(300, 120)});
    EXPECT_EQ(changedAlong(before, 100, 400), 0);
    EXPECT_EQ(viewer->curves, 1);
    EXPECT_EQ(viewer->pixelEnd.x, 300);
    EXPECT_EQ(viewer->pixelEnd.y, 120);
    rectedit::gesture(ui, input.modifiers, viewer, UPoint(120, 300), {UPoint(120, 300)});
    EXPECT_EQ(viewer->curves, 1);
}

TEST(CurveShaping, WavesKeepTheirPeriodsAndSkipStepsThatWouldEndThePeriod)
{
    const struct {
        const char* what;
        int32_t keys;
        double end, lastEnd, grid;
        double period, phase;
    } cases[] = {
        {"no keys change nothing", 0, 8, 4, 1, 1.0, 0.0},
        {"Shift from four to eight grid steps doubles the period", kShift, 8, 4, 1, 2.0, 0.0},
        {"Shift back onto the start would make it zero: skipped", kShift, 0, 4, 1, 1.0, 0.0},
        {"Shift back past the start would make it negative: skipped", kShift, -2, 4, 1, 1.0, 0.0},
        {"without a grid the period scales with the span", kShift, 8, 4, 0, 2.0, 0.0},
        {"without a grid, a factor of zero is skipped", kShift, 0, 4, 0, 1.0, 0.0},
        {"Ctrl shifts the phase against the movement", kCurveToolCtrl, 5, 4, 1, 1.0, -1.0},
    };
    for (const auto& c : cases) {
        FRef<MSineInterpolator> wave = fAdopt(new MSineInterpolator);
        wave->addPoint(MPoint(0, 0));
        wave->addPoint(MPoint(1, 1));
        wave->setPeriod(1.0);
        PTimeCurveTool::shapeWave(c.keys, wave.get(), c.end, c.lastEnd, 0.0, c.grid);
        EXPECT_DOUBLE_EQ(wave->getPeriod(), c.period) << c.what;
        EXPECT_DOUBLE_EQ(wave->getPhase(), c.phase) << c.what;
        EXPECT_TRUE(std::isfinite(wave->getPeriod())) << c.what;
    }
    // Ctrl+Shift widens a pulse's duty by the movement, kept within one period.
    FRef<MSquareInterpolator> square = fAdopt(new MSquareInterpolator);
    square->addPoint(MPoint(0, 0));
    square->addPoint(MPoint(1, 1));
    square->setPeriod(2.0);
    PTimeCurveTool::shapePulse(kCurveToolCtrl | kShift, square.get(), 4.5, 4.0, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(square->getDuty(), 0.75);
    PTimeCurveTool::shapePulse(kCurveToolCtrl | kShift, square.get(), 9.0, 4.0, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(square->getDuty(), 1.0);
}

TEST(CurveShaping, EachPressOfCtrlFlipsTheParabolaOnce)
{
    PTimeCurveTool::resetParabolaMemory();
    FRef<MParabolaInterpolator> parabola = fAdopt(new MParabolaInterpolator);
    parabola->addPoint(MPoint(0, 0));
    parabola->addPoint(MPoint(1, 1));
    std::vector<bool> inverted;
    for (int32_t keys : {kCurveToolCtrl, kCurveToolCtrl, 0, kCurveToolCtrl}) {
        PTimeCurveTool::shapeParabola(keys, parabola.get(), 5, 4, 0, 1);
        inverted.push_back(parabola->isInverse());
    }
    EXPECT_EQ(inverted, (std::vector<bool>{true, true, true, false}));
    PTimeCurveTool::resetParabolaMemory();
}

TEST(CurveTool, ModesGiveTitlesCursorsAndTheirManipulators)
{
    FRef<PTimeCurveTool> tool = fAdopt(new PTimeCurveTool);
    FMessage configure("ToolConfigure");
    configure.setInt("OptionTag", PCurveTool::kSine);
    EXPECT_EQ(tool->handleMessage(configure), 1);
    EXPECT_EQ(tool->getMode(), PCurveTool::kSine);
    EXPECT_STREQ(tool->getName(), "Draw Tool");
    for (int32_t mode = 0; mode < PCurveTool::kModeCount; ++mode)
        EXPECT_NE(PCurveTool::getModeTitle(mode), nullptr) << mode;
    EXPECT_EQ(PCurveTool::getModeTitle(PCurveTool::kModeCount), nullptr);
    EXPECT_NE(tool->getCursor(UPoint()), nullptr);
}
