// Scheme drawing read back from pixels: value bars split at the fraction, the scroll frame's notch
// for two scroll bars, titled group frames, and styles that draw nothing.
#include <gtest/gtest.h>

#include "frame/gui/core/drawtestsupport.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"

namespace {

// A view drawing straight into a bitmap, with a grey scheme of known colours.
class SchemeDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        view->setDrawDevice(canvas.device);
        scheme->loadColors();
        scheme->resetFonts();
        UDrawPort clear(view);
        clear.setBrush(UBrush(UColor(0x00FF00u)));
        clear.fillRect(URect(0, 0, 140, 120));
    }
    void TearDown() override
    {
        view->setDrawDevice(nullptr);
        view->release();
        scheme->release();
    }
    uint32_t colour(int32_t i) const { return scheme->getColor(i).getRGB(); }
    uint32_t at(int32_t x, int32_t y) const { return canvas.pixel(x, y) & 0xFFFFFF; }

    DrawCanvas canvas{140, 120};
    UView* view = new UView(URect(0, 0, 140, 120), "canvas");
    UScheme* scheme = new UGrayScheme;
};

TEST_F(SchemeDrawing, ValueBarsSplitAtTheFraction)
{
    {
        UDrawPort port(view);
        scheme->drawValueBarWith(port, URect(20, 0, 120, 10), 0.5f, nullptr, UBrush(UColor(0xFF0000u)), UFont());
        scheme->drawValueBarWith(port, URect(0, 20, 100, 30), -1.0f, "hidden", UBrush(UColor(0xFF0000u)), UFont());
        scheme->drawValueBarWith(port, URect(0, 40, 100, 50), 0.0f, nullptr, UBrush(UColor(0xFF0000u)), UFont());
    }
    EXPECT_EQ(canvas.count(0xFF0000, URect(20, 0, 70, 10)), 500);
    EXPECT_EQ(at(70, 5), colour(9));
    EXPECT_EQ(at(119, 5), colour(9));
    EXPECT_EQ(at(19, 5), 0x00FF00u);
    EXPECT_EQ(canvas.count(colour(13), URect(0, 20, 100, 30)), 1000) << "below zero: brush 13, no text";
    EXPECT_EQ(canvas.count(colour(9), URect(0, 40, 100, 50)), 1000) << "an empty bar";
}

TEST_F(SchemeDrawing, TheScrollFrameLeavesTheCornerOfTwoBars)
{
    const int32_t m6 = scheme->getMetric(6);
    {
        UDrawPort port(view);
        scheme->drawScrollFrame(port, URect(0, 0, 100, 100), true);
        EXPECT_TRUE(scheme->drawFrame(port, URect(110, 0, 140, 30), 15, nullptr));
        EXPECT_TRUE(scheme->drawFrame(port, URect(110, 40, 140, 70), -2, nullptr));
    }
    EXPECT_EQ(canvas.count(0x00FF00, URect(100 - m6, 100 - m6, 100, 100)), m6 * m6) << "the corner stays";
    EXPECT_EQ(at(100 - 1 - m6, 90), colour(7)) << "the outer line turns up round the notch";
    EXPECT_EQ(at(100 - 2 - m6, 90), colour(8)) << "and the inner one beside it";
    EXPECT_EQ(at(0, 50), colour(8));
    EXPECT_EQ(at(1, 50), colour(6));
    EXPECT_EQ(canvas.count(0x00FF00, URect(110, 0, 140, 70)), 30 * 70) << "unknown styles draw nothing";
}

TEST_F(SchemeDrawing, GroupFramesMoveTheirTopLineUnderTheTitle)
{
    URect bounds;
    UOffscreen::getTextBoundsForFont(scheme->getFont(1), "Title", bounds);
    const int32_t h = bounds.getHeight();
    {
        UDrawPort port(view);
        scheme->drawGroupFrame(port, URect(0, 0, 60, 60), nullptr);
        scheme->drawGroupFrame(port, URect(70, 0, 130, 60), "Title");
    }
    EXPECT_EQ(at(30, 0), colour(7)) << "untitled: the top line at the top";
    EXPECT_EQ(at(125, (h + 4) / 2), colour(7)) << "titled: half the title box lower";
    EXPECT_EQ(at(125, 0), 0x00FF00u);
    EXPECT_EQ(at(70 + scheme->getMetric(0) + 1, 1), colour(14)) << "the title box takes the dialog colour";
}

} // namespace
