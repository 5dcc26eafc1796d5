// The periodic and parabola interpolators: values, parameters and when they recalculate.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/curves/mwaveinterpolators.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"

namespace {

template <class T>
T* wave(double x0, double y0, double x1, double y1)
{
    auto* curve = new T;
    curve->addPoint(MPoint(x0, y0));
    curve->addPoint(MPoint(x1, y1));
    curve->recalculate();
    return curve;
}

} // namespace

TEST(MWaveInterpolators, Sine)
{
    FRef<MSineInterpolator> sine = FRef<MSineInterpolator>::adopt(wave<MSineInterpolator>(0, 0, 10, 2));
    EXPECT_EQ(sine->getPeriod(), 1.0);
    EXPECT_EQ(sine->getAmplitude(), 2.0);
    EXPECT_DOUBLE_EQ(sine->getValue(0.25), 2 * std::sin(0.25 * 6.283185307));
    sine->setPeriod(0);
    EXPECT_EQ(sine->getPeriod(), 1.0);
    sine->shift(0.25);
    sine->setPeriod(2); // the phase keeps its share of the period
    EXPECT_DOUBLE_EQ(sine->getPhase(), 0.5);
    sine->scale(0.5);
    EXPECT_EQ(sine->getPeriod(), 1.0);
    EXPECT_EQ(sine->getPhase(), 0.25);
}

TEST(MWaveInterpolators, Triangle)
{
    FRef<MTriangleInterpolator> triangle = FRef<MTriangleInterpolator>::adopt(wave<MTriangleInterpolator>(0, 0, 1, 1));
    triangle->setPeriod(4);
    triangle->setDuty(0.5);
    struct Case {
        double p, y;
    };
    for (Case c : {Case{0, 0}, Case{1, 0.5}, Case{2, 1}, Case{3, 0.5}, Case{-1, 0.5}, Case{6, 1}, Case{-7, 0.5}})
        EXPECT_DOUBLE_EQ(triangle->getValue(c.p), c.y) << c.p;

    triangle->setPeriod(0);
    EXPECT_EQ(triangle->getPeriod(), 80.0); // recalculate replaces a period of 0
    triangle->setDuty(1.0); // no falling part; defined values
    EXPECT_TRUE(std::isfinite(triangle->getValue(79.9)));
}

TEST(MWaveInterpolators, Square)
{
    FRef<MSquareInterpolator> square = FRef<MSquareInterpolator>::adopt(wave<MSquareInterpolator>(0, 3, 1, 1));
    square->setDuty(0.25);
    struct Case {
        double p, y;
    };
    for (Case c : {Case{0, 2}, Case{0.2, 2}, Case{0.25, -2}, Case{0.9, -2}, Case{1.1, 2}, Case{-0.1, -2}, Case{-0.5, 2}})
        EXPECT_EQ(square->getValue(c.p), c.y) << c.p;
    FRef<MSquareInterpolator> empty = FRef<MSquareInterpolator>::adopt(new MSquareInterpolator);
    EXPECT_EQ(empty->getValue(0.1), 0.0);
}

TEST(MWaveInterpolators, Parabola)
{
    FRef<MParabolaInterpolator> parabola = FRef<MParabolaInterpolator>::adopt(wave<MParabolaInterpolator>(0, 0, 2, 8));
    EXPECT_EQ(parabola->getCoefficient(), 2.0);
    EXPECT_EQ(parabola->getValue(3), 18.0);
    EXPECT_EQ(parabola->getValue(-1), 2.0);
    parabola->setInverse(true);
    EXPECT_EQ(parabola->getExponent(), 0.5);
    EXPECT_DOUBLE_EQ(parabola->getCoefficient(), 8 / std::sqrt(2.0));
    parabola->setExponent(3); // an inverse parabola keeps an exponent of at most 1
    EXPECT_NEAR(parabola->getExponent(), 1.0 / 3.0, 1e-15);

    FRef<MParabolaInterpolator> one = FRef<MParabolaInterpolator>::adopt(new MParabolaInterpolator);
    one->addPoint(MPoint(1, 5));
    one->recalculate();
    EXPECT_EQ(one->getValue(4), 9.0);
}

TEST(MWaveInterpolators, RecalculateRulesAndRegistry)
{
    FRef<MSineInterpolator> three = FRef<MSineInterpolator>::adopt(new MSineInterpolator);
    for (double x : {0.0, 1.0, 2.0})
        three->addPoint(MPoint(x, x));
    three->recalculate();
    EXPECT_EQ(three->getAmplitude(), 0.0);

    FRef<MParabolaInterpolator> parabola = FRef<MParabolaInterpolator>::adopt(wave<MParabolaInterpolator>(0, 0, 2, 8));
    parabola->setInverse(false); // unchanged: no recalculation
    EXPECT_EQ(parabola->getExponent(), 2.0);

    FRef<MTriangleInterpolator> triangle = FRef<MTriangleInterpolator>::adopt(wave<MTriangleInterpolator>(0, 0, 1, 2));
    triangle->setPeriod(4);
    FRef<CmObject> copy = FRef<CmObject>::adopt(triangle->clone());
    auto* clone = dynamic_cast<MTriangleInterpolator*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getPeriod(), 4.0);
    EXPECT_EQ(clone->getValue(2), triangle->getValue(2));
    for (const char* name : {"MSineInterpolator", "MTriangleInterpolator", "MSquareInterpolator", "MParabolaInterpolator"}) {
        FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject(name));
        EXPECT_NE(made.get(), nullptr) << name;
    }
    EXPECT_EQ(FClassRegistry::get()->createObject("MWaveInterpolator"), nullptr);
}
