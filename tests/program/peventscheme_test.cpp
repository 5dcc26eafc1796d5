// The program's look of events and its colour scheme: where an event's data goes at each height, what
// a transparent or selected body leaves drawn, the display options' redraws, the range colours, and
// the scheme's metrics and font colours.
#include <gtest/gtest.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "platform/draw/drawsurface.h"
#include "program/pcolorscheme.h"
#include "program/peventscheme.h"
#include "project/ptrackrowseparator.h"
#include "timeedit/editors/ptimeviewgrid.h"

namespace {

int redraws = 0;
void countRedraw() { ++redraws; }

class EventImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        scheme_ = new PeloraScheme;
        UScheme::installSchemes(scheme_, scheme_, scheme_);
        MEventImageScheme::setRedrawEditors(countRedraw);
        redraws = 0;
    }
    void TearDown() override
    {
        POxbeamEventImageScheme::setOption(123, false);
        POxbeamEventImageScheme::setOption(124, false);
        MEventImageScheme::setRedrawEditors(nullptr);
        MEventImageScheme::setDefault(nullptr);
        UScheme::releaseSchemes();
        scheme_->release();
    }
    // The body of an event over the whole bitmap, drawn on white; the caller releases the bitmap.
    UBitmap* drawBody(bool selected, const UColor& color)
    {
        auto* bitmap = new UBitmap(UPoint(kW, kH));
        bitmap->getHandle()->fillRect(bitmap->getHandle()->getBounds(), 0xFFFFFF);
        auto* canvas = new UView(URect(0, 0, kW, kH), nullptr);
        {
            UDrawPort port(canvas, new UOffscreen(bitmap), nullptr, 0);
            (void)images_.drawBackground(port, selected, false, URect(0, 0, kW - 2, kH - 2), color);
        }
        canvas->release();
        return bitmap;
    }
    // The name bar of an event over the whole bitmap (no event: no name or icons), drawn on white.
    UBitmap* drawHeader(bool selected)
    {
        auto* bitmap = new UBitmap(UPoint(kW, kH));
        bitmap->getHandle()->fillRect(bitmap->getHandle()->getBounds(), 0xFFFFFF);
        auto* canvas = new UView(URect(0, 0, kW, kH), nullptr);
        {
            UDrawPort port(canvas, new UOffscreen(bitmap), nullptr, 0);
            images_.drawHeader(port, nullptr, nullptr, selected, URect(0, 0, kW - 2, 27), URect(0, 0, kW, kH));
        }
        canvas->release();
        return bitmap;
    }
    static uint32_t at(UBitmap* bitmap, int32_t x, int32_t y) { return bitmap->getHandle()->getPixel(x, y) & 0xFFFFFF; }

    static constexpr int32_t kW = 40, kH = 40;
    PeloraScheme* scheme_ = nullptr;
    POxbeamEventImageScheme images_;
};

TEST_F(EventImages, DataAreaAtEachHeight)
{
    struct Case {
        int32_t height;
        bool showData;
        bool hasData;
        int32_t dataTop, dataBottom;
    };
    // Events start at 100: a 15-pixel name bar leaves 11 rows at 27 pixels; at 12 pixels the bar
    // is the whole event unless the data is shown over it.
    const Case cases[] = {
        {27, false, true, 101, 112},
        {26, false, false, 0, 0},
        {12, false, false, 0, 0},
        {12, true, true, 101, 111},
        {60, true, true, 101, 145},
    };
    for (const Case& c : cases) {
        POxbeamEventImageScheme::setOption(124, c.showData);
        URect data;
        EXPECT_EQ(images_.getDataRect(URect(0, 100, 50, 100 + c.height), data), c.hasData) << c.height;
        if (c.hasData) {
            EXPECT_EQ(data.top, c.dataTop) << c.height;
            EXPECT_EQ(data.bottom, c.dataBottom) << c.height << " show data " << c.showData;
        }
    }
}

