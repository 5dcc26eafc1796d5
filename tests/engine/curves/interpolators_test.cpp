// The interpolator base (sorted points, ranges, flips, search, stored forms) and the simple kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/curves/mnumeric.h"
#include "engine/curves/msimpleinterpolators.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

template <class T>
T* make(const Points& points)
{
    auto* curve = new T;
    for (auto [x, y] : points)
        curve->addPoint(MPoint(x, y));
    curve->recalculate();
    return curve;
}

Points pointsOf(const MInterpolator& curve)
{
    Points out;
    for (int32_t i = 0; i < curve.getPointCount(); ++i)
        out.emplace_back(curve.getPoint(i)->x, curve.getPoint(i)->y);
    return out;
}

// Counts the change signals of one object.
class ChangeCounter : public CmObject {
public:
    explicit ChangeCounter(CmObject& watched) : watched_(watched) { watched_.addDependent(this); }
    ~ChangeCounter() override { watched_.removeDependent(this); }
    void update(CmObject*, int32_t code) override
    {
        if (code == 1)
            ++count;
    }
    int count = 0;

private:
    CmObject& watched_;
};

std::vector<char> written(MInterpolator& curve)
{
    FMemoryStream stream;
    FObjectArchive archive(&stream, true);
    EXPECT_TRUE(curve.writeTo(archive));
    return std::vector<char>(stream.getBuffer(), stream.getBuffer() + stream.getSize());
}

bool readBack(MInterpolator& curve, const std::vector<char>& bytes)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    FObjectArchive archive(&stream, false);
    return curve.readFrom(archive);
}

} // namespace

TEST(MInterpolator, PointsStayInStrictlyAscendingX)
{
    FRef<MLinearInterpolator> curve = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0.5, 1}, {0.2, 2}}));
    EXPECT_EQ(curve->addPoint(MPoint(0.8, 3)), 2);
    EXPECT_EQ(curve->addPoint(MPoint(0.0, 4)), 0); // left of the first
    EXPECT_EQ(curve->addPoint(MPoint(0.5, 9)), -1);
    EXPECT_EQ(pointsOf(*curve), (Points{{0, 4}, {0.2, 2}, {0.5, 1}, {0.8, 3}}));

    EXPECT_TRUE(curve->setPointValue(MPoint(0.5, 7)));
    EXPECT_FALSE(curve->setPointValue(MPoint(0.6, 7)));
    EXPECT_EQ(curve->replacePoint(1, MPoint(0.8, 0)), -1); // x taken: all as before
    EXPECT_EQ(pointsOf(*curve), (Points{{0, 4}, {0.2, 2}, {0.5, 7}, {0.8, 3}}));
    EXPECT_EQ(curve->replacePoint(9, MPoint(0.9, 0)), -1);
    EXPECT_EQ(curve->movePoint(MPoint(0.2, 2), MPoint(0.9, 5)), 3);
    EXPECT_EQ(curve->movePoint(MPoint(0.5, 6), MPoint(0.6, 5)), -1); // y differs
    EXPECT_EQ(curve->movePointAt(0.5, MPoint(0.1, 1)), 1);
    EXPECT_EQ(curve->movePointAt(0.55, MPoint(0.3, 1)), -1);
    EXPECT_EQ(pointsOf(*curve), (Points{{0, 4}, {0.1, 1}, {0.8, 3}, {0.9, 5}}));

    FRef<MStepInterpolator> copy = FRef<MStepInterpolator>::adopt(new MStepInterpolator);
    copy->copyPoints(curve.get());
    EXPECT_EQ(pointsOf(*copy), pointsOf(*curve));
    EXPECT_NE(copy->getPoint(0), curve->getPoint(0));
}

