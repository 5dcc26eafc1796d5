// The time scale: conversions and their clamping, zoom limits and the zoom slider's curve, the grid
// of each display format and zoom, and snapping to the grid and by the snap entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescalesnapvalue.h"
#include "timeedit/editors/ptimescalevalue.h"
#include "transport/ttempotrack.h"

namespace {

// 120 quarter notes a minute throughout; 4/4 everywhere.
class ConstantTempo : public TTempoTrack {
public:
    double musicalToSeconds(double ticks) const override { return ticks / 960.0; }
    double secondsToMusical(double seconds) const override { return seconds * 960.0; }
};

class TimeScaleFourFour : public TSignatureTrack {
public:
    double getBarLength(double) const override { return 1920.0; }
};

// Counts the changes a scale announces.
class Counter : public CmObject {
public:
    void update(CmObject*, int32_t) override { ++count; }
    int count = 0;
};

FRef<PTimeScale> scaleIn(const TTimeDomain& display, double zoom)
{
    auto scale = fAdopt(new PTimeScale);
    scale->setDisplayDomain(display);
    scale->setZoom(zoom);
    return scale;
}

TTimeDomain kind(int32_t k, double rate = 0.0)
{
    TTimeDomain domain;
    domain.setKind(k, rate);
    return domain;
}

} // namespace

TEST(PTimeScale, ConvertsAndClampsAtBothEnds)
{
    auto scale = scaleIn(TTimeDomain::seconds(), 0.05);
    int32_t x = 0;
    scale->timeToX(TTime(TTimeDomain::seconds(), 1.0), x);
    EXPECT_EQ(x, 20);
    TTime back(TTimeDomain::seconds(), 0.0);
    scale->xToTime(30, back);
    EXPECT_DOUBLE_EQ(back.getValue(), 1.5);

    // Far times (and early ones, before the start) stay inside 32-bit pixel positions.
    scale->timeToX(TTime(TTimeDomain::seconds(), 1e12), x);
    EXPECT_EQ(x, PTimeScale::kMaxX);
    scale->timeToX(TTime(TTimeDomain::seconds(), -1e12), x);
    EXPECT_EQ(x, PTimeScale::kMinX);
    scale->timeToX(TTime(TTimeDomain::seconds(), std::numeric_limits<double>::infinity()), x);
    EXPECT_EQ(x, PTimeScale::kMaxX);
    scale->timeToX(TTime(TTimeDomain::seconds(), std::nan("")), x);
    EXPECT_TRUE(x == PTimeScale::kMinX || x == PTimeScale::kMaxX);

    // The out time keeps its own domain.
    TTime frames(kind(TTimeDomain::kFrames25), 0.0);
    scale->xToTime(20, frames);
    EXPECT_NEAR(frames.getValue(), 25.0, 1e-9);
}

TEST(PTimeScale, ZoomStaysInItsLimitsAndAnnouncesOnlyChanges)
{
    auto scale = scaleIn(TTimeDomain::seconds(), 0.05);
    EXPECT_DOUBLE_EQ(scale->getMaxZoom(), 100000.0);
    Counter counter;
    scale->addDependent(&counter);
    scale->setZoom(1e9);
    EXPECT_DOUBLE_EQ(scale->getZoom(), 100000.0);
    EXPECT_EQ(counter.count, 1);
    scale->setZoom(1e9);
    EXPECT_EQ(counter.count, 1);
    // A zoom of 0 or below never reaches the scale: it would divide by zero.
    scale->setZoom(0.0);
    EXPECT_GT(scale->getZoom(), 0.0);
    scale->setZoom(0.001);
    scale->setMinZoom(0.01);
    EXPECT_DOUBLE_EQ(scale->getZoom(), 0.01);
    // Limits in the wrong order are ignored.
    scale->setMaxZoom(0.001);
    EXPECT_DOUBLE_EQ(scale->getMaxZoom(), 100000.0);
    scale->removeDependent(&counter);
}

TEST(PTimeScale, ZoomSliderCurve)
{
    EXPECT_DOUBLE_EQ(PTimeScaleValue::zoomAt(0.0, 0.001, 10.0), 10.0);
    EXPECT_DOUBLE_EQ(PTimeScaleValue::zoomAt(1.0, 0.001, 10.0), 0.001);
    EXPECT_NEAR(PTimeScaleValue::zoomAt(0.5, 0.001, 10.0), 0.287, 0.001);
    EXPECT_NEAR(PTimeScaleValue::positionOf(PTimeScaleValue::zoomAt(0.3, 0.001, 10.0), 0.001, 10.0), 0.3, 1e-9);
}

