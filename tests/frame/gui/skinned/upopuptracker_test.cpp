// The popup tracker over a string list: the opening click's release outside keeps tracking, a
// release over a row chooses it, a press outside or a release over no row ends without a choice.
#include <gtest/gtest.h>

#include <deque>

#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/upopuptracker.h"
#include "frame/gui/skinned/ustringlist.h"
#include "skinnedtestsupport.h"

namespace {

// Plays (point in the list's coordinates, buttons) pairs, one per idle step; the last one stays.
struct PointerScript : CmObject {
    UController& controller;
    UView& view;
    std::deque<std::pair<UPoint, int32_t>> steps;
    PointerScript(UController& c, UView& v) : controller(c), view(v) { controller.addIdleListener(this); }
    ~PointerScript() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() != 1000 || steps.empty())
            return 0;
        UPoint screen(steps.front().first);
        controller.setMouseState(view.localToScreen(screen), steps.front().second);
        if (steps.size() > 1)
            steps.pop_front();
        return 0;
    }
};

class PopupTracking : public SkinnedTest {
protected:
    bool track(std::deque<std::pair<UPoint, int32_t>> steps, int32_t& row)
    {
        FRef<UStringList> list = FRef<UStringList>::adopt(new UStringList(URect(0, 0, 120, 96), 0, nullptr));
        for (const char* s : {"a", "b", "c", "d", "e"})
            list->addString(s);
        PointerScript script(controller, *list);
        script.steps = std::move(steps);
        controller.setMouseState(UPoint(50, 50), 1); // the click that opens the popup
        UMatrixPopupTracker tracker(list.get());
        int32_t column = -1;
        row = -1;
        return tracker.track(UPoint(50, 50), row, column);
    }
};

} // namespace

TEST_F(PopupTracking, ChoosesTheRowReleasedOver)
{
    int32_t row = -1;
    const int32_t h = window->getScheme()->getMetric(7);
    EXPECT_TRUE(track({{UPoint(60, -30), 0}, {UPoint(10, 2 * h + 3), 0}, {UPoint(10, 2 * h + 3), 1}, {UPoint(10, 2 * h + 3), 0}}, row));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(track({{UPoint(300, 300), 0}, {UPoint(300, 300), 1}}, row)); // a press outside
    // Released inside, below the last of the five rows: no row is chosen.
    EXPECT_FALSE(track({{UPoint(10, 5 * h + 5), 1}, {UPoint(10, 5 * h + 5), 0}}, row));
}