TEST(MInterpolator, RangesRescaleOffsetAndFit)
{
    FRef<MLinearInterpolator> curve = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0.25, 0.5}, {1, 1}}));
    EXPECT_TRUE(curve->setXRange(0, 100));
    EXPECT_EQ(curve->getPoint(0)->x, 25);
    EXPECT_FALSE(curve->setXRange(0, 100));
    EXPECT_FALSE(curve->setXRange(5, 5));
    EXPECT_EQ(curve->getXMax(), 100);
    EXPECT_TRUE(curve->setRanges(0, 100, -1, 1)); // x unchanged, y changed
    EXPECT_EQ(curve->getPoint(0)->y, 0.0);
    EXPECT_TRUE(curve->setSize(200, 4));
    EXPECT_EQ(curve->getPoint(0)->x, 50);
    EXPECT_EQ(curve->getPoint(1)->y, 3);
    EXPECT_TRUE(curve->offset(10, 1));
    EXPECT_EQ(pointsOf(*curve), (Points{{60, 2}, {210, 4}}));
    curve->fitRangesToPoints();
    EXPECT_EQ(curve->getXMin(), 60);
    EXPECT_EQ(curve->getYMax(), 4);
    EXPECT_TRUE(curve->isRising());

    FRef<MLinearInterpolator> empty = FRef<MLinearInterpolator>::adopt(new MLinearInterpolator);
    empty->fitRangesToPoints();
    EXPECT_EQ(empty->getXMin(), 1.7976931348623157e308);
    EXPECT_EQ(empty->getXMax(), -1.7976931348623157e308);
    EXPECT_FALSE(empty->isRising());
}

TEST(MInterpolator, Flips)
{
    FRef<MLinearInterpolator> curve = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 1}, {0.25, 2}, {1, 3}}));
    const MPoint* middle = curve->getPoint(1);
    curve->flipHorizontal();
    EXPECT_EQ(pointsOf(*curve), (Points{{0, 3}, {0.75, 2}, {1, 1}}));
    EXPECT_EQ(curve->getPoint(1), middle); // the same point objects
    EXPECT_EQ(curve->flipBoth(), 3); // y mirrored inside 0 … 1
    EXPECT_EQ(pointsOf(*curve), (Points{{0, 0}, {0.25, -1}, {1, -2}}));
    FRef<MLinearInterpolator> one = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0.3, 0.3}}));
    EXPECT_EQ(one->flipVertical(), 1);
    EXPECT_EQ(one->getPoint(0)->y, 0.3);
}

TEST(MInterpolator, LinearAndStepValues)
{
    FRef<MLinearInterpolator> line = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 0}, {1, 1}}));
    struct Case {
        double x, y;
    };
    for (Case c : {Case{2, 2}, Case{-1, -1}, Case{0.25, 0.25}, Case{1, 1}})
        EXPECT_DOUBLE_EQ(line->getValue(c.x), c.y) << c.x;
    FRef<MLinearInterpolator> single = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0.5, 3}}));
    EXPECT_EQ(single->getValue(-4), 3);
    FRef<MLinearInterpolator> none = FRef<MLinearInterpolator>::adopt(new MLinearInterpolator);
    EXPECT_EQ(none->getValue(1), 0);

    FRef<MStepInterpolator> step = FRef<MStepInterpolator>::adopt(make<MStepInterpolator>({{0, 5}, {1, 7}}));
    EXPECT_EQ(step->getValue(0.5), 5);
    EXPECT_EQ(step->getValue(1), 5); // searching upward stops before the point at 1
    EXPECT_EQ(step->getValue(3), 7);
    EXPECT_EQ(step->getValue(1), 7); // from above the cursor already stands on it
    EXPECT_EQ(step->getValue(-1), 5);

    FRef<MConstantInterpolator> constant = FRef<MConstantInterpolator>::adopt(new MConstantInterpolator(0.7));
    EXPECT_EQ(constant->getValue(-100), 0.7);
}