TEST(PTimeScale, BarsBeatsLinearConvertsTheZoom)
{
    FRef<TTempoTrack> tempo = fAdopt<TTempoTrack>(new ConstantTempo);
    FRef<TSignatureTrack> signature = fAdopt<TSignatureTrack>(new TimeScaleFourFour);
    auto scale = scaleIn(TTimeDomain::seconds(), 0.05);
    scale->setTempoInterfaces(tempo.get(), signature.get());
    scale->setBarsBeatsLinear();
    EXPECT_TRUE(scale->isBarsBeatsLinear());
    EXPECT_NEAR(scale->getZoom(), 48.0, 1e-9);
    scale->setTimeLinear();
    EXPECT_NEAR(scale->getZoom(), 0.05, 1e-12);
}

// The grid of each format at a zoom: step, major and medium count, label interval.
TEST(PTimeScale, GridOfEachFormatAndZoom)
{
    struct Case {
        int32_t kind;
        double zoom; // seconds per pixel
        double step;
        int32_t major;
        int32_t medium;
    };
    const Case cases[] = {
        {TTimeDomain::kSeconds, 0.05, 1.0, 10, 5},        {TTimeDomain::kSeconds, 0.0001, 0.01, 10, 5},
        {TTimeDomain::kSeconds, 0.5, 10.0, 6, 3},         {TTimeDomain::kSeconds, 3.0, 60.0, 10, 5},
        {TTimeDomain::kFrames25, 0.5 / 25, 25.0, 5, 0},   {TTimeDomain::kFrames25, 5.0 / 25, 125.0, 12, 6},
        {TTimeDomain::kFrames25, 0.005 / 25, 0.1, 10, 5},  {TTimeDomain::kFrames24, 0.05 / 24, 1.0, 24, 6},
        {TTimeDomain::kFrames30, 0.5 / 30, 10.0, 3, 1},   {TTimeDomain::kFilm16, 0.5 / 24, 8.0, 10, 5},
        {TTimeDomain::kFilm35, 1.0 / 96, 16.0, 8, 4},     {TTimeDomain::kSamples, 44.0 / 48000, 500.0, 5, 0},
        {TTimeDomain::kSamples, 0.05 / 48000, 1.0, 10, 5}, {TTimeDomain::kSamples, 4.0 / 48000, 50.0, 5, 0},
    };
    for (const Case& c : cases) {
        auto scale = scaleIn(kind(c.kind, 48000.0), c.zoom);
        EXPECT_NEAR(scale->getGridStep(), c.step, 1e-9) << c.kind << " at " << c.zoom;
        EXPECT_EQ(scale->getMajorCount(), c.major) << c.kind << " at " << c.zoom;
        EXPECT_EQ(scale->getMediumCount(), c.medium) << c.kind << " at " << c.zoom;
    }
    auto seconds = scaleIn(TTimeDomain::seconds(), 0.05);
    EXPECT_EQ(seconds->getLabelInterval(), 5);
    EXPECT_EQ(seconds->getTickLevel(10), PTimeScale::kMajorTick);
    EXPECT_EQ(seconds->getTickLevel(5), PTimeScale::kMediumTick);
    EXPECT_EQ(seconds->getTickLevel(3), PTimeScale::kMinorTick);
    // Beyond an hour per 10 pixels there is no grid, and grid snapping leaves times alone.
    auto empty = scaleIn(TTimeDomain::seconds(), 400.0);
    EXPECT_EQ(empty->getGridStep(), 0.0);
    TTime time(TTimeDomain::seconds(), 1234.5);
    EXPECT_FALSE(empty->snapTime(time, PTimeScale::kSnapNearest, false));
    EXPECT_DOUBLE_EQ(time.getValue(), 1234.5);
}

TEST(PTimeScale, MusicalGridLevelsFollowTheSignature)
{
    FRef<TTempoTrack> tempo = fAdopt<TTempoTrack>(new ConstantTempo);
    FRef<TSignatureTrack> signature = fAdopt<TSignatureTrack>(new TimeScaleFourFour);
    auto scale = fAdopt(new PTimeScale);
    scale->setTempoInterfaces(tempo.get(), signature.get());
    scale->setDisplayKind(TTimeDomain::kMusical);
    EXPECT_DOUBLE_EQ(scale->getGridStep(), 120.0);
    EXPECT_EQ(scale->getTickLevel(16), PTimeScale::kMajorTick); // bar 2
    EXPECT_EQ(scale->getTickLevel(4), PTimeScale::kMediumTick); // beat 2
    EXPECT_EQ(scale->getTickLevel(5), PTimeScale::kMinorTick);
}

TEST(PTimeScale, GridSnapTakesTheLaterTickOnATie)
{
    auto scale = scaleIn(TTimeDomain::seconds(), 0.05); // ticks 1 s apart
    struct Case {
        double time;
        int32_t mode;
        double expected;
    } const cases[] = {{2.5, PTimeScale::kSnapNearest, 3.0}, {2.4, PTimeScale::kSnapNearest, 2.0},
                       {2.0, PTimeScale::kSnapUp, 3.0},      {2.9, PTimeScale::kSnapDown, 2.0},
                       {-0.5, PTimeScale::kSnapDown, -1.0}};
    for (const auto& c : cases) {
        TTime time(TTimeDomain::seconds(), c.time);
        EXPECT_TRUE(scale->snapTime(time, c.mode, false));
        EXPECT_DOUBLE_EQ(time.getValue(), c.expected) << c.time << " mode " << c.mode;
    }
}