TEST_F(EventImages, OptionsRedrawTheEditorsOnlyWhenTheyChange)
{
    POxbeamEventImageScheme::setOption(123, true);
    POxbeamEventImageScheme::setOption(123, true);
    EXPECT_TRUE(POxbeamEventImageScheme::transparentEvents());
    EXPECT_EQ(redraws, 1);
    POxbeamEventImageScheme::setOption(124, true);
    POxbeamEventImageScheme::setOption(99, false); // no such option
    EXPECT_EQ(redraws, 2);
}

TEST_F(EventImages, BodiesFilledOrOnlyFramed)
{
    const UColor red(0xFFFF, 0, 0);
    // Opaque: the data area (above the name bar) takes the event's colour.
    UBitmap* filled = drawBody(false, red);
    EXPECT_EQ(at(filled, 10, 5), 0xFF0000u);
    filled->release();
    // Transparent and selected: only the frame, in the scheme's pen 21; the inside stays as it was.
    POxbeamEventImageScheme::setOption(123, true);
    UBitmap* framed = drawBody(true, red);
    EXPECT_EQ(at(framed, 10, 5), 0xFFFFFFu);
    EXPECT_EQ(at(framed, 0, 5), scheme_->getColor(21).getRGB());
    framed->release();
}

TEST_F(EventImages, NameBarsInTheDefaultColourOrMarkedSelected)
{
    // A 27-pixel event: the bar is its lowest 15 rows; the data area above stays as it was.
    UBitmap* plain = drawHeader(false);
    EXPECT_EQ(at(plain, 10, 5), 0xFFFFFFu);
    EXPECT_EQ(at(plain, 10, 19), UColor(5).getRGB());
    plain->release();
    UBitmap* selected = drawHeader(true);
    EXPECT_EQ(at(selected, 10, 19), UColor(0).getRGB());
    EXPECT_EQ(at(selected, 1, 19), UColor(5).getRGB()) << "the bar colour stays as a one-pixel rim";
    selected->release();
}

TEST_F(EventImages, TheProgramsLookShowsTheTimeGridAndTheTrackRowLines)
{
    PTimeViewGrid::setShown(false);
    PTrackRowSeparator::setShown(false);
    POxbeamEventImageScheme images;
    EXPECT_TRUE(PTimeViewGrid::isShown());
    EXPECT_TRUE(PTrackRowSeparator::isShown());
}

TEST_F(EventImages, RangeColoursFallBackWithoutASkin)
{
    POxbeamEventImageScheme images;
    int32_t red = 0, green = 0, blue = 0;
    const unsigned object = MEventImageScheme::getRangeObjectColor().getRGB();
    red = (object >> 16) & 0xFF, green = (object >> 8) & 0xFF, blue = object & 0xFF;
    EXPECT_EQ(red, 197);
    EXPECT_EQ(green, 124);
    EXPECT_EQ(blue, 124);
    UColor fallback;
    images.getDefaultColor(fallback);
    EXPECT_EQ(fallback.getRGB(), UColor(5).getRGB());
}

TEST_F(EventImages, ColourSchemeMetricsAndFontColours)
{
    const int32_t metrics[] = {6, 23, 80, 20, 80, 2, 16, 17, 20, 20, 2, 2, 20, 50, 2};
    for (int32_t i = 0; i < UScheme::kMetricCount; ++i)
        EXPECT_EQ(scheme_->getMetric(i), metrics[i]) << i;
    // Setting a metric writes the shared table, which this scheme does not read.
    const int32_t shared = UScheme().getMetric(0);
    (void)scheme_->setMetric(0, 99);
    EXPECT_EQ(scheme_->getMetric(0), 6);
    (void)scheme_->setMetric(0, shared);

    EXPECT_EQ(scheme_->getFont(0).getColor().getRGB(), scheme_->getColor(22).getRGB());
    EXPECT_EQ(scheme_->getFont(2).getColor().getRGB(), UColor(3).getRGB());
    EXPECT_EQ(scheme_->getFont(9).getColor().getRGB(), scheme_->getColor(25).getRGB());
    UScheme plain;
    (void)plain.loadColors();
    (void)plain.resetFonts();
    EXPECT_EQ(scheme_->getFont(12).getColor().getRGB(), plain.getFont(12).getColor().getRGB());
}

} // namespace
