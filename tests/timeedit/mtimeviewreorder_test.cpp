// The editor operations the time views share: the stack tops a reorder works on, and the held edge
// of a size drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "timeedit/editors/mtimeview.h"

namespace {

// An event in seconds with a vertical value and a stacking priority of its own.
class ReorderNote : public MEvent {
public:
    ReorderNote(const char* label, double start, double length, int32_t row, int32_t priority)
        : label(label), start_(start), length_(length), row_(row), priority_(priority)
    {
    }
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    int32_t getVerticalValue() const override { return row_; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    MDataNode* getParentNode() const override { return nullptr; }
    void setParentNode(MDataNode*) override {}

    std::string label;

private:
    double start_, length_;
    int32_t row_, priority_;
};

std::string labelsOf(const std::vector<MEvent*>& events)
{
    std::string labels;
    for (MEvent* event : events)
        labels += static_cast<ReorderNote*>(event)->label;
    return labels;
}

TEST(MTimeViewReorder, StackTopsTakeEachStackOnceByItsLastEvent)
{
    // a and b cover the same span within the tolerance: one stack, whose top is the later b.
    ReorderNote a("a", 0.0, 1.0, 60, 0);
    ReorderNote b("b", 0.005, 0.998, 60, 1);
    ReorderNote c("c", 2.0, 1.0, 60, 2);
    ReorderNote d("d", 0.0, 0.5, 50, 5); // a lower row sorts first whatever its priority
    ReorderNote e("e", 0.0, 1.2, 60, 3); // same start, other end: a stack of its own
    MContext seconds;
    EXPECT_EQ(labelsOf(MTimeView::stackTops({&c, &b, &e, &a, &d}, seconds)), "dbce");
    // Sorting is stable on equal keys; the run of a stack must be unbroken.
    ReorderNote f("f", 0.0, 1.0, 60, 0);
    EXPECT_EQ(labelsOf(MTimeView::stackTops({&a, &f}, seconds)), "f");
    EXPECT_EQ(labelsOf(MTimeView::stackTops({&f, &a}, seconds)), "a");
    EXPECT_EQ(labelsOf(MTimeView::stackTops({}, seconds)), "");
}

TEST(MTimeViewReorder, ADraggedEdgeStaysWithinItsLimits)
{
    struct Case {
        double delta, edge, lowest, highest, expected;
    };
    const Case cases[] = {
        {2.0, 10.0, 5.0, 20.0, 2.0},    // inside: unchanged
        {15.0, 10.0, 5.0, 20.0, 10.0},  // past the highest: up to it
        {-8.0, 10.0, 5.0, 20.0, -5.0},  // below the lowest: down to it
        {3.0, 10.0, 14.0, 12.0, 4.0},   // limits crossed: the lowest wins
        {-3.0, 10.0, 14.0, 12.0, 4.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MTimeView::keepEdgeWithin(c.delta, c.edge, c.lowest, c.highest), c.expected)
            << c.delta << " from " << c.edge << " within " << c.lowest << ".." << c.highest;
}

} // namespace