TEST(MInterpolator, PowerCurves)
{
    FRef<MPowerInterpolator> rising = FRef<MPowerInterpolator>::adopt(make<MPowerInterpolator>({{0, 0}, {0.5, 0.25}, {1, 1}}));
    EXPECT_NEAR(rising->getExponent(), 2.0, 1e-12);
    EXPECT_NEAR(rising->getValue(0.75), 0.5625, 1e-12);
    FRef<MPowerInterpolator> falling = FRef<MPowerInterpolator>::adopt(make<MPowerInterpolator>({{0, 1}, {0.5, 0.25}, {1, 0}}));
    EXPECT_TRUE(falling->isFalling());
    EXPECT_NEAR(falling->getValue(0.75), 0.0625, 1e-12);
    EXPECT_NEAR(falling->getValue(1.5), 0.0, 1e-12); // no negative base past the end

    FRef<MPowerInterpolator> four = FRef<MPowerInterpolator>::adopt(make<MPowerInterpolator>({{0, 0}, {0.2, 0.1}, {0.5, 0.25}, {1, 1}}));
    ChangeCounter counter(*four);
    four->recalculate();
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(four->getExponent(), 0.0);

    // A middle point on the edge of the rectangle: a straight line, not a NaN.
    FRef<MPowerInterpolator> edge = FRef<MPowerInterpolator>::adopt(make<MPowerInterpolator>({{0, 0}, {0.5, 0}, {1, 1}}));
    EXPECT_EQ(edge->getExponent(), 1.0);
    EXPECT_EQ(edge->getValue(0.5), 0.5);

    FRef<MEqualPowerInterpolator> equal = FRef<MEqualPowerInterpolator>::adopt(make<MEqualPowerInterpolator>({{0, 0}, {0.5, 0.1}, {1, 1}}));
    EXPECT_NEAR(equal->getPoint(1)->y, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(equal->getValue(0.5), std::sqrt(0.5), 1e-12);
}

TEST(MInterpolator, RecalculateSignalsChange)
{
    FRef<MLinearInterpolator> curve = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 0}, {1, 1}}));
    ChangeCounter counter(*curve);
    curve->addPoint(MPoint(0.5, 0));
    curve->setXRange(0, 2);
    EXPECT_EQ(counter.count, 0);
    curve->recalculate();
    EXPECT_EQ(counter.count, 1);
}

TEST(MInterpolator, EqualityAndCopies)
{
    FRef<MLinearInterpolator> a = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 0}, {0.5, 0.5}}));
    FRef<MLinearInterpolator> b = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{1e-12, 0}, {0.5, 0.5 + 1e-12}}));
    FRef<MStepInterpolator> step = FRef<MStepInterpolator>::adopt(make<MStepInterpolator>({{0, 0}, {0.5, 0.5}}));
    FRef<MLinearInterpolator> c = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 0}, {0.5, 0.6}}));
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqual(step.get()));
    EXPECT_FALSE(a->isEqual(c.get()));

    FRef<CmObject> copy = FRef<CmObject>::adopt(a->clone());
    auto* clone = dynamic_cast<MLinearInterpolator*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isEqual(a.get()));
    EXPECT_NE(clone->getPoint(0), a->getPoint(0));
    a->removeAllPoints();
    EXPECT_EQ(clone->getPointCount(), 2);

    for (const char* name : {"MConstantInterpolator", "MLinearInterpolator", "MStepInterpolator",
                             "MPowerInterpolator", "MEqualPowerInterpolator", "MPoint"}) {
        FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject(name));
        EXPECT_NE(made.get(), nullptr) << name;
    }
    EXPECT_EQ(FClassRegistry::get()->createObject("MInterpolator"), nullptr);
}