// Snapping by the entry chosen in each format: (format, entry, time, mode) to the expected value.
TEST(PTimeScale, SnapsByTheEntryTables)
{
    FRef<TTempoTrack> tempo = fAdopt<TTempoTrack>(new ConstantTempo);
    FRef<TSignatureTrack> signature = fAdopt<TSignatureTrack>(new TimeScaleFourFour);
    struct Case {
        int32_t kind;
        int32_t entry;
        double value;
        int32_t mode;
        double expected;
    } const cases[] = {
        {TTimeDomain::kSeconds, 2, 1.249, PTimeScale::kSnapNearest, 1.2},
        {TTimeDomain::kSeconds, 2, 1.249, PTimeScale::kSnapDown, 1.2},
        {TTimeDomain::kSeconds, 2, 1.249, PTimeScale::kSnapUp, 1.3},
        {TTimeDomain::kSeconds, 2, 1.2, PTimeScale::kSnapUp, 1.3},
        {TTimeDomain::kFrames25, 0, 10.006, PTimeScale::kSnapNearest, 10.0},
        {TTimeDomain::kFrames25, 5, 30.0, PTimeScale::kSnapNearest, 25.0},
        {TTimeDomain::kFilm35, 2, 13.0, PTimeScale::kSnapNearest, 12.0},
        {TTimeDomain::kFilm35, 2, 13.0, PTimeScale::kSnapUp, 16.0},
        {TTimeDomain::kSamples, 3, 70000.0, PTimeScale::kSnapNearest, 48000.0},
        {TTimeDomain::kSamples, 3, 70000.0, PTimeScale::kSnapUp, 96000.0},
        {TTimeDomain::kSamples, 1, 15.0, PTimeScale::kSnapNearest, 20.0},
        {TTimeDomain::kMusical, 1, 700.0, PTimeScale::kSnapDown, 480.0},
        {TTimeDomain::kMusical, 1, 700.0, PTimeScale::kSnapNearest, 480.0},
        {TTimeDomain::kMusical, 2, 700.0, PTimeScale::kSnapNearest, 720.0},
        {TTimeDomain::kMusical, 0, 2000.0, PTimeScale::kSnapNearest, 1920.0},
        {TTimeDomain::kMusical, 0, 2000.0, PTimeScale::kSnapUp, 3840.0},
    };
    for (const Case& c : cases) {
        auto scale = fAdopt(new PTimeScale);
        scale->setTempoInterfaces(tempo.get(), signature.get());
        scale->setSampleRate(48000.0);
        scale->setDisplayKind(c.kind);
        scale->getSnapValue()->setValue(c.entry);
        TTime time(scale->getDisplayDomain(), c.value);
        EXPECT_TRUE(scale->snapTime(time, c.mode, true));
        EXPECT_NEAR(time.getValue(), c.expected, 1e-9) << c.kind << " entry " << c.entry << " " << c.value;
    }
}

TEST(PTimeScale, SnapEntriesAreRememberedPerFormatAndRangeCheckedFromSettings)
{
    auto scale = fAdopt(new PTimeScale);
    scale->setDisplayKind(TTimeDomain::kMusical);
    PTimeScaleSnapValue* entries = scale->getSnapValue();
    EXPECT_EQ(entries->getCount(), 6);
    entries->setValue(4);
    scale->setDisplayKind(TTimeDomain::kSeconds);
    EXPECT_EQ(entries->getCount(), 4);
    EXPECT_EQ(entries->getValue(), 3);
    scale->setDisplayKind(TTimeDomain::kMusical);
    EXPECT_EQ(entries->getValue(), 4);

    // A stored entry past the shorter quantize list picks its last entry; negative or too large
    // entries from a file are ignored.
    FDefaults settings("Test Editor", 1);
    settings.setInt("Scale Mode PPQ", 5);
    settings.setInt("Scale Mode Seconds", 99);
    settings.setInt("Scale Mode Samples", -3);
    scale->setQuantizeLink([](double ticks, TSignatureTrack*, int32_t) { return ticks; });
    scale->restoreSnapModes(&settings);
    EXPECT_EQ(entries->getCount(), 3);
    EXPECT_EQ(entries->getValue(), 2);
    EXPECT_EQ(entries->getRemembered(PTimeScaleSnapValue::kSecondsList), 3);
    EXPECT_EQ(entries->getRemembered(PTimeScaleSnapValue::kSamplesList), 3);
}
