// Natural cubic splines against known values and SciPy's CubicSpline; the framed spline's clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "engine/curves/mspline.h"
#include "frame/base/fref.h"
#include "pyreference.h"
#include "support/missingtool.h"

namespace {

using LinesPoints = std::vector<std::pair<double, double>>;

template <class T = MSpline>
T* spline(const LinesPoints& points)
{
    auto* curve = new T;
    for (auto [x, y] : points)
        curve->addPoint(MPoint(x, y));
    curve->recalculate();
    return curve;
}

} // namespace

TEST(MSpline, KnownValues)
{
    struct Case {
        LinesPoints points;
        double x, y;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 2}}, 0.5, 1.0},
        {{{0, 0}, {1, 2}}, 2.0, 4.0},
        {{{0, 0}, {1, 1}, {2, 0}}, 0.5, 0.6875},
        {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 0.5, 0.75},
        {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 1.5, 0.5},
        {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 2.5, 0.25},
        {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, 3.0, 1.0}, // exactly on the last point
        {{{0, 1}, {1, 3}, {2, 5}, {4, 9}, {5, 11}}, -2.0, -3.0}, // a line stays a line beyond both ends
        {{{0, 1}, {1, 3}, {2, 5}, {4, 9}, {5, 11}}, 7.5, 16.0},
        {{{0, 1}, {1, 3}, {4, 9}}, 10.0, 21.0},
    };
    for (const Case& c : cases) {
        FRef<MSpline> curve = FRef<MSpline>::adopt(spline(c.points));
        EXPECT_NEAR(curve->getValue(c.x), c.y, 1e-12) << c.points.size() << " points at " << c.x;
    }

    FRef<MSpline> fresh = FRef<MSpline>::adopt(new MSpline);
    fresh->addPoint(MPoint(0, 5));
    fresh->addPoint(MPoint(1, 6));
    EXPECT_EQ(fresh->getValue(0.3), 0.3); // never recalculated: x itself
    FRef<MSpline> single = FRef<MSpline>::adopt(spline({{0.5, 9}}));
    EXPECT_EQ(single->getValue(-2), -2);
}

TEST(MSpline, AgreesWithScipyNaturalCubicSpline)
{
    if (!pyref::available("numpy scipy"))
        SKIP_FOR_MISSING_TOOL() << "SciPy is not installed";
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(0.05, 1.0), value(-2.0, 2.0);
    std::string script = "from scipy.interpolate import CubicSpline\n";
    std::vector<std::unique_ptr<FRef<MSpline>>> curves;
    std::vector<std::vector<double>> samples;
    for (int count : {3, 4, 7, 40}) {
        LinesPoints points;
        double x = value(random);
        for (int i = 0; i < count; ++i, x += step(random))
            points.emplace_back(x, value(random));
        curves.push_back(std::make_unique<FRef<MSpline>>(FRef<MSpline>::adopt(spline(points))));
        std::vector<double> at;
        const double first = points.front().first, last = points.back().first;
        for (int i = -10; i <= 110; ++i)
            at.push_back(first + (last - first) * i / 100.0);
        std::ostringstream text;
        text.precision(17);
        text << "xs = [";
        for (auto& p : points)
            text << p.first << ",";
        text << "]\nys = [";
        for (auto& p : points)
            text << p.second << ",";
        text << "]\nat = [";
        for (double a : at)
            text << a << ",";
        text << "]\nout(CubicSpline(xs, ys, bc_type='natural')(at))\n";
        script += text.str();
        samples.push_back(at);
    }
    const auto reference = pyref::run(script);
    size_t k = 0;
    ASSERT_EQ(reference.size(), samples.size() * samples[0].size());
    for (size_t c = 0; c < curves.size(); ++c)
        for (double x : samples[c])
            EXPECT_NEAR((*curves[c])->getValue(x), reference[k++], 1e-9) << "curve " << c << " at " << x;
}

TEST(MSpline, FramedSplineStaysInsideTheYRange)
{
    const LinesPoints overshoot = {{0, 0}, {0.1, 1}, {1, 1}};
    FRef<MSpline> free = FRef<MSpline>::adopt(spline(overshoot));
    FRef<MFramedSpline> framed = FRef<MFramedSpline>::adopt(spline<MFramedSpline>(overshoot));
    double highest = -1;
    for (int i = 0; i <= 1000; ++i) {
        const double x = 0.1 + 0.9 * i / 1000.0;
        highest = std::max(highest, free->getValue(x));
        const double v = framed->getValue(x);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    EXPECT_NEAR(highest, 2.56, 0.01);
    EXPECT_EQ(framed->getValue(0.5), 1.0);
}

TEST(MSpline, CopiesAndStaleCoefficients)
{
    FRef<MSpline> curve = FRef<MSpline>::adopt(spline({{0, 0}, {1, 1}, {2, 0}, {3, 1}}));
    FRef<CmObject> copy = FRef<CmObject>::adopt(curve->clone());
    auto* clone = dynamic_cast<MSpline*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getSegmentCount(), 3);
    EXPECT_DOUBLE_EQ(clone->getValue(1.5), 0.5);

    MSpline assigned;
    assigned = *curve;
    EXPECT_DOUBLE_EQ(assigned.getValue(2.5), 0.25);

    // Points changed without recalculate: stale answers, but never outside the point list.
    curve->addPoint(MPoint(4, 5));
    curve->addPoint(MPoint(5, 5));
    EXPECT_TRUE(std::isfinite(curve->getValue(4.5)));
    curve->removeAllPoints();
    EXPECT_EQ(curve->getValue(4.5), 0.0); // no point to search
    curve->recalculate();
    EXPECT_EQ(curve->getSegmentCount(), 0);
}
