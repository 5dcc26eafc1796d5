// The item scale: positions of items with own sizes, items at positions, inserting and removing
// items, zoomed sizes, the zoom's position value both ways, and the guards of its divisions.
#include <gtest/gtest.h>

#include "frame/gui/core/uscale.h"

TEST(UScale, ItemsWithOwnSizesShiftPositionsAndItemsAtPositions)
{
    UScale scale(1.0, 0.0, 1.0);
    scale.setItemSize(5, 50);
    int32_t position = 0;
    const struct {
        int32_t item, position;
    } ends[] = {{0, 0}, {4, 80}, {5, 130}, {10, 230}};
    for (const auto& e : ends) {
        ASSERT_TRUE(scale.getItemPosition(e.item, position));
        EXPECT_EQ(position, e.position) << e.item;
    }
    const struct {
        int32_t position, count;
        bool inside;
    } items[] = {{0, 0, true}, {79, 3, true}, {80, 4, true}, {129, 4, true}, {130, 5, false}, {150, 6, false}};
    for (const auto& c : items) {
        int32_t count = -1;
        EXPECT_EQ(scale.getItemAt(c.position, count), c.inside) << c.position;
        EXPECT_EQ(count, c.count) << c.position;
    }
    // A new own size moves the later ones up; a changed one moves nothing.
    scale.setItemSize(2, 30);
    scale.setItemSize(2, 40);
    EXPECT_EQ(scale.getExceptionCount(), 2);
    EXPECT_EQ(scale.getExceptionSize(1), 50);
    ASSERT_TRUE(scale.getItemPosition(6, position));
    EXPECT_EQ(position, 20 + 40 + 3 * 20 + 50);
    // Removing an item without its own size moves the later ones down and keeps their sizes.
    EXPECT_FALSE(scale.removeItem(3));
    ASSERT_TRUE(scale.getItemPosition(5, position));
    EXPECT_EQ(position, 20 + 40 + 2 * 20 + 50);
    EXPECT_EQ(scale.getExceptionSize(7), 0); // out of range
}

TEST(UScale, ZoomScalesSizesAndFollowsItsPositionValue)
{
    UScale scale(1.0, 1.0, 100.0);
    scale.setFlags(UScale::kZoomSizes);
    scale.setZoom(25.75);
    EXPECT_EQ(scale.getZoomValue()->getValue(), 5000);
    scale.getZoomValue()->setUserValue(2500);
    EXPECT_DOUBLE_EQ(scale.getZoom(), 7.1875);

    UScale small(1.5, 0.0, 2.0);
    small.setFlags(UScale::kZoomSizes);
    EXPECT_EQ(small.getDefaultSize(), 30);
    int32_t position = 0, count = 0;
    small.getItemPosition(3, position);
    EXPECT_EQ(position, 90);
    small.getItemAt(45, count);
    EXPECT_EQ(count, 1);
    small.setZoomRange(2.0, 2.0); // ignored
    EXPECT_DOUBLE_EQ(small.getMaxZoom(), 2.0);
    EXPECT_DOUBLE_EQ(small.getMinZoom(), 0.0);
}

TEST(UScale, DivisionsAreGuarded)
{
    UScale equal(1.0, 1.0, 1.0); // equal limits
    EXPECT_EQ(equal.getZoomValue()->getValue(), 0);
    UScale empty(0.0, 0.0, 1.0);
    EXPECT_EQ(empty.unzoom(100), 0);
    empty.setDefaultSize(0);
    int32_t count = -1;
    EXPECT_FALSE(empty.getItemAt(10, count));
    EXPECT_EQ(count, 10);
}

TEST(UZoomValue, ThePositionFollowsTheZoomWithASquareRootLaw)
{
    UZoomValue value(1.0, 100);
    value.setZoom(25.75);
    EXPECT_EQ(value.getValue(), 5000);
    value.setValue(10000);
    EXPECT_DOUBLE_EQ(value.getZoom(), 100.0);
    value.setValue(0);
    EXPECT_DOUBLE_EQ(value.getZoom(), 1.0);
}
