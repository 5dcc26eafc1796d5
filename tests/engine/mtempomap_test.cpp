// Tempo conversions against an independent reference: seconds integrated numerically (adaptive
// Simpson in long double) over the seconds per tick of each map, for constant, jump and ramp
// segments; and the worked values of a few small maps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mtempoevent.h"
#include "engine/mtempomap.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fref.h"
#include "tempotestmaps.h"

namespace {

using Real = long double;

// The map as the reference sees it: each point's tempo from the seconds per beat its event stores,
// exact for the steady segments and rounded to single precision for the ramps.
struct RefPoint {
    Real position;
    Real bpm;
    int32_t function;
    Real rampBpm;
};

std::vector<RefPoint> referencePoints(MTempoTrackEvent& track)
{
    std::vector<RefPoint> points;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track.getTempoNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext()) {
        auto* tempo = static_cast<MTempoEvent*>(event);
        const double secondsPerBeat = tempo->getSecondsPerBeat();
        points.push_back({Real(tempo->getStart()), 60.0L / Real(secondsPerBeat), tempo->getFunction(),
                          Real(float(60.0 / secondsPerBeat))});
    }
    return points;
}

// Tempo in BPM at a tick position inside segment i (from point i to point i + 1, or beyond the last
// point): linear towards a following ramp point of some width, else point i's tempo.
Real segmentTempo(const std::vector<RefPoint>& map, size_t i, Real x)
{
    if (i + 1 < map.size() && map[i + 1].function == 1 && map[i + 1].position > map[i].position &&
        x >= map[i].position) {
        const RefPoint& a = map[i];
        const RefPoint& b = map[i + 1];
        return a.rampBpm + (b.rampBpm - a.rampBpm) * (x - a.position) / (b.position - a.position);
    }
    return map[i].bpm;
}

size_t segmentAt(const std::vector<RefPoint>& map, Real x)
{
    size_t i = 0;
    while (i + 1 < map.size() && map[i + 1].position <= x)
        ++i;
    return i;
}

Real referenceTempo(const std::vector<RefPoint>& map, Real x) { return segmentTempo(map, segmentAt(map, x), x); }

template <class F>
Real simpson(const F& f, Real a, Real b, Real fa, Real fm, Real fb, Real whole, Real eps, int depth)
{
    const Real m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
    const Real flm = f(lm), frm = f(rm);
    const Real left = (m - a) / 6 * (fa + 4 * flm + fm);
    const Real right = (b - m) / 6 * (fm + 4 * frm + fb);
    if (depth <= 0 || std::fabs(left + right - whole) <= 15 * eps)
        return left + right + (left + right - whole) / 15;
    return simpson(f, a, m, fa, flm, fm, left, eps / 2, depth - 1) +
           simpson(f, m, b, fm, frm, fb, right, eps / 2, depth - 1);
}

// Seconds over the ticks from a to b inside segment i: the integral of 60 / (480 * tempo).
Real segmentSeconds(const std::vector<RefPoint>& map, size_t i, Real a, Real b)
{
    if (a == b)
        return 0;
    auto f = [&](Real x) { return 60.0L / (480.0L * segmentTempo(map, i, x)); };
    const Real fa = f(a), fb = f(b), fm = f((a + b) / 2);
    return simpson(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), 1e-13L, 30);
}

// Seconds from tick 0 to t: the first tempo holds before the first point; after it the segments are
// added up to the one holding t.
Real referenceSeconds(const std::vector<RefPoint>& map, Real t)
{
    if (t <= map[0].position)
        return t * 60.0L / (480.0L * map[0].bpm);
    Real sum = map[0].position * 60.0L / (480.0L * map[0].bpm);
    const size_t last = segmentAt(map, t);
    for (size_t i = 0; i < last; ++i)
        sum += segmentSeconds(map, i, map[i].position, map[i + 1].position);
    return sum + segmentSeconds(map, last, map[last].position, t);
}

struct MapCase {
    const char* name;
    std::vector<TempoPointSpec> points;
    double end; // the last position sampled
};

const std::vector<MapCase>& mapCases()
{
    static const std::vector<MapCase> cases = {
        {"constant", {{0, 120, 0}}, 5000},
        {"ramp up", {{0, 60, 0}, {1920, 120, 1}}, 6000},
        {"jump", {{0, 60, 0}, {1920, 120, 0}}, 6000},
        {"ramp down then jump", {{0, 180, 0}, {3840, 45.5f, 1}, {5000, 97.25f, 0}}, 9000},
        {"mixed",
         {{0, 100, 0},
          {960, 140, 1},
          {3000, 73.5f, 0},
          {10000, 200, 1},
          {12000, 30, 1},
          {50000, 90, 0},
          {60000, 150, 1},
          {60000, 80, 1}, // a second ramp at one position: a jump
          {70000, 120, 1},
          {70001, 121, 1}},
         80000},
        {"gentle ramp over hours", {{0, 120, 0}, {1.0e7, 120.001f, 1}}, 1.2e7},
        {"unknown function plays as a jump", {{0, 90, 0}, {2000, 150, 7}}, 4000},
    };
    return cases;
}