TEST(MInterpolator, BinaryArchiveRoundTripAndDamagedData)
{
    FRef<MLinearInterpolator> curve = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 0.5}, {2, 1}, {4, -1}}));
    curve->setYRange(-1, 3);
    const std::vector<char> bytes = written(*curve);
    ASSERT_EQ(bytes.size(), 4u + 3 * 16 + 32);

    FRef<MLinearInterpolator> back = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{9, 9}}));
    ChangeCounter counter(*back);
    ASSERT_TRUE(readBack(*back, bytes));
    EXPECT_EQ(pointsOf(*back), pointsOf(*curve));
    EXPECT_EQ(back->getYMax(), 3);
    EXPECT_EQ(counter.count, 1);

    auto withCount = [&](int32_t count) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data(), &count, 4);
        return damaged;
    };
    auto withX = [&](int index, double x) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + 4 + 16 * index, &x, 8);
        return damaged;
    };
    struct Case {
        const char* what;
        std::vector<char> data;
    };
    const Case refused[] = {
        {"huge count", withCount(0x7fffffff)},
        {"negative count", withCount(-1)},
        {"count beyond the data", withCount(4)},
        {"cut short", std::vector<char>(bytes.begin(), bytes.end() - 1)},
        {"two points at one x", withX(2, 2.0)},
        {"x not a number", withX(0, std::nan(""))},
    };
    for (const Case& c : refused) {
        FRef<MLinearInterpolator> target = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{9, 9}}));
        EXPECT_FALSE(readBack(*target, c.data)) << c.what;
        EXPECT_EQ(pointsOf(*target), (Points{{9, 9}})) << c.what; // nothing lost
    }

    // Points stored out of order come back sorted.
    FRef<MLinearInterpolator> sorted = FRef<MLinearInterpolator>::adopt(new MLinearInterpolator);
    ASSERT_TRUE(readBack(*sorted, withX(0, 3.0)));
    EXPECT_EQ(pointsOf(*sorted), (Points{{2, 3}, {3, 1}, {4, -5}}));
}

TEST(MInterpolator, AttributesRoundTripAndAppend)
{
    FRef<MLinearInterpolator> curve = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{2, 0.5}, {3, 1}}));
    curve->setXRange(0, 10);
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(curve->store(*attributes));
    double value = 0;
    ASSERT_TRUE(attributes->getDouble("XMax", &value));
    EXPECT_EQ(value, 10);

    FRef<MLinearInterpolator> target = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{0, 0}, {1, 1}}));
    ASSERT_TRUE(target->restore(*attributes));
    EXPECT_EQ(pointsOf(*target), (Points{{0, 0}, {1, 1}, {20, 0.5}, {30, 1}}));
    EXPECT_EQ(target->getXMax(), 10);

    // Restored points whose x is already taken are refused as a whole.
    FRef<FAttributes> again = FRef<FAttributes>::adopt(new FAttributes);
    curve->store(*again);
    FRef<MLinearInterpolator> clash = FRef<MLinearInterpolator>::adopt(make<MLinearInterpolator>({{20, 0}}));
    EXPECT_FALSE(clash->restore(*again));
    EXPECT_EQ(pointsOf(*clash), (Points{{20, 0}}));

    MPoint point(1, 2);
    FRef<FAttributes> onlyX = FRef<FAttributes>::adopt(new FAttributes);
    onlyX->setFloat("X", 5);
    EXPECT_TRUE(point.restore(*onlyX));
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 2);
    const MPoint fromPixels(UPoint(-3, 7));
    EXPECT_EQ(fromPixels.x, -3.0);
    EXPECT_EQ(fromPixels.y, 7.0);
}

TEST(MInterpolator, NumericHelpers)
{
    EXPECT_EQ(roundToNearest(2.5), 3.0);
    EXPECT_EQ(roundToNearest(-2.5), -2.0);
    EXPECT_EQ(roundToNearest(1.49f), 1.0f);
    EXPECT_EQ(gainToDb(0), -1000.0);
    EXPECT_NEAR(gainToDb(10), 20.0, 1e-12);
    EXPECT_NEAR(dbToGain(-6.0), 0.501187, 1e-6);
    EXPECT_EQ(nearerOf(1.0, 3.0, 2.0), 1.0);
    EXPECT_EQ(nearerOf(int32_t(-2000000000), int32_t(2000000000), int32_t(1)), 2000000000);
    EXPECT_EQ(nearerOf(INT64_MIN, INT64_MAX, int64_t(0)), INT64_MAX);
    EXPECT_TRUE(isNearlyEqual(1.0, 1.0, 0));
    EXPECT_FALSE(isNearlyEqual(1.0, 1.1, 0.1 - 1e-12));
    double slope, intercept;
    lineThrough(1, 3, 3, 7, slope, intercept);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 1);
}
