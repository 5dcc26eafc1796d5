// The curve view: the curve and its handles drawn into a bitmap, the border of frame style 2, and
// the pixel copy following the source's changes and the view's size.
#include <gtest/gtest.h>

#include "curveviewtestsupport.h"
#include "engine/curves/editor/mcurveeditor.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"

namespace {

constexpr int kBackground = 7;

struct Probe {
    int32_t x, y;
    bool ink; // drawn in colour 0 rather than the background
};

void expectProbes(const Canvas& canvas, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.pixel(p.x, p.y), p.ink ? rgbOf(0) : rgbOf(kBackground)) << p.x << "," << p.y;
}

TEST(CurveView, DrawsTheCurveAndTheHandlesOfItsInnerPoints)
{
    ASSERT_NE(rgbOf(0), rgbOf(kBackground));
    Canvas canvas(120, 60);
    FRef<MLinearInterpolator> source = FRef<MLinearInterpolator>::adopt(makeLinear(1, 1, {{0, 0}, {0.5, 1}, {1, 0}}));
    auto* view = new MCurveView(URect(0, 0, 100, 50), source.get(), kBackground, 0);
    canvas.root->addView(view);
    EXPECT_EQ(view->getCurveFlags(), MCurveView::kShowHandles);

    view->draw(URect(0, 0, 100, 50));
    expectProbes(canvas, {
                             {25, 25, true},  // on the rising line: v(25) = 25 pixels up
                             {75, 25, true},  // on the falling line
                             {25, 40, false}, // below the line
                             {50, 1, true},   // the middle point's handle, at the top edge
                             {0, 48, false},  // no handle on the first point
                             {99, 48, false}, // nor on the last
                         });
    view->setCurveFlags(MCurveView::kShowHandles | MCurveView::kShowEndPoints);
    view->draw(URect(0, 0, 100, 50));
    expectProbes(canvas, {{0, 48, true}, {99, 48, true}});
}

TEST(CurveView, FrameStyleTwoDrawsInsideATwoPixelBorder)
{
    Canvas canvas(120, 60);
    FRef<MLinearInterpolator> source = FRef<MLinearInterpolator>::adopt(makeLinear(1, 1, {{0, 0}, {1, 1}}));
    auto* view = new MCurveView(URect(0, 0, 104, 54), source.get(), kBackground, 2);
    canvas.root->addView(view);
    EXPECT_TRUE(view->getClientRect().isEqual(URect(2, 2, 102, 52)));
    EXPECT_EQ(view->getCurve()->getXMax(), 100);
    EXPECT_EQ(view->getCurve()->getYMax(), 50);

    const uint32_t blank = canvas.pixel(110, 30);
    view->drawFrame(URect(0, 0, 104, 54));
    view->draw(URect(0, 0, 100, 50));
    EXPECT_EQ(canvas.pixel(0, 0), rgbOf(0)); // the border
    EXPECT_EQ(canvas.pixel(2 + 50, 2 + 25), rgbOf(0)); // the diagonal, shifted into the client area
    EXPECT_EQ(canvas.pixel(2 + 10, 2 + 10), rgbOf(kBackground));
    EXPECT_EQ(canvas.pixel(110, 30), blank); // nothing outside the frame
}

TEST(CurveView, FollowsTheSourceAndTheSize)
{
    Canvas canvas(220, 60);
    FRef<MLinearInterpolator> source = FRef<MLinearInterpolator>::adopt(makeLinear(1000, 1, {{0, 0}, {1000, 1}}));
    auto* view = new MCurveView(URect(0, 0, 100, 50), source.get(), kBackground, 0);
    canvas.root->addView(view);

    source->addPoint(MPoint(250, 0.8));
    source->recalculate();
    EXPECT_EQ(pointsOf(*view->getCurve()), (CurvePoints{{0, 0}, {25, 40}, {100, 50}}));

    view->setSize(URect(0, 0, 200, 50), false);
    EXPECT_EQ(pointsOf(*view->getCurve()), (CurvePoints{{0, 0}, {50, 40}, {200, 50}}));
    // The model keeps its own units.
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {250, 0.8}, {1000, 1}}));
}

TEST(CurveView, BothKindsAreMadeByNameAsEmptyViews)
{
    for (const char* name : {"MCurveView", "MCurveEditor"}) {
        FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject(name));
        auto* view = dynamic_cast<MCurveView*>(made.get());
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->getCurve(), nullptr);
        EXPECT_TRUE(view->isKindOf("UView"));
        EXPECT_TRUE(view->draw(URect(0, 0, 1, 1))); // nothing to draw, and no harm done
    }
}

} // namespace