TEST(MTempoMap, ConversionsAgreeWithNumericalIntegration)
{
    for (const MapCase& c : mapCases()) {
        SCOPED_TRACE(c.name);
        FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(c.points));
        const std::vector<RefPoint> ref = referencePoints(*track);
        MTempoTrackEvent::Interface& tempo = track->getInterface();

        std::vector<double> samples;
        for (int i = -4; i <= 40; ++i)
            samples.push_back(c.end * i / 40.0 + 0.37);
        for (const TempoPointSpec& p : c.points)
            for (double d : {-1.0, -1e-6, 0.0, 1e-6, 1.0})
                samples.push_back(p.position + d);

        for (double t : samples) {
            const double seconds = tempo.musicalToSeconds(t);
            EXPECT_NEAR(seconds, double(referenceSeconds(ref, t)), 1e-9) << "ticks " << t;
            // The inverse lands where the reference puts those seconds.
            const double back = tempo.secondsToMusical(seconds);
            EXPECT_NEAR(double(referenceSeconds(ref, back)), seconds, 1e-9) << "ticks " << t;
            EXPECT_NEAR(track->getTempo(t), double(referenceTempo(ref, t)), 1e-4) << "ticks " << t;
        }
    }
}

TEST(MTempoMap, WorkedValuesOfSmallMaps)
{
    FRef<MTempoTrackEvent> plain = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 120, 0}}));
    MTempoTrackEvent::Interface& p = plain->getInterface();
    EXPECT_DOUBLE_EQ(p.musicalToSeconds(960), 1.0);
    EXPECT_DOUBLE_EQ(p.secondsToMusical(1.0), 960);
    EXPECT_DOUBLE_EQ(p.musicalToSeconds(-480), -0.5);
    EXPECT_DOUBLE_EQ(p.secondsToMusical(0.0), 0.0);

    FRef<MTempoTrackEvent> ramp = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 60, 0}, {1920, 120, 1}}));
    MTempoTrackEvent::Interface& r = ramp->getInterface();
    const MTempoMap& map = *ramp->getMap();
    double slope = 0, intercept = 0;
    mtempo::rampCoefficients(map.at(0), map.at(1), slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 15.0);
    EXPECT_DOUBLE_EQ(intercept, 60.0);
    EXPECT_FLOAT_EQ(ramp->getTempo(960), 90.0f);
    EXPECT_NEAR(r.musicalToSeconds(960), 4 * std::log(1.5), 1e-12);
    EXPECT_NEAR(r.musicalToSeconds(1920), 4 * std::log(2.0), 1e-12);
    EXPECT_NEAR(r.secondsToMusical(4 * std::log(2.0)), 1920, 1e-9);

    // Ramps take each tempo as 60 / seconds per beat in single precision: 70 BPM is stored as
    // 0.857142866 s per beat, which gives 70 exactly as a float and 69.9999995 in double.
    FRef<MTempoTrackEvent> odd = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 70, 0}, {1920, 140, 1}}));
    mtempo::rampCoefficients(odd->getMap()->at(0), odd->getMap()->at(1), slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 17.5);
    EXPECT_DOUBLE_EQ(intercept, 70.0);
    EXPECT_DOUBLE_EQ(odd->getInterface().musicalToSeconds(1920), 60.0 / 17.5 * std::log(2.0));

    FRef<MTempoTrackEvent> jump = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 60, 0}, {1920, 120, 0}}));
    EXPECT_DOUBLE_EQ(jump->getInterface().musicalToSeconds(1920), 4.0);
    EXPECT_FLOAT_EQ(jump->getTempo(1000), 60.0f);
    EXPECT_FLOAT_EQ(jump->getTempo(2000), 120.0f);
}

TEST(MTempoMap, EmptyMapPlaysTheDefaultTempo)
{
    const MTempoMap empty;
    EXPECT_DOUBLE_EQ(empty.musicalToSeconds(960), 1.0);
    EXPECT_DOUBLE_EQ(empty.secondsToMusical(-1.0), -960);
    EXPECT_FLOAT_EQ(empty.tempoAt(5), 120.0f);
}

TEST(MTempoMap, TempiAreClampedToAPositiveRange)
{
    struct Case {
        float bpm;
        float expected;
    };
    const Case cases[] = {{0.0f, mtempo::kMinBpm},  {-30.0f, mtempo::kMinBpm}, {1e9f, mtempo::kMaxBpm},
                          {NAN, mtempo::kDefaultBpm}, {INFINITY, mtempo::kMaxBpm}, {87.5f, 87.5f}};
    for (const Case& c : cases) {
        MTempoEvent event(0.0, c.bpm, 0);
        EXPECT_FLOAT_EQ(event.getTempo(), c.expected) << c.bpm;
        event.setTempo(c.bpm);
        EXPECT_FLOAT_EQ(event.getTempo(), c.expected) << c.bpm;
    }
    MTempoEvent event;
    for (float spb : {0.0f, -1.0f, NAN}) {
        event.setSecondsPerBeat(spb);
        EXPECT_GT(event.getSecondsPerBeat(), 0.0f);
        EXPECT_TRUE(std::isfinite(event.getSecondsPerBeat()));
    }
    // A map of the smallest and largest tempi still converts to finite, ordered values.
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 0, 0}, {480, 1e9f, 1}, {960, -5, 1}}));
    double previous = -1;
    for (double t = 0; t <= 2000; t += 50) {
        const double seconds = track->getInterface().musicalToSeconds(t);
        ASSERT_TRUE(std::isfinite(seconds));
        EXPECT_GT(seconds, previous);
        EXPECT_NEAR(track->getInterface().secondsToMusical(seconds), t, 1e-6);
        previous = seconds;
    }
}

} // namespace
