// Where every manipulator holds the mouse while it tracks: inside the visible area (and a line's
// end inside its limit too), the area's left and top winning where it is turned inside out.
#include <gtest/gtest.h>

#include "frame/graphed/edit/gmanipulator.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

namespace {

struct KeptInsideProbe : GManipulator {
    using GManipulator::keptInside;
};

TEST(GManipulatorTracking, TheMouseIsKeptInsideTheArea)
{
    struct Case {
        UPoint mouse;
        URect area;
        UPoint expected;
    };
    const Case cases[] = {
        {UPoint(5, 6), URect(0, 0, 10, 10), UPoint(5, 6)},      // inside
        {UPoint(-3, 14), URect(0, 0, 10, 10), UPoint(0, 10)},   // out left and below: onto the edges
        {UPoint(12, -1), URect(0, 0, 10, 10), UPoint(10, 0)},   // the right and bottom edges are reachable
        {UPoint(7, 7), URect(10, 10, 4, 4), UPoint(10, 10)},    // inside out: left and top win
        {UPoint(50, 50), URect(10, 10, 4, 4), UPoint(10, 10)},
    };
    for (const Case& c : cases) {
        const UPoint kept = KeptInsideProbe::keptInside(c.mouse, c.area);
        EXPECT_EQ(kept.x, c.expected.x) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(kept.y, c.expected.y) << c.mouse.x << "," << c.mouse.y;
    }
}

} // namespace
